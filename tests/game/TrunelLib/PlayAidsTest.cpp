// Small play aids of the toolkit (a zone that answers once, a plant that grows by stages, the drag
// helper that prints positions, a touch element that toggles, the slide view), played by a finger on the
// virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitHarness.h"
#include "engine/Engine.h"
#include "engine/text/SystemFonts.h"
#include "game/TrunelLib/AudioUtils.h"
#include "game/TrunelLib/EditorHelper.h"
#include "game/TrunelLib/GraphicsHelper.h"
#include "game/TrunelLib/SceneHelper.h"
#include "game/TrunelLib/TouchElement.h"
#include "game/TrunelLib/kids-kit/PositionDetectorRake.h"
#include "game/TrunelLib/kids-kit/SpritePlant.h"
#include "game/TrunelLib/slideView.h"
#include "support/SoundFiles.h"

namespace TrunelLib {
namespace {

using TrunelLib::testing::ToolkitHarness;

// Builds the aids on a ToolkitHarness, drives them through its touches, frames and waits, and
// compares their public state, their sounds and the printed lines with fixed expectations. Because
// the clock is virtual, a fade or a pause can be inspected part-way at an exact moment. The free
// tests make their own harness, while the element and slide tests take theirs from a fixture
// together with the module they exercise. GoogleTest builds a new fixture for each test, so state
// carries from one tap or swipe to the next inside a test but not between tests.
TEST(PlayAids, AZoneTellsItsListenerOnceTheFirstTimeTheTargetIsInsideEdgesIncluded) {
  ToolkitHarness h;
  auto group = h.engine.stage().newGroup();
  auto rake = h.engine.stage().newRect(group.get(), 0, 0, 10, 10);
  int told = 0;
  auto zone = kids_kit::PositionDetectorRake::create(h.engine, *group, 100, 100, 40, 20, rake,
                                                     [&](kids_kit::PositionDetectorRake&) { ++told; });
  EXPECT_EQ(zone->sprite->alpha, 0);
  // The zone is centred on (100, 100), so its edges are x 80 to 120 and y 90 to 110. At x 79 the
  // rake's 10-unit body already overlaps the zone, yet nothing is told: its position counts, not
  // its bounds. (80, 110) is a corner and counts as inside. Leaving and coming back adds nothing.
  const std::vector<std::pair<engine::Point, int>> path = {
      {{79, 100}, 0}, {{80, 110}, 1}, {{300, 300}, 1}, {{100, 100}, 1}};
  for (const auto& [at, expected] : path) {
    rake->x = at.x;
    rake->y = at.y;
    h.frame();
    EXPECT_EQ(told, expected) << at.x << "," << at.y;
  }
  EXPECT_TRUE(zone->active);
  // The flag is read while frames run, so the half-visible area appears after the next frame.
  zone->debug = true;
  h.frame();
  EXPECT_EQ(zone->sprite->alpha, 0.5);

  int never = 0;
  auto silent = kids_kit::PositionDetectorRake::create(h.engine, *group, 100, 100, 40, 20, rake, {});
  auto ended = kids_kit::PositionDetectorRake::create(h.engine, *group, 300, 300, 4, 4, rake,
                                                      [&](kids_kit::PositionDetectorRake&) { ++never; });
  // Cleaned up before the rake reaches its centre, so the next frame, which would otherwise tell
  // the listener, must leave the count at 0.
  ended->cleanUp();
  rake->x = rake->y = 300;
  h.frame();
  EXPECT_FALSE(silent->active);  // a listener without updateRake is never told
  EXPECT_EQ(never, 0);
}

// A scene of the scene manager, which records a plant's fades.
SceneHelper& newScene(ToolkitHarness& h, const std::string& name) {
  // The scene manager takes ownership, so the returned reference is good only while the harness
  // lives. The cast holds because the object added under this name was made as a SceneHelper right
  // here.
  h.engine.scenes().add(name, std::make_unique<SceneHelper>());
  return static_cast<SceneHelper&>(*h.engine.scenes().getScene(name));
}

TEST(PlayAids, APlantGrowsAStageAtATimeAndIsGrownWhenItsLastFadeEnds) {
  ToolkitHarness h;
  SceneHelper& scene = newScene(h, "garden");
  std::vector<engine::ObjectPtr> stages;
  for (int i = 0; i < 3; ++i) stages.push_back(h.engine.stage().newRect(nullptr, 0, 0, 10, 10));
  auto plant = kids_kit::SpritePlant::create(h.engine, scene, stages);
  EXPECT_EQ(plant->maxLevel, 3);
  // Creation alone starts the first stage's fade; no levelUp is needed. The waits of 1100 ms
  // outlast one fade, while the 500 ms used further down stops in the middle of one.
  h.wait(1100);
  EXPECT_EQ(stages[0]->alpha, 1);
  EXPECT_EQ(stages[1]->alpha, 0);
  EXPECT_FALSE(plant->grownDone);
  plant->levelUp();
  h.wait(1100);
  EXPECT_EQ(stages[0]->alpha, 0);
  EXPECT_EQ(stages[1]->alpha, 1);
  EXPECT_FALSE(plant->grownDone);
  plant->levelUp();
  // Reaching the last level isn't enough: halfway through its fade the plant must still report
  // that it isn't grown.
  h.wait(500);
  EXPECT_FALSE(plant->grownDone);
  h.wait(600);
  EXPECT_TRUE(plant->grownDone);
  // Counted before the extra call, so that a fade started past the last stage would show up as one
  // more active tween.
  const auto tweens = h.engine.tweens().activeCount();
  plant->levelUp();  // at the last stage: nothing
  EXPECT_EQ(plant->level, 3);
  EXPECT_EQ(h.engine.tweens().activeCount(), tweens);

  // Hiding the scene while a stage fades cancels the fade: the plant is never grown.
  SceneHelper& other = newScene(h, "other");
  // With a single stage the first fade is also the last, so this plant would be grown without any
  // levelUp if its fade were left to finish.
  auto single =
      kids_kit::SpritePlant::create(h.engine, other, {h.engine.stage().newRect(nullptr, 0, 0, 4, 4)});
  h.wait(500);
  // Called directly, in place of a scene change. The two waits add up to 1500 ms, well past the
  // end of an uncancelled fade.
  other.releaseRes();
  h.wait(1000);
  EXPECT_FALSE(single->grownDone);
}

TEST(PlayAids, TheLayoutAidDragsAnObjectAndPrintsWhereItIs) {
  ToolkitHarness h;
  EditorHelper editor(h.engine);
  auto box = h.engine.stage().newRect(nullptr, 50, 50, 20, 20);
  box->addTouchListener([&](const engine::TouchEvent& e) { return editor.onTouchEditor(e); });
  // The finger lands exactly on the box's own position, so the box must end where the finger
  // lifts, with no grab offset to allow for.
  h.touch(50, 50);
  h.move(80, 90);
  h.release(80, 90);
  EXPECT_EQ(box->x, 80);
  EXPECT_EQ(box->y, 90);
  EXPECT_EQ(h.printedCount("began img position:"), 1);
  EXPECT_EQ(h.printedCount("moved: "), 1);
  // The lift has to give the touch focus back; a focus left on the box would keep drawing later
  // touches to it.
  EXPECT_EQ(h.engine.input().focus(), nullptr);
}

// Members are built in declaration order, and that order matters here: the harness comes first,
// then the sound switch and the audio helper that asks it, then the geometry for the graphics
// helper, and last the module that takes them all.
class ElementTest : public ::testing::Test {
 protected:
  // The body runs after the harness member exists, so its resource folder is there to receive the
  // two tones of 200 ms each.
  ElementTest() {
    for (const char* s : {"sounds/a.ogg", "sounds/b.ogg"})
      testing_support::write_wav_tone(h.res.path() / s, 200);
  }
  std::shared_ptr<TouchElement> make(std::vector<std::string> sounds, bool withSheet = false) {
    std::optional<TouchElement::AnimationOptions> animation;
    if (withSheet)
      animation = TouchElement::AnimationOptions{"images.sprites_.coin_.coin_UntitledSheet",
                                                 "images/sprites_/coin_/coin_UntitledSheet.png"};
    // No image is named for either state, so the element falls back on plain coloured squares.
    // Channel 7 and volume 0.5 are what the sound checks look for.
    auto e = TouchElement::create(module, *h.engine.stage().newGroup(), std::nullopt, std::nullopt,
                                  std::move(sounds), {.channel = 7, .volume = 0.5}, animation);
    e->setPosition(100, 100);
    return e;
  }
  void tapIt() {
    h.touch(110, 110);
    h.release(110, 110);
  }
  ToolkitHarness h;
  bool soundOn = true;
  // The switch is read at each call, not copied, so a test can change soundOn after the fixture is
  // built.
  AudioUtils audio{h.engine.audio(), h.engine.files(), h.engine.log(), h.engine.random(),
                   [this] { return soundOn; }};
  ScreenGeometry geometry = screen_geometry(h.engine.screen());
  GraphicsHelper graphics{h.engine.stage(), h.engine.log(), geometry};
  TouchElements module{h.engine, audio, graphics};
};

TEST_F(ElementTest, ATapTogglesBetweenTheRedAndTheGreenSquareAndPlaysOneSound) {
  auto e = make({"sounds/a.ogg"});
  int changed = 0;
  e->onStateChanged = [&] { ++changed; };
  EXPECT_TRUE(e->imageObject->isVisible);
  EXPECT_FALSE(e->activeImageObject->isVisible);
  EXPECT_EQ(e->imageObject->fillColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(e->activeImageObject->fillColor(), (engine::Color{0, 1, 0, 1}));
  tapIt();
  EXPECT_TRUE(e->isActive());
  EXPECT_FALSE(e->imageObject->isVisible);
  EXPECT_TRUE(e->activeImageObject->isVisible);
  // Stops the test here if no channel was remembered, since the next line dereferences it.
  ASSERT_TRUE(e->soundChannel);
  EXPECT_EQ(*e->soundChannel, 7);
  EXPECT_EQ(h.engine.audio().getVolume(7), 0.5);
  tapIt();
  EXPECT_FALSE(e->isActive());
  EXPECT_FALSE(e->soundChannel);
  // Turning off must silence the channel as well as forget its number.
  EXPECT_FALSE(h.engine.audio().isChannelPlaying(7));
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(e->toString(), std::to_string(e->id) + " image:nil active image:nil sounds:1");
}

TEST_F(ElementTest, SeveralSoundsGoOnAfterPausesOfElevenToThirtySecondsWhileActive) {
  auto e = make({"sounds/a.ogg", "sounds/b.ogg"});
  tapIt();
  std::optional<double> again;
  // Steps of 100 ms look for the second sound. Times before 300 ms are skipped, because the first
  // tone still fills the channel until 200 ms and would be mistaken for it.
  for (double t = 100; t <= 31'000 && !again; t += 100) {
    h.wait(100);
    if (t >= 300 && h.engine.audio().isChannelPlaying(7)) again = t;
  }
  ASSERT_TRUE(again);
  EXPECT_GE(*again, 11'200);  // the first sound ended at 200 ms
  // The first sound ends at 200 ms and the longest pause is 30,000 ms, which gives 30,200, plus
  // one 100 ms step before the loop can notice.
  EXPECT_LE(*again, 30'300);
  // Turned off during a pause, it stays silent.
  tapIt();
  h.wait(60'000);
  EXPECT_FALSE(h.engine.audio().isChannelPlaying(7));
}

TEST_F(ElementTest, WithTheSoundOffNothingIsRememberedAndASpriteShowsBothImagesWhenResting) {
  soundOn = false;
  auto e = make({"sounds/a.ogg"}, true);
  ASSERT_TRUE(e->sprite);
  tapIt();
  EXPECT_FALSE(e->soundChannel);
  EXPECT_TRUE(e->sprite->isVisible);
  EXPECT_TRUE(e->sprite->isPlaying());
  EXPECT_FALSE(e->imageObject->isVisible);
  tapIt();
  EXPECT_FALSE(e->sprite->isVisible);
  EXPECT_TRUE(e->imageObject->isVisible);
  // Differs from the element without a sheet, whose active image stays hidden at rest: here both
  // images return once the animation is hidden.
  EXPECT_TRUE(e->activeImageObject->isVisible);
}

class SlideTest : public ::testing::Test {
 protected:
  SlideTest() {
    view = slides.newView({"a.png", "b.png", "c.png"});
    h.engine.stage().root().insert(view);
    // Keeps the action number of each selection in order, so tests can check how many came as well
    // as which image each one named.
    view->ImageSelectedListener = [this](const nlohmann::json& e) { selected.push_back(e["action"]); };
  }
  // The finger goes halfway, then the full distance, and lifts there; the wait lets the slide
  // settle before anything is checked. A dx of 0 makes it a tap.
  void swipe(double dx, double x = 240, double y = 160) {
    h.touch(x, y);
    h.move(x + dx / 2, y);
    h.move(x + dx, y);
    h.release(x + dx, y);
    h.wait(500);
  }
  ToolkitHarness h;
  slideView slides{h.engine};
  std::shared_ptr<SlideViewGroup> view;
  std::vector<int> selected;
};

TEST_F(SlideTest, ASwipeOfMoreThanFortyUnitsPagesAndAShorterOneSnapsBack) {
  const double W = h.engine.screen().contentWidth();
  struct Step {
    double dx;
    int current;
  };
  // Each step starts from the image the previous one left. Exactly 40 units isn't enough and 41
  // is, in both directions; a third page forward stays at image 3, and a second page back stays at
  // image 1.
  const std::vector<Step> steps = {{-40, 1}, {-41, 2}, {-100, 3}, {-100, 3}, {41, 2}, {60, 1}, {60, 1}};
  for (const auto& s : steps) {
    swipe(s.dx);
    EXPECT_EQ(slides.current(), s.current) << s.dx;
    // current() counts from 1 while images() is indexed from 0. The current image must rest at the
    // middle of the content width even when the swipe snapped back.
    EXPECT_NEAR(slides.images()[s.current - 1]->x, W * 0.5, 1e-6) << s.dx;
  }
  EXPECT_TRUE(selected.empty());
}

TEST_F(SlideTest, ATouchLiftedAtItsStartSelectsTheCurrentImage) {
  swipe(-60);
  swipe(0);
  // Wanders 30 units away and returns before lifting. It still selects, so what counts is where
  // the finger lifts relative to its start, not whether it moved.
  h.touch(240, 160);
  h.move(270, 160);
  h.move(240, 160);
  h.release(240, 160);
  EXPECT_EQ(selected, (std::vector<int>{2, 2}));
  view->jumpToImage(3);
  EXPECT_EQ(slides.current(), 3);
  view->cleanUp();
  // 100 units to the right would page from 3 to 2 if the view still listened.
  swipe(100);
  EXPECT_EQ(slides.current(), 3);
  EXPECT_EQ(h.printedCount("slides cleanUp"), 1);
}

// The background is centred on the content area, so a swipe anywhere on it pages.
TEST_F(SlideTest, ASwipeAnywhereOnTheContentAreaPages) {
  const double top = h.engine.screen().screenOriginY();  // where the view stands
  const double W = h.engine.screen().contentWidth(), H = h.engine.screen().contentHeight();
  struct Start {
    const char* name;
    double x, y;
  };
  // The left starts sit at x 60 because a swipe of -50 then ends at 10, still on the content area.
  // The vertical starts are 10 units inside the edges.
  const Start starts[] = {
      {"top left", 60, top + 10}, {"bottom left", 60, top + H - 10}, {"top right", W - 10, top + 10}};
  for (const auto& s : starts) {
    // Goes back to the first image, so every start has the same page to turn, from 1 to 2.
    view->jumpToImage(1);
    swipe(-50, s.x, s.y);
    EXPECT_EQ(slides.current(), 2) << s.name;
  }
}

TEST_F(SlideTest, TheCounterReadsInTheBoldSystemFont) {
  swipe(-60);
  // The counter is drawn by two text objects, and both must follow a page turn.
  ASSERT_EQ(slides.counterTexts().size(), 2u);
  for (const auto& text : slides.counterTexts()) {
    EXPECT_EQ(text->text(), "2 of 3");
    EXPECT_EQ(text->font(), engine::kBoldSystemFont);
  }
}

}  // namespace
}  // namespace TrunelLib
