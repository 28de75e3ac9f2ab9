/*
 * Runs one round of a drag-and-place game: create picks a layout, builds the scenery, the mouse
 * and the spider, and a random set of tools, some already hanging and ten loose. A loose tool
 * alternates between a dynamic physics body and a dragged picture: the touch removes the body, and
 * the release either gives it back or fixes the tool in its slot. A placed tool feeds the progress
 * bar and, if it belongs there, the cupboard count; the tenth starts the timers that end the
 * round. The chosen layout is shared by the builders and the drag handlers, and createItem also
 * writes to it, so it must be picked before anything is built.
 */
#include "game/scripts/other/GardenShedScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/TrunelLib/MathUtils.h"
#include "game/TrunelLib/data/ArtData.h"
#include "game/scripts/GameObject.h"
#include "game/scripts/Global.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/orchard/FOCommon.h"
#include "game/shell/lib_ui.h"
#include "game/shell/utils.h"

namespace scripts::other {

namespace {

// These act as category and mask bits: two bodies touch if each one's mask holds the other's
// category. Ground (4, mask 7) meets walls and mouse alike, while wall (1, mask 5) and mouse (2,
// mask 6) do not meet, so the mouse can run out through the sides of the screen.
constexpr engine::CollisionFilter kGroundFilter{4, 7};
constexpr engine::CollisionFilter kWallFilter{1, 5};
constexpr engine::CollisionFilter kMouseFilter{2, 6};
constexpr double kOffScreen = -1000;

// Both ends are included: 0 and 2 give 0, 1 or 2. lo must not exceed hi.
int randomInt(engine::Engine& engine, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(engine.random());
}

}  // namespace

bool ShedLayout::inCupboard(int n) const {
  return std::find(cupboardList.begin(), cupboardList.end(), n) != cupboardList.end();
}

// Fills all slots from the table of centres, then lays the exceptions over them: shadow offsets,
// nails, furniture, webs and the spider's two points. Tool 1 in the second layout, for example,
// reads centres[0][1] and stands at 200, 151.
std::array<ShedLayout, 3> shed_layouts() {
  // Slot centres of tools 1..20, one row per tool: layout 1, 2, 3.
  static constexpr double centres[20][3][2] = {
      {{404, 106}, {200, 151}, {282, 165}}, {{232, 212}, {66, 233}, {419, 254}},
      {{36, 260}, {427, 246}, {181, 244}},  {{230, 170}, {330, 103}, {204, 214}},
      {{355, 111}, {174, 103}, {58, 124}},  {{348, 152}, {379, 161}, {193, 156}},
      {{100, 255}, {443, 165}, {85, 278}},  {{159, 96}, {330, 160}, {415, 143}},
      {{346, 207}, {235, 258}, {34, 291}},  {{129, 123}, {354, 232}, {356, 227}},
      {{215, 127}, {62, 135}, {382, 131}},  {{145, 216}, {325, 218}, {322, 214}},
      {{279, 119}, {295, 115}, {343, 132}}, {{249, 110}, {71, 199}, {454, 131}},
      {{405, 212}, {197, 203}, {83, 172}},  {{407, 157}, {144, 197}, {25, 165}},
      {{93, 124}, {287, 242}, {136, 224}},  {{433, 269}, {159, 276}, {271, 265}},
      {{52, 162}, {142, 144}, {64, 222}},   {{169, 152}, {25, 192}, {311, 114}},
  };
  // x and y are offsets from the slot centre, not places on the wall. Tool 4 in the first layout
  // hangs at 230, 170, so its nail is drawn at 223.5, 150. Tools 10 and 17 get a nail in the first
  // layout alone.
  struct Nail {
    int tool;
    double x, y;
    bool firstLayoutOnly;
  };
  static constexpr Nail nails[] = {{4, -6.5, -20, false},    {8, 2.5, -13, false},   {10, -1, -44, true},
                                   {11, -7.5, -24.5, false}, {12, -4, -17.5, false}, {13, 0, -25, false},
                                   {14, -5, -20.5, false},   {17, 0, -46.5, true},   {20, 2, -22, false}};
  std::array<ShedLayout, 3> layouts;
  for (int l = 0; l < 3; ++l) {
    auto& layout = layouts[l];
    for (int n = 1; n <= 20; ++n) {
      auto& slot = layout.slots[n - 1];
      slot.x = centres[n - 1][l][0];
      slot.y = centres[n - 1][l][1];
    }
    // Indexes are one below the tool number, so these are tools 2 and 18; the other slots keep the
    // default shadow offset of 2, 2.
    layout.slots[1].sx = -6;
    layout.slots[1].sy = 6;
    layout.slots[17].sx = 0;
    layout.slots[17].sy = 6;
    for (const auto& nail : nails)
      if (!nail.firstLayoutOnly || l == 0) layout.slots[nail.tool - 1].nail = engine::Point{nail.x, nail.y};
    layout.boxes = {571, 230};
  }
  // No tool in these lists has an entry in nails, so no nail stays behind on the closed doors when
  // the cupboard's tools are hidden. Keep that true when moving a tool into the cupboard.
  layouts[0].cupboardList = {1, 5, 6, 9, 15, 16};
  layouts[1].cupboardList = {1, 5, 15, 16, 19};
  layouts[2].cupboardList = {5, 15, 16, 19};
  layouts[0].cupboard = {379, 181};
  layouts[1].cupboard = {174, 172};
  layouts[2].cupboard = {60, 193};
  layouts[0].window = {29, 106};
  layouts[1].window = {424, 113};
  layouts[2].window = {223, 113};
  layouts[0].workbench = {131, 229};
  layouts[1].workbench = {394, 229};
  layouts[2].workbench = {259, 224};
  layouts[0].barrel = {-21, 226};
  layouts[1].barrel = {-31, 224};
  layouts[2].barrel = {412, 226};
  layouts[0].spiderStart = {299, 251};
  layouts[0].spiderHome = {315, 193};
  layouts[1].spiderStart = {297, 165};
  layouts[1].spiderHome = {209, 205};
  layouts[2].spiderStart = {99, 72};
  layouts[2].spiderHome = {143, 112};
  // An unused web keeps its entry, far left of the screen, because the index also picks the
  // picture: the third entry has to stay spiderweb_3.
  const ShedLayout::Web off{{kOffScreen, 0}};
  layouts[0].webs = {{{{180, 231}}, {{292, 222}}, {{503, 105}}, {{21, 101}}, {{389, 78}}}};
  layouts[1].webs = {{off, off, {{297, 205}}, {{21, 101}}, {{474, 78}}}};
  layouts[2].webs = {{off, {{231, 114}, 1, true}, off, {{21, 101}, 1, true}, {{474, 78}}}};
  return layouts;
}

// The scene works on its own copy of the layouts, because createItem records picture sizes in the
// slots and may raise a slot's y.
GardenShedScene::GardenShedScene(game::Game& game) : KitScene(game), layouts_(shed_layouts()) {}

// The rectangle is centred on the slot and has the size of the tool's picture, so the tool's
// centre may miss by half its width or height. A tool 40 wide with its slot at x 200 fits from 180
// to 220. Before createItem has recorded the size, the rectangle is empty.
bool GardenShedScene::fitsSlot(const ShedSlot& slot, double x, double y) {
  return TrunelLib::MathUtils::pointInRect(x, y, slot.x - slot.width / 2, slot.y - slot.height / 2,
                                           slot.width, slot.height);
}

void GardenShedScene::playSound(const std::string& name, int channel, int loops) {
  game.load_helper().AudioUtils.playSound(game.global.soundPath(name), {.channel = channel, .loops = loops});
}

// The order matters: the physics world must exist before the mouse, the tools and the walls add
// bodies to it, and layoutIndex must be drawn before createBackground reads positions.
// itemsToFront runs last, once the bar, the coin display and the buttons exist.
void GardenShedScene::create(const engine::SceneEvent&) {
  item = "rake";
  popup.reset();
  physics = std::make_unique<engine::Physics>(engine());
  physics->start();
  physics->setGravity(0, 72);
  layoutIndex = randomInt(engine(), 0, 2);
  createBackground();
  createMouse();
  createRandomLevel();
  timer(1000, [this] { playSound("shed_tool_fall"); });
  const auto& g = game.load_helper().geometry;
  progress = ProgressBar::create(*this, g, ProgressBar::kEmpty, g.left, g.bottom);
  progress->init(0.0001);
  Common::createCoinUi(*this);
  Common::createButtons(*this);
  placeCount = 0;
  // The mouse squeaks while it is on the screen of the current scene.
  engine().events().addFrameListener(view, [this](const auto&) {
    // This runs on every frame, so the loop is started only when channel 2 is silent; otherwise it
    // would restart each time. The bounds are tested against the mouse's x, so the squeak starts
    // and stops as that point crosses the screen edge.
    if (!mouse || engine().scenes().current() != this) return;
    const auto& geo = game.load_helper().geometry;
    auto& audio = engine().audio();
    if (mouse->x > geo.left && mouse->x < geo.right) {
      if (!audio.isChannelPlaying(2)) playSound("shed_mouse_loop", 2, -1);
    } else {
      audio.stop(2);
    }
  });
  itemsToFront();
}

void GardenShedScene::createBackground() {
  auto& stage = engine().stage();
  const auto& g = game.load_helper().geometry;
  auto& l = layout();
  // The walls and the furniture draw from one picture; the spider, the cupboard and the tools move.
  auto backdrop = stage.newGroup(view.get());
  backdrop->name = "shed_backdrop";
  backdrop->cached = true;
  auto bg = stage.newImageRect(backdrop.get(), "images/scene_6/bg.png", game.BackgroundWidth,
                               game.BackgroundHeight);
  bg->name = "bg";
  bg->x = g.centerX;
  bg->y = g.centerY;
  const auto sprite = [&](const std::string& name, engine::Point at) {
    auto image = FOCommon::createSprite(*this, "images/scene_6/" + name + ".png", at.x, at.y);
    image->name = name;
    return image;
  };
  // Moves the new sprite out of the scene and into the backdrop group, so later toBack calls on it
  // order it among the backdrop's pieces only.
  const auto still = [&](const std::string& name, engine::Point at) {
    auto image = sprite(name, at);
    backdrop->insert(image);
    return image;
  };
  still("window", l.window);
  still("workbench", l.workbench);
  still("boxes", l.boxes);
  cupboard = sprite("cupboard_bg", l.cupboard);
  const double cx = l.cupboard.x, cy = l.cupboard.y;
  doors_[0] = sprite("cupboard_door_l_o", {cx + 55, cy - 24});
  doors_[1] = sprite("cupboard_door_r_o", {cx - 46, cy - 26});
  doors_[2] = sprite("cupboard_door_l_c", {cx + 49, cy - 25});
  doors_[3] = sprite("cupboard_door_r_c", {cx - 39, cy - 27});
  // The closed doors are built now but kept transparent, so closeIt has only to swap the two
  // pairs.
  doors_[2]->alpha = doors_[3]->alpha = 0;
  still("tool_barrel", l.barrel);
  // A web marked behind drops under the furniture already in the backdrop. This also puts it under
  // the background picture for the moment, which is why bg is sent to the back after this loop.
  for (int w = 0; w < 5; ++w) {
    auto web = still("spiderweb_" + std::to_string(w + 1), l.webs[w].at);
    web->xScale = web->yScale = l.webs[w].scale;
    if (l.webs[w].behind) web->toBack();
  }
  // The spider is made before the cupboard and its doors are raised, so they cover it where they
  // overlap.
  createSpider();
  bg->toBack();
  cupboard->toFront();
  for (int d : {2, 3, 0, 1}) doors_[d]->toFront();
}

// Swaps the open pair of doors for the closed pair. The tools were created after the doors and lie
// above them, so the caller must also hide the tools inside.
void GardenShedScene::closeIt() {
  doors_[0]->isVisible = doors_[1]->isVisible = false;
  doors_[2]->alpha = doors_[3]->alpha = 1;
  doors_[2]->isVisible = doors_[3]->isVisible = true;
  playSound("cupboard_close", 4);
}

// Leaves 10 + k of the 20 tools, with k from 3 to 5, and hangs k of them from the start, so ten
// are always loose. With k = 4, six numbers are struck out and 14 remain; with s = 10, positions
// 10 to 13 are placed and the other ten fall in.
void GardenShedScene::createRandomLevel() {
  auto& eng = engine();
  std::vector<int> numbers(20);
  for (int n = 1; n <= 20; ++n) numbers[n - 1] = n;
  const int k = randomInt(eng, 3, 5);
  for (int i = 0; i < kLooseTools - k; ++i)
    numbers.erase(numbers.begin() + randomInt(eng, 0, static_cast<int>(numbers.size()) - 1));
  items.clear();
  numCupboardItems = numCupboardItemsSolved = 0;
  // At most 10, so the run of k placed tools ends at position 9 + k or earlier and fits in the
  // list of 10 + k. A larger start would leave more than ten tools loose.
  const int s = randomInt(eng, 1, 10);
  for (int pos = 1; pos <= static_cast<int>(numbers.size()); ++pos) {
    const int n = numbers[pos - 1];
    auto& tool = createItem(n, pos >= s && pos <= s + k - 1);
    tool.collisionSoundPlayed = false;
    // Counts a cupboard tool whether it is loose or placed; createItem has already taken one off
    // for a placed one. The sum is therefore the number the player still has to bring in.
    if (layout().inCupboard(n)) ++numCupboardItems;
  }
  itemsToFront();
  const auto& g = game.load_helper().geometry;
  const double inset = eng.screen().safeInsets().bottom;
  auto& stage = eng.stage();
  // A safe inset lifts the floor: an inset of 34 puts its centre 24 above the bottom edge, and
  // none leaves it on the edge. The width of 12000 keeps floor under the mouse while it is far
  // outside the screen.
  ground = stage.newRect(view.get(), g.centerX, g.bottom - (inset > 0 ? inset - 10 : 0), 12000, 10);
  ground->name = "ground";
  ground->alpha = 0.01;
  physics->addBody(ground, engine::BodyType::Static,
                   engine::FixtureDef{.friction = 1, .filter = kGroundFilter});
  // The walls reach 5000 above the screen's centre because loose tools start above the top edge,
  // tool 20 at 600 above it, and must already be held in while they fall.
  for (double x : {g.left, g.right}) {
    auto wall = stage.newRect(view.get(), x, g.centerY, 10, 10000);
    wall->name = "wall";
    wall->alpha = 0.01;
    physics->addBody(wall, engine::BodyType::Static,
                     engine::FixtureDef{.friction = 1, .filter = kWallFilter});
  }
}

// Builds one tool with its shadow, picture, silhouette and nail. A placed tool goes straight to
// its slot and gets neither body nor drag handling; a loose one gets both. The returned reference
// stays valid as items grows, because the vector holds pointers; it ends when createRandomLevel
// clears items.
GardenShedScene::Tool& GardenShedScene::createItem(int n, bool placed) {
  auto& stage = engine().stage();
  const auto& g = game.load_helper().geometry;
  auto& slot = layout().slots[n - 1];
  auto owned = std::make_unique<Tool>();
  Tool& tool = *owned;
  tool.index = n;
  tool.name = "tool_" + std::to_string(n);
  tool.isCupboardItem = layout().inCupboard(n);
  tool.placed = placed;
  tool.group = stage.newGroup(view.get());
  tool.group->name = tool.name;
  // Spreads the tools over five columns, x from 100 to 340, and staggers them by height so that
  // they do not start inside one another. Tool 7 begins at x 220, 210 above the top; tools in the
  // same column are at least 150 apart.
  tool.group->x = (n % 5) * 60 + 100;
  tool.group->y = g.top - 30 * n;
  tool.shadow = stage.newImage(tool.group.get(), "images/scene_6/tool_shadow_" + std::to_string(n) + ".png");
  tool.shadow->x = slot.sx;
  tool.shadow->y = slot.sy;
  tool.shadow->isVisible = false;
  tool.image = stage.newImage(tool.group.get(), "images/scene_6/tool_" + std::to_string(n) + ".png");
  const double limit = g.bottom - engine().screen().safeInsets().bottom;
  // Raises a slot whose tool would reach below the usable screen. With a limit of 310, a tool 60
  // high and a slot at 291, the slot moves to 280. This must come before the silhouette, the nail
  // and a placed tool take their y from the slot.
  if (slot.y + tool.image->height() / 2 > limit) slot.y = limit - tool.image->height() / 2;
  tool.group->rotation = slot.rotation;
  // fitsSlot depends on these sizes, so they are recorded before a drag can end.
  slot.width = tool.image->width();
  slot.height = tool.image->height();
  tool.silhouette = FOCommon::createSprite(
      *this, "images/scene_6/tool_silhouette_" + std::to_string(n) + ".png", slot.x, slot.y);
  tool.silhouette->name = "silhouette_" + std::to_string(n);
  tool.silhouette->rotation = slot.rotation;
  if (slot.nail)
    FOCommon::createSprite(*this, "images/scene_6/nail.png", slot.x + slot.nail->x, slot.y + slot.nail->y);
  if (placed) {
    tool.group->x = slot.x;
    tool.group->y = slot.y;
    tool.silhouette->isVisible = false;
    tool.shadow->isVisible = true;
    if (tool.isCupboardItem) --numCupboardItems;
  } else {
    addToolBody(tool);
    tool.itemObj = TrunelLib::kids_kit::Item::create(engine(), tool.group);
    // The callbacks hold the bare address of the tool, which is stable because the Tool lives on
    // the heap and only its owning pointer moves into items.
    Tool* t = &tool;
    tool.itemObj->onTouched = [this, t](double x, double y) { onTouched(*t, x, y); };
    tool.itemObj->onMoved = [this, t](double, double, double, double) { onMoved(*t); };
    tool.itemObj->onReleased = [this, t](double, double) { onReleased(*t); };
    physics->addCollisionListener(tool.group, [this, t](const engine::CollisionEvent& e) {
      // One thud per fall: the flag silences the further contacts of a bouncing or sliding tool
      // until the next touch clears it.
      if (e.phase != "began" || t->collisionSoundPlayed) return;
      t->collisionSoundPlayed = true;
      playSound("shed_tool_single_fall", 3);
    });
  }
  items.push_back(std::move(owned));
  return tool;
}

// Used for the first fall and again after each missed drop, since onTouched takes the body away. A
// tool without body data still gets one fixture, with the walls' filter, so it lands on the ground
// and against walls but ignores the mouse.
void GardenShedScene::addToolBody(Tool& tool) {
  auto fixtures = GameObject::bodyFixtures(engine(), "physics.item", tool.name);
  if (fixtures.empty()) {
    engine().log().print("GardenShedScene: no body data for " + tool.name + "; a box of its size");
    fixtures.push_back({.filter = {1, 5}});
  }
  physics->addBody(tool.group, engine::BodyType::Dynamic, fixtures);
}

// Lifts the tool 20 above the finger so that it stays visible, and turns it to the slot's angle,
// undoing whatever tumbling the fall gave it.
void GardenShedScene::onTouched(Tool& tool, double x, double y) {
  playSound("snd_generic");
  tool.group->x = x;
  tool.group->y = y - 20;
  // The drag's starting point is moved along with the tool; with the old one the offset just
  // applied would not carry into the following moves.
  tool.itemObj->xStart = tool.group->x;
  tool.itemObj->yStart = tool.group->y;
  // Without this, gravity and contacts would keep moving the tool while the finger drags it.
  physics->removeBody(*tool.group);
  tool.group->toFront();
  Common::uiToFront(*this);
  tool.group->rotation = layout().slots[tool.index - 1].rotation;
  tool.collisionSoundPlayed = false;
}

// Keeps the dragged tool within the screen and below a strip of 60 at the top. Tool 20 is measured
// at 0.8 of its size, so it may go slightly over the edges. The upper bounds are never less than
// the lower ones, as std::clamp requires, even for a tool larger than the space.
void GardenShedScene::onMoved(Tool& tool) {
  const auto& g = game.load_helper().geometry;
  const double factor = tool.index == 20 ? 0.8 : 1;
  const double w = tool.image->width() / 2 * factor;
  const double h = (tool.image->height() / 2 + 4) * factor;
  tool.group->x = std::clamp(tool.group->x, g.left + w, std::max(g.left + w, g.right - w));
  tool.group->y = std::clamp(tool.group->y, g.top + 60 + h, std::max(g.top + 60 + h, g.bottom - h));
}

// A miss gives the body back and the tool drops from where it was let go. A hit snaps it to the
// slot centre; no body is added, so it hangs still from then on.
void GardenShedScene::onReleased(Tool& tool) {
  const auto& slot = layout().slots[tool.index - 1];
  if (!fitsSlot(slot, tool.group->x, tool.group->y)) {
    addToolBody(tool);
    return;
  }
  tool.group->x = slot.x;
  tool.group->y = slot.y;
  tool.silhouette->isVisible = false;
  // The item is released after this call returns; it stops answering from the next touch on.
  tool.itemObj->disableTouch();
  tool.placed = true;
  tool.shadow->isVisible = true;
  ++placeCount;
  // The cast keeps the fraction: the third tool gives 0.3, where whole-number division would give
  // 0 until the tenth.
  progress->set(static_cast<double>(placeCount) / kLooseTools);
  playSound("shed_snap");
  // gameOver only sets timers, so the steps below still run for the last tool, including the
  // closing of the cupboard.
  if (placeCount == kLooseTools) gameOver();
  itemsToFront();
  if (!tool.isCupboardItem) return;
  ++numCupboardItemsSolved;
  // Only tools dropped by the player are counted on both sides; those placed from the start were
  // left out in createRandomLevel.
  if (numCupboardItemsSolved != numCupboardItems) return;
  closeIt();
  // Covers the tools that hung there from the start as well as those just brought in.
  for (const auto& t : items)
    if (t->isCupboardItem) t->group->alpha = 0;
}

// Raises the mouse first, then the loose tools, then the interface, so the later ones cover the
// earlier. Placed tools are not raised and end up behind the loose ones.
void GardenShedScene::itemsToFront() {
  if (mouse) mouse->toFront();
  for (const auto& t : items)
    if (!t->placed) t->group->toFront();
  Common::uiToFront(*this);  // the bars and an open popup over the tools
}

// If the animation cannot be made, mouse stays null and the round goes on without it; the other
// methods that use it test for that.
void GardenShedScene::createMouse() {
  const auto& g = game.load_helper().geometry;
  mouse = game.load_helper().GraphicsHelper.newSpriteHelperAnimation("images.sprites_.mouse_.mouse_1_1",
                                                                     "images.sprites_.mouse_.mouse_1",
                                                                     "images/sprites_/mouse_/mouse_1_1.png");
  if (!mouse) return;
  view->insert(mouse);
  mouse->name = "mouse";
  mouse->play();
  mouse->x = g.left - mouse->width();
  mouse->y = 299;
  // Two things move the mouse: the tween in respawn carries x, while the body gives it gravity,
  // the floor and the jump. The damping slows any spin it picks up.
  if (auto body = physics->addBody(mouse, engine::BodyType::Dynamic,
                                   engine::FixtureDef{.density = 1, .friction = 0, .filter = kMouseFilter}))
    body.setAngularDamping(10);
  mouse->addTapListener([this](const engine::TapEvent&) {
    jump();
    return true;
  });
  respawn();
}

// Sends the mouse 1000 across in 5 seconds after a wait of 2 or 3, then calls itself again. The
// side is read from where the mouse stands: left of the centre it runs right, otherwise left. From
// x -50 it would end at 950 and next run back.
void GardenShedScene::respawn() {
  if (!mouse) return;
  const int direction = mouse->x > game.load_helper().geometry.centerX ? -1 : 1;
  // Mirrors the picture for a run to the right and shows it as drawn for a run to the left.
  mouse->xScale = -direction;
  engine().tweens().to(
      mouse, {.x = mouse->x + 1000 * direction},
      {.time = 5000, .delay = randomInt(engine(), 2, 3) * 1000.0, .tag = tag(), .onComplete = [this] {
         respawn();
       }});
}

// Sets the speed outright instead of adding to it, so a tap in mid-air launches the mouse again at
// 500 upwards. The run across goes on, as the tween drives it.
void GardenShedScene::jump() {
  if (auto body = mouse ? physics->body(*mouse) : engine::Body{}) body.setLinearVelocity(0, -500);
}

void GardenShedScene::createSpider() {
  spider = game.load_helper().GraphicsHelper.newSpriteHelperAnimation(
      "images.sprites_.spider_.spider_UntitledSheet", "images.sprites_.spider_.spider_walk",
      "images/sprites_/spider_/spider_UntitledSheet.png");
  if (!spider) return;
  view->insert(spider);
  spider->name = "spider";
  spider->play();
  spider->x = layout().spiderStart.x;
  spider->y = layout().spiderStart.y;
  spider->addTapListener([this](const engine::TapEvent&) {
    home();
    return true;
  });
}

namespace {
// Angle in degrees from one point to the other, with y growing downwards, plus 135 to suit the way
// the spider is drawn. From 299, 251 to 315, 193 the direction is about -74.6, which gives a
// rotation of about 60.4.
double headingTo(const engine::DisplayObject& from, engine::Point to) {
  return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi + 135;
}
}  // namespace

void GardenShedScene::home() {
  if (!spider) return;
  // A tap can come while an earlier trip or its wait is still running; two tweens on the same
  // position would pull against each other.
  engine().tweens().cancel(spider.get());
  const auto to = layout().spiderHome;
  spider->rotation = headingTo(*spider, to);
  engine().tweens().to(spider, {.x = to.x, .y = to.y},
                       {.time = 1000, .tag = tag(), .onComplete = [this] { enter(); }});
}

// Turns the spider towards its starting point at once, but lets it wait 5 to 8 seconds before it
// walks back.
void GardenShedScene::enter() {
  if (!spider) return;
  const auto to = layout().spiderStart;
  spider->rotation = headingTo(*spider, to);
  engine().tweens().to(spider, {.x = to.x, .y = to.y},
                       {.time = 1000, .delay = randomInt(engine(), 5, 8) * 1000.0, .tag = tag()});
}

// The star effect is loaded before the scene appears. The back button is accepted only from the
// later phase on, so a press during the transition in does nothing.
void GardenShedScene::show(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) {
    Common::loadStarEffect(game);
    return;
  }
  game.utils.logScreen(engine().scenes().getSceneName("current"));
  backReady = true;
}

// The squeak is a loop, and the frame listener does nothing once another scene is current, so
// channel 2 has to be stopped here.
void GardenShedScene::hide(const engine::SceneEvent& event) {
  if (event.phase != engine::ScenePhase::Will) return;
  releaseRes();
  if (physics) physics->pause();
  engine().audio().stop(2);
  Common::cleanUpStarEffect(game);
}

// Works through two timers: the bar is reset after 800 ms and the finished popup opens after 1000
// ms, which leaves the last snap and the closing doors time to be seen.
void GardenShedScene::gameOver() {
  timer(800, [this] { progress->init(0.001); });
  cutSceneTimer = timer(1000, [this] {
    // The home button still works during that second, so an exit popup may be open; it is
    // destroyed before its pointer is replaced.
    if (homeButton) homeButton->isVisible = false;
    if (popup) popup->destroy();
    const auto& g = game.load_helper().geometry;
    popup = shell::new_popup(game, {.type = "finished",
                                    .callback =
                                        [this](bool) {
                                          if (popup) popup->destroy();
                                          popup.reset();
                                          if (physics) physics->pause();
                                          backReady = false;
                                          engine().scenes().gotoScene("scripts.TakeAnOrderScene",
                                                                      {.effect = "crossFade", .time = 250});
                                        },
                                    .scene = this,
                                    .x = g.centerX,
                                    .y = g.centerY,
                                    .group = view.get()});
  });
}

// Clears the button's clicked mark so that it can be pressed again if the player decides to stay,
// then takes the same path as the back key.
bool GardenShedScene::buttonListener(const ButtonEvent& event) {
  if (event.action != "home") return true;
  if (homeButton) homeButton->clicked = false;
  onBackPressed();
  return true;
}

// An open popup gets the press first, whichever popup it is. With none open, a hidden home button
// means that leaving is not offered at the moment, and the press is ignored.
void GardenShedScene::onBackPressed() {
  if (!backReady) return;
  if (popup) {
    popup->onBackButtonPressed();
    return;
  }
  if (!homeButton || !homeButton->isVisible) return;
  const auto& g = game.load_helper().geometry;
  popup = shell::new_popup(game, {.type = "exit",
                                  .callback =
                                      [this](bool confirmed) {
                                        if (popup) popup->destroy();
                                        popup.reset();
                                        if (!confirmed) return;
                                        // Blocks further back presses during the 250 ms
                                        // cross-fade, which could otherwise open a second popup or
                                        // start another scene change.
                                        backReady = false;
                                        engine().audio().stop(2);
                                        engine().scenes().gotoScene("scripts.TakeAnOrderScene",
                                                                    {.effect = "crossFade", .time = 250});
                                      },
                                  .item_name = item,
                                  .x = g.centerX,
                                  .y = g.centerY,
                                  .group = view.get()});
}

}  // namespace scripts::other
