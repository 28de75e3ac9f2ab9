/*
 * Pins down the life cycle of a managed object: layers, groups and items are added, a pause is
 * passed on to what it holds, and destroy releases it all. A recording subclass writes its hooks
 * into the fixture's trace, and run() moves time forward so that a timer or tween that survived
 * would show itself. The remaining cases cover clipped containers, image records and the looping
 * loading sprite, which also serves as a nested item in the pause test.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/shell/lib_loading.h"
#include "game/shell/lib_object.h"
#include "game/shell/object_fields.h"
#include "game/shell/ui_effects.h"

namespace {

// An owner that writes down what happened, and when.
class Recorder : public shell::ManagedObject {
 public:
  // The trace is held by reference and shared between objects, so their hooks land in one list in
  // the order in which they ran. It must outlive them.
  Recorder(shell::LibObject& lib, const shell::ObjectParams& params, std::vector<std::string>& trace)
      : ManagedObject(lib, params), trace_(trace) {}
  void on_destroy() override {
    // The tables are still there for the owner's hook.
    trace_.push_back("on_destroy items=" + std::to_string(items.size()) +
                     " layers=" + std::to_string(layers.size()));
  }
  void on_pause(bool flag) override { trace_.push_back(flag ? "on_pause true" : "on_pause false"); }

 private:
  std::vector<std::string>& trace_;
};

// Within this namespace LibObject names the fixture; the library type under test is written
// shell::LibObject.
class LibObject : public shell_test::ShellFixture {
 protected:
  void SetUp() override { boot(); }
  shell::LibObject& lib() { return game->lib_object; }
  std::vector<std::string> trace;
};

// The owner's hook has to run before anything is released, which is why the first trace line must
// still count two items and two layers.
TEST_F(LibObject, DestroyCallsTheOwnerFirstThenReleasesEverythingItOwns) {
  auto obj = lib().new_object<Recorder>({}, trace);
  auto back = obj->add_layer("back");
  auto front = obj->add_layer("front");
  auto group = obj->add_group("buttons", "front");
  ASSERT_EQ(group->parent(), front.get());
  auto nested = lib().new_object<Recorder>({}, trace);
  // This timer sits in the nested object's own table, so it is cancelled only if destroy reaches
  // that object and does not merely remove its group.
  nested->timers["tick"] =
      engine->timers().performWithDelay(100, [&] { trace.push_back("nested timer fired"); });
  obj->items["nested"] = nested;
  // The entry in items is what lets the parent destroy the nested object; the insert settles where
  // it is drawn.
  front->insert(nested->group());
  auto img = engine->stage().newRect(back.get(), 0, 0, 10, 10);
  obj->items["img"] = img;
  obj->timers["named"] = engine->timers().performWithDelay(100, [&] { trace.push_back("timer fired"); });
  obj->timer() = engine->timers().performWithDelay(100, [&] { trace.push_back("main timer fired"); });
  obj->transitions["slide"] = engine->tweens().to(obj->group(), {.x = 100}, {.time = 100});
  obj->sprites["sheet"] =
      engine->stage().newImageSheet("cross_v3/loading.png", shell::loading_frames(), 206, 934);
  // Keeps the root group reachable after destroy, so that its removal and its position can still
  // be read.
  auto root = obj->group();

  obj->destroy();
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[0], "on_destroy items=2 layers=2");
  EXPECT_EQ(trace[1], "on_destroy items=0 layers=0");  // the nested object, through its own destroy
  EXPECT_TRUE(nested->destroyed());
  EXPECT_TRUE(img->removed());
  EXPECT_TRUE(group->removed());
  EXPECT_TRUE(back->removed());
  EXPECT_TRUE(front->removed());
  EXPECT_TRUE(root->removed());
  EXPECT_TRUE(obj->items.empty());
  EXPECT_TRUE(obj->groups.empty());
  EXPECT_TRUE(obj->layers.empty());
  EXPECT_TRUE(obj->sprites.empty());
  EXPECT_TRUE(obj->timers.empty());
  EXPECT_TRUE(obj->transitions.empty());
  EXPECT_TRUE(obj->data.is_null());
  // The timers and the slide were all due after 100 ms. With 500 ms gone, an x of 0 shows that the
  // slide to 100 was cancelled as well.
  run(500);
  EXPECT_EQ(trace.size(), 2u);  // no timer fired
  EXPECT_EQ(root->x, 0);
}

TEST_F(LibObject, ASecondDestroyDoesNothingAndTheOwnerHookRunsOnce) {
  auto obj = lib().new_object<Recorder>({}, trace);
  obj->destroy();
  obj->destroy();
  EXPECT_EQ(trace.size(), 1u);
  EXPECT_TRUE(obj->destroyed());
}

TEST_F(LibObject, DestroyingItselfInsideItsOwnCallbacksIsSafe) {
  auto obj = lib().new_object<Recorder>({}, trace);
  // A strong pointer in the callback would itself keep the object alive. The weak one reaches it
  // only while somebody else still holds it.
  std::weak_ptr<shell::ManagedObject> weak = obj;
  obj->timers["self"] = engine->timers().performWithDelay(100, [weak] {
    if (auto o = weak.lock()) o->destroy();
  });
  // Due at the same moment as the timer that destroys the object, so cancelling has to work even
  // for a callback of the same turn.
  obj->timers["same turn"] =
      engine->timers().performWithDelay(100, [&] { trace.push_back("fired after destroy"); });
  run(200);
  EXPECT_TRUE(obj->destroyed());
  EXPECT_EQ(trace.size(), 1u);

  // The owner lets go of its object inside the object's own tween callback.
  auto holder = lib().new_object<Recorder>({}, trace);
  auto dot = engine->stage().newRect(holder->group().get(), 0, 0, 5, 5);
  holder->items["dot"] = dot;
  holder->transitions["fade"] = engine->tweens().to(dot, {.alpha = 0}, {.time = 100, .onComplete = [&holder] {
                                                                          // The copy keeps the object alive through reset()
                                                                          // until destroy has returned. Without it, the reset
                                                                          // could free the object and leave nothing to call
                                                                          // destroy on.
                                                                          auto o = holder;
                                                                          holder.reset();
                                                                          o->destroy();
                                                                        }});
  run(200);
  EXPECT_FALSE(holder);
  EXPECT_TRUE(dot->removed());
  // One on_destroy line from each of the two objects.
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(LibObject, DestroyItemStopsABounceAndForgetsTheItem) {
  auto obj = lib().new_object();
  auto star = engine->stage().newRect(obj->group().get(), 0, 0, 10, 10);
  obj->items["star"] = star;
  int calls = 0;
  shell::UiEffects::BounceParams b;
  b.times = {100};
  b.scales = {2};
  b.callback = [&] { ++calls; };
  game->ui_effects.bounce(star, b);
  // This tween is kept in the item's own field and not in the object's transitions table.
  // destroy_item must cancel it too, or x would reach 50.
  lib().fields().tween(*star, "transition") = engine->tweens().to(star, {.x = 50}, {.time = 100});
  obj->destroy_item("star");
  // An unknown name is passed over without an error.
  obj->destroy_item("no such item");
  EXPECT_TRUE(star->removed());
  EXPECT_FALSE(obj->items.contains("star"));
  run(300);
  // A bounce that is stopped does not report completion, so its callback stays uncalled.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(star->x, 0);
}

TEST_F(LibObject, LayersAreMadeOnceAndGroupsFindOrMakeTheirLayer) {
  auto obj = lib().new_object();
  auto back = obj->add_layer("back");
  ASSERT_TRUE(back);
  // A duplicate or empty name gives null and a logged error, so add_layer cannot be used to fetch
  // an existing layer; the layers table serves for that.
  EXPECT_EQ(obj->add_layer("back"), nullptr);
  EXPECT_TRUE(logged("OBJECT (1700000000): ERROR - layer already exists: back"));
  EXPECT_EQ(obj->add_layer(""), nullptr);
  EXPECT_TRUE(logged("ERROR - add_layer: missing parameters"));

  auto g = obj->add_group("g", "front");
  EXPECT_TRUE(logged("WARNING - creating groups parent layer: front"));
  ASSERT_TRUE(obj->layers.contains("front"));
  EXPECT_EQ(g->parent(), obj->layers["front"].get());
  // Later layers are drawn above earlier ones.
  EXPECT_EQ(obj->group()->child(0), back);
  EXPECT_EQ(obj->group()->child(1), obj->layers["front"]);

  // Unlike a layer, an existing group is handed out again, and naming another layer moves it: g
  // goes from front to back.
  EXPECT_EQ(obj->add_group("g", "back"), g);
  EXPECT_TRUE(logged("WARNING - group already exists: g"));
  EXPECT_TRUE(logged("WARNING - group reinserted to new parent: back"));
  EXPECT_EQ(g->parent(), back.get());
  EXPECT_EQ(obj->add_group(""), nullptr);
  EXPECT_TRUE(logged("ERROR - add_group: missing parameters"));
  // With no layer named, the group hangs directly under the object's own group.
  auto loose = obj->add_group("loose");
  EXPECT_EQ(loose->parent(), obj->group().get());
}

TEST_F(LibObject, PauseChangesStateOnceAndSkipsWhatIgnoresIt) {
  auto obj = lib().new_object<Recorder>({}, trace);
  obj->pause(false);  // not paused: nothing, no hook
  EXPECT_TRUE(trace.empty());

  auto dots = shell::new_loading_dots(lib());
  auto& dots_sprite = dots->items["sprite"].object;
  obj->items["dots"] = dots;
  // Only the sprite of this second set is kept. The object under test thus holds both a nested
  // managed object and a plain display object, and pause has to deal with each.
  auto sprite = std::dynamic_pointer_cast<engine::Sprite>(
      shell::new_loading_dots(lib())->items["sprite"].object);  // a bare sprite item
  obj->items["spinner"] = engine::ObjectPtr(sprite);
  lib().fields().of(*sprite).ignore_pause = true;
  auto spinner_tween = engine->tweens().to(sprite, {.x = 100}, {.time = 1000});
  lib().fields().tween(*sprite, "transition") = spinner_tween;
  int fired = 0;
  obj->timers["t"] = engine->timers().performWithDelay(100, [&] { ++fired; });

  obj->pause(true);
  // The repeated call finds the object already paused, so the hook is not run again.
  obj->pause(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"on_pause true"}));
  EXPECT_TRUE(obj->is_paused);
  EXPECT_TRUE(dots->is_paused);
  EXPECT_FALSE(std::static_pointer_cast<engine::Sprite>(dots_sprite)->isPlaying());
  EXPECT_TRUE(sprite->isPlaying());  // ignores the pause, its tween does not
  EXPECT_TRUE(spinner_tween.paused());
  run(500);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(sprite->x, 0);

  // Set while the dots are already paused, so the resume passes them over and they stay paused.
  lib().fields().of(*dots->group()).ignore_pause = true;
  obj->pause(false);
  EXPECT_EQ(trace.back(), "on_pause false");
  EXPECT_TRUE(dots->is_paused);  // a nested object that ignores the pause is left alone
  // The 100 ms timer stood still during the pause, so 150 ms are enough for it to fire once. The
  // spinner's 1000 ms tween is under way again but not finished.
  run(150);
  EXPECT_EQ(fired, 1);
  EXPECT_GT(sprite->x, 0);
}

TEST_F(LibObject, AContainerClipsToItsSize) {
  auto box = lib().new_object({.is_container = true, .width = 100, .height = 50});
  EXPECT_EQ(box->group()->kind(), engine::DisplayObject::Kind::Container);
  // Clipping needs both sizes; with the height left out, the request for a container yields an
  // ordinary group.
  auto plain = lib().new_object({.is_container = true, .width = 100});
  EXPECT_EQ(plain->group()->kind(), engine::DisplayObject::Kind::Group);
}

TEST_F(LibObject, AddImageAppliesTheRecord) {
  auto obj = lib().new_object();
  shell::ImageDef def;
  // The path names no real picture, yet an object is returned and the rest of the record is
  // applied to it.
  def.image = "no/such.png";
  def.width = 40;
  def.height = 20;
  def.anchor_x = 0;
  def.x = 7;
  def.rotation = 30;
  def.scale = 2;
  def.scale_y = 3;
  def.visible = false;
  def.tint = std::vector<double>{255, 0, 51};
  auto [img, sheet] = obj->add_image(def, obj->group().get());
  EXPECT_EQ(sheet, nullptr);
  EXPECT_EQ(img->parent(), obj->group().get());
  EXPECT_EQ(img->anchorX, 0);
  EXPECT_EQ(img->x, 7);
  EXPECT_EQ(img->xScale, 2);
  // scale sets both axes and scale_y then replaces the vertical one, so the result is 3 and not 2
  // * 3 = 6.
  EXPECT_EQ(img->yScale, 3);
  EXPECT_FALSE(img->isVisible);
  // Tint channels are given from 0 to 255 and stored from 0 to 1: 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(img->fillColor().b, 0.2f);
}

TEST_F(LibObject, LoadingDotsLoopThroughEighteenFramesIn720Ms) {
  auto dots = shell::new_loading_dots(lib());
  auto sprite = std::dynamic_pointer_cast<engine::Sprite>(dots->items["sprite"].object);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->parent(), dots->group().get());
  EXPECT_TRUE(sprite->isPlaying());
  EXPECT_EQ(sprite->numFrames(), 18);
  const auto frames = shell::loading_frames();
  EXPECT_EQ(frames[0].x, 2);
  EXPECT_EQ(frames[1].x, 106);
  // The frames lie in two columns, 104 apart. Index 17 is in row 17 / 2 = 8, so its y is 2 + 832 =
  // 834.
  EXPECT_EQ(frames[17].y, 2 + 104 * 8);
  std::vector<int> seen;
  // A loop of 720 ms over 18 frames gives 40 ms a frame. After 45 steps of 16.67 ms the sprite is
  // 30 ms into its second loop, still near frame 1.
  for (int i = 0; i < 45; ++i) {  // 750 ms
    seen.push_back(sprite->frame());
    run(1000.0 / 60);
  }
  EXPECT_EQ(seen.front(), 1);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 18), seen.end());
  EXPECT_LE(sprite->frame(), 2);  // started again
  dots->destroy();
  EXPECT_TRUE(sprite->removed());
}

}  // namespace
