/*
 * Runs scene changes and overlays on a real engine and compares the exact order of the phases with
 * expected lists. Recorder scenes write what they are told into one vector owned by the SceneRig,
 * and take() empties it between steps. Changes without an effect finish inside the call; fades
 * need engine.advance() to move time on. Hooks set on a scene ask for further changes from within
 * a phase, to test how nested requests are queued.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "support/TestPaths.h"

using namespace engine;

namespace {

// A scene that writes every phase it gets into a shared record and builds a touchable view.
struct Recorder : Scene {
  // Shared by the rig's four scenes, so entries of different scenes keep their order relative to
  // each other.
  std::vector<std::string>& record;
  std::function<void(const std::string&)> on_phase;  // called after recording, with the entry
  bool throw_in_create = false;
  explicit Recorder(std::vector<std::string>& r) : record(r) {}

  // Builds entries such as "O show will over A n=7"; the parent and the n part appear only when
  // the event carries them. The hook runs after the push, so entries of a change it starts come
  // after this one.
  void note(const std::string& what, const SceneEvent& e) {
    std::string entry = sceneName() + " " + what;
    if (e.parent) entry += " over " + e.parent->sceneName();
    if (e.params.is_object() && e.params.contains("n")) entry += " n=" + e.params["n"].dump();
    record.push_back(entry);
    if (on_phase) on_phase(entry);
  }
  static const char* phase(const SceneEvent& e) { return e.phase == ScenePhase::Will ? "will" : "did"; }
  void create(const SceneEvent& e) override {
    // Centred at (240, 160), the rectangle covers 0 to 480 by 0 to 320. The view must already
    // exist when create runs.
    auto bg = engine().stage().newRect(view.get(), 240, 160, 480, 320);
    bg->addTouchListener([this](const TouchEvent& t) {
      // Only the began phase is noted, so one tap leaves one entry.
      if (t.phase == TouchPhase::Began) record.push_back(sceneName() + " touched");
      return true;
    });
    note("create", e);
    if (throw_in_create) throw std::runtime_error("broken create");
  }
  void show(const SceneEvent& e) override { note(std::string("show ") + phase(e), e); }
  void hide(const SceneEvent& e) override { note(std::string("hide ") + phase(e), e); }
  void destroy(const SceneEvent& e) override { note("destroy", e); }
};

struct SceneRig {
  // These stand before the engine because its initialiser reads their paths; being destroyed in
  // reverse order, they also outlive it.
  testing_support::TempDir docs, res;
  Engine engine{[this] {
    EngineConfig c;
    c.documents = docs.path();
    c.resources = res.path();
    return c;
  }()};
  std::vector<std::string> record;
  std::vector<std::string> errors;
  SceneManager& scenes = engine.scenes();

  SceneRig() {
    engine.errors().setHandler([this](const ErrorEvent& e) {
      errors.push_back(e.message);
      return true;
    });
    for (const char* name : {"A", "B", "C", "O"}) scenes.add(name, std::make_unique<Recorder>(record));
  }
  // The cast holds because the constructor registers nothing but Recorders; pass only the names
  // added there.
  Recorder& scene(const char* name) { return *static_cast<Recorder*>(scenes.getScene(name)); }
  // Hands over the entries so far and leaves the record empty, so each expectation sees only what
  // happened since the last call.
  std::vector<std::string> take() { return std::exchange(record, {}); }
  void tap(double x, double y) {
    engine.input().touch(TouchPhase::Began, x, y);
    engine.input().touch(TouchPhase::Ended, x, y);
  }
};

using Lines = std::vector<std::string>;

TEST(Scenes, GotoWithoutFadeRunsEveryPhaseInOrderAndRebuildsViews) {
  SceneRig rig;
  rig.scenes.gotoScene("A", {.params = {{"n", 1}}});
  EXPECT_EQ(rig.take(), (Lines{"A create n=1", "A show will n=1", "A show did n=1"}));
  // The phases interleave: B is created and told "will" while A still has its view, and A is
  // destroyed before B hears "did".
  rig.scenes.gotoScene("B");
  EXPECT_EQ(rig.take(),
            (Lines{"A hide will", "B create", "B show will", "A hide did", "A destroy", "B show did"}));
  // Only the view is gone. The scene object stays registered, and going back to A later runs
  // create again.
  EXPECT_EQ(rig.scene("A").view, nullptr);
  EXPECT_EQ(rig.scenes.getSceneName("current"), "B");
  EXPECT_EQ(rig.scenes.getSceneName("previous"), "A");
  EXPECT_EQ(rig.scenes.layer().numChildren(), 1u);
  rig.scenes.gotoScene("B");  // already there
  EXPECT_TRUE(rig.take().empty());
  rig.scenes.gotoScene("A");
  EXPECT_EQ(rig.take(),
            (Lines{"B hide will", "A create", "A show will", "B hide did", "B destroy", "A show did"}));
  rig.scenes.gotoScene("nowhere");
  EXPECT_EQ(rig.scenes.getSceneName("current"), "A");
}

TEST(Scenes, CrossFadeKeepsBothViewsAndBlocksTouchesUntilItEnds) {
  SceneRig rig;
  rig.scenes.gotoScene("A");
  rig.take();
  rig.scenes.gotoScene("B", {.effect = "crossFade", .time = 250});
  EXPECT_EQ(rig.take(), (Lines{"A hide will", "B create", "B show will"}));
  EXPECT_TRUE(rig.scenes.transitioning());
  // 100 of 250 ms is about 0.4 of the fade; the wide bounds below leave room for easing and frame
  // steps.
  rig.engine.advance(100);
  ASSERT_TRUE(rig.scene("A").view && rig.scene("B").view);
  EXPECT_GT(rig.scene("B").view->alpha, 0.1);
  EXPECT_LT(rig.scene("B").view->alpha, 0.9);
  rig.tap(240, 160);
  EXPECT_TRUE(rig.take().empty());
  // Brings the total to 300 ms, past the end of the fade.
  rig.engine.advance(200);
  EXPECT_EQ(rig.take(), (Lines{"A hide did", "A destroy", "B show did"}));
  EXPECT_FALSE(rig.scenes.transitioning());
  EXPECT_DOUBLE_EQ(rig.scene("B").view->alpha, 1);
  rig.tap(240, 160);
  EXPECT_EQ(rig.take(), (Lines{"B touched"}));
}

TEST(Scenes, ChangesAskedForDuringAChangeFollowIt) {
  SceneRig rig;
  rig.scenes.gotoScene("A");
  rig.scenes.gotoScene("B", {.effect = "fade", .time = 250});
  rig.take();
  // A new change in the middle of a fade ends the fade first.
  rig.scenes.gotoScene("C");
  // The first three entries complete the interrupted fade without any time passing; only then does
  // B start to leave.
  EXPECT_EQ(rig.take(), (Lines{"A hide did", "A destroy", "B show did", "B hide will", "C create",
                               "C show will", "B hide did", "B destroy", "C show did"}));
  // A scene that moves on from its own show "did" does so after its change has finished.
  rig.scene("A").on_phase = [&](const std::string& entry) {
    if (entry == "A show did") rig.scenes.gotoScene("B");
  };
  rig.scenes.gotoScene("A");
  EXPECT_EQ(rig.take(),
            (Lines{"C hide will", "A create", "A show will", "C hide did", "C destroy", "A show did",
                   "A hide will", "B create", "B show will", "A hide did", "A destroy", "B show did"}));
  EXPECT_EQ(rig.scenes.getSceneName("current"), "B");
}

TEST(Scenes, OverlayGetsParamsAndParentIsModalAndIsHiddenByAGoto) {
  SceneRig rig;
  rig.scenes.gotoScene("A");
  rig.take();
  // Params and parent reach the overlay's create and show phases alike. When it closes, the hide
  // phases still name the parent, but destroy does not.
  rig.scenes.showOverlay("O", {.params = {{"n", 7}}, .isModal = true});
  EXPECT_EQ(rig.take(), (Lines{"O create over A n=7", "O show will over A n=7", "O show did over A n=7"}));
  EXPECT_EQ(rig.scenes.getSceneName("overlay"), "O");
  EXPECT_EQ(rig.scenes.getSceneName("current"), "A");
  // The overlay's view lies above the scene's; beyond it the modal layer keeps A untouched.
  rig.scene("O").view->children().front()->removeSelf();
  // With O's own rectangle removed, only the modal layer is left to stop this tap.
  rig.tap(240, 160);
  EXPECT_TRUE(rig.take().empty());
  rig.scenes.hideOverlay();
  EXPECT_EQ(rig.take(), (Lines{"O hide will over A", "O hide did over A", "O destroy"}));
  EXPECT_EQ(rig.scenes.getSceneName("overlay"), "");
  rig.tap(240, 160);
  EXPECT_EQ(rig.take(), (Lines{"A touched"}));

  rig.scenes.showOverlay("O", {.effect = "fade", .time = 200});
  EXPECT_EQ(rig.take(), (Lines{"O create over A", "O show will over A"}));
  rig.engine.advance(250);
  EXPECT_EQ(rig.take(), (Lines{"O show did over A"}));
  // The overlay closes completely, without a fade of its own, before A gets its first hide phase.
  rig.scenes.gotoScene("B");
  EXPECT_EQ(rig.take(), (Lines{"O hide will over A", "O hide did over A", "O destroy", "A hide will",
                               "B create", "B show will", "A hide did", "A destroy", "B show did"}));
}

TEST(Scenes, HooksThatChangeScenesWhileAnOverlayClosesWaitForIt) {
  SceneRig rig;
  rig.scenes.gotoScene("A");
  rig.scenes.showOverlay("O");
  rig.take();
  rig.scene("O").on_phase = [&](const std::string& entry) {
    if (entry != "O hide will over A") return;
    rig.scenes.hideOverlay();  // already closing: nothing
    // Asked for in the middle of the closing, this change starts only after "O destroy".
    rig.scenes.gotoScene("B");
  };
  rig.scenes.hideOverlay();
  EXPECT_EQ(rig.take(), (Lines{"O hide will over A", "O hide did over A", "O destroy", "A hide will",
                               "B create", "B show will", "A hide did", "A destroy", "B show did"}));
  EXPECT_EQ(rig.scenes.getSceneName("overlay"), "");
  // Going to the current scene while an overlay shows only hides the overlay.
  rig.scene("O").on_phase = nullptr;
  rig.scenes.showOverlay("O");
  rig.take();
  rig.scenes.gotoScene("B");
  EXPECT_EQ(rig.take(), (Lines{"O hide will over B", "O hide did over B", "O destroy"}));
}

TEST(Scenes, KeptViewsAreReusedAndPhaseErrorsAreReported) {
  SceneRig rig;
  rig.scenes.removeOnSceneChange = false;
  rig.scenes.gotoScene("A");
  rig.scenes.gotoScene("B");
  rig.take();
  ASSERT_NE(rig.scene("A").view, nullptr);
  EXPECT_FALSE(rig.scene("A").view->isVisible);
  // The kept view is shown again, so there is no create for A and no destroy for B.
  rig.scenes.gotoScene("A");
  EXPECT_EQ(rig.take(), (Lines{"B hide will", "A show will", "B hide did", "A show did"}));
  EXPECT_TRUE(rig.scene("A").view->isVisible);

  rig.scene("C").throw_in_create = true;
  rig.scenes.gotoScene("C");
  EXPECT_EQ(rig.errors, (Lines{"broken create"}));
  // A throw in create is reported, but it does not undo the change: C is still the current scene.
  EXPECT_EQ(rig.scenes.getSceneName("current"), "C");
}

// The named layers stand in the stage root bottom to top; what is put into the root later, or brought
// to its front, stays under the layer pinned above everything.
TEST(SceneManager, TheLayerAboveEverythingStaysOnTopOfTheRoot) {
  testing_support::TempDir dir;
  EngineConfig config;
  config.documents = dir.path();
  Engine engine(config);
  auto& scenes = engine.scenes();
  using L = SceneManager::Layer;
  const Group* layers[] = {&scenes.layer(L::BelowScenes), &scenes.layer(L::Scenes), &scenes.layer(L::Overlay),
                           &scenes.layer(L::Top), &scenes.layer(L::AboveAll)};
  auto popup = engine.stage().newGroup();  // no parent: into the root, over the top layer
  auto later = engine.stage().newRect(nullptr, 0, 0, 10, 10);
  popup->toFront();
  Group& root = engine.stage().root();
  // Five layers plus popup and later. toFront lifts popup over later, yet only to index 5, below
  // the pinned layer.
  ASSERT_EQ(root.numChildren(), 7u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(root.child(i).get(), layers[i]) << i;
  EXPECT_EQ(root.child(4), later);
  EXPECT_EQ(root.child(5), popup);
  EXPECT_EQ(root.child(6).get(), layers[4]);
  EXPECT_EQ(&scenes.layer(), layers[1]);
}

TEST(Scenes, ListenersHearTheirPhaseAfterTheScenesOwnHookUntilRemoved) {
  SceneRig rig;
  auto& a = rig.scene("A");
  // Declared ahead because the first listener needs this id, which is known only once the second
  // one is added.
  engine::ListenerId second = 0;
  const auto first = a.addEventListener("hide", [&](const SceneEvent& e) {
    rig.record.push_back(std::string("listener hide ") + Recorder::phase(e));
    a.removeEventListener(second);  // removed during the dispatch: not called any more
  });
  // Never writes its entry: the first listener removes it during the very first hide dispatch,
  // before its turn.
  second = a.addEventListener("hide", [&](const SceneEvent&) { rig.record.push_back("second"); });
  rig.scenes.gotoScene("A");
  rig.scenes.gotoScene("B");
  EXPECT_EQ(rig.take(),
            (Lines{"A create", "A show will", "A show did", "A hide will", "listener hide will", "B create",
                   "B show will", "A hide did", "listener hide did", "A destroy", "B show did"}));
  a.removeEventListener(first);
  rig.scenes.gotoScene("A");
  rig.scenes.gotoScene("B");
  for (const auto& line : rig.take()) EXPECT_EQ(line.find("listener"), std::string::npos) << line;
}

}  // namespace
