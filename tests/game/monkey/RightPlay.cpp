/*
 * Picks and performs one sensible move per play() call for an automated run of the game. play()
 * looks at the current scene, the overlay and the named boxes on screen; overlays and popups go
 * first, and only with none open does the scene itself get a move. The mini-game branches wait for
 * the tool, read the scene's step name, check that the objects the step needs exist, then let that
 * game's player do the gestures. Random choices go through pick_. The returned phrase tells what
 * was done, and an empty one from play() means no move was found.
 */
#include "RightPlay.h"

#include <algorithm>
#include <sstream>

#include "game/scripts/TakeAnOrderScene.h"
#include "game/scripts/UseNowScene.h"
#include "game/scripts/other/GardenShedScene.h"

namespace monkey {

namespace {

using scripts::TakeAnOrderScene;
using scripts::flower_shop::FlowerShopScene;
using scripts::green_house::NewIrrigationScene;
using scripts::green_house::PlantScene02;
using scripts::orchard::OrchardScene;
using scripts::orchard::SortingScene;
using scripts::vegetable::VegetableScene;

// A step's tool has slid in (a step asked for starts a second later and slides in over another).
constexpr double kToolInMs = 2100;

// Tests the pointer first, so a null object counts as not showing. It looks at the object's own
// isVisible, not at its parents.
bool showing(const std::shared_ptr<engine::DisplayObject>& object) {
  return object && !object->removed() && object->isVisible;
}

}  // namespace

// The players are all built on the same run, so they act on one engine and one clock. run is kept
// by reference and must outlive this object.
RightPlay::RightPlay(testing_support::EngineHarness& run, std::function<int(int, int)> pick)
    : run_(run),
      pick_(std::move(pick)),
      garden_(run),
      flowers_(run),
      greenhouse_(run),
      orchard_(run),
      sorter_(run) {}

// Taps the middle of the box as it lay when the dump was taken, so the box must come from a dump
// with no waiting since.
std::string RightPlay::tapBox(const Box& box) {
  run_.tap(box.x(), box.y());
  run_.wait(300);
  return "tap " + box.name;
}

// The records of the orchard and sorting players are emptied first, so after a call they hold at
// most that one move. The order of the checks matters: an open overlay without a known move
// returns an empty phrase before the scene beneath is considered.
std::string RightPlay::play(const std::map<std::string, int>& played) {
  orchard_.recorded.clear();
  sorter_.recorded.clear();
  auto& scenes = run_.engine().scenes();
  const std::string scene = scenes.getSceneName("current");
  const std::string overlay = scenes.getSceneName("overlay");
  const auto boxes = targets(run_.driver().dump()["root"]);
  if (overlay == scripts::UseNowScene::kName) {
    if (const auto* confirm = shown(boxes, "confirm")) return "buy: " + tapBox(*confirm);
  }
  // The puzzle lies over the greenhouse as an overlay, so it is solved here when a call finds it
  // already open; greenhouse() handles the one its own valve tap opens.
  if (overlay == NewIrrigationScene::kName) {
    greenhouse_.solvePuzzle();
    run_.wait(1100);
    return "solve the pipe puzzle";
  }
  if (auto what = popup(boxes); !what.empty()) return what;
  if (!overlay.empty()) return "";
  if (scene == TakeAnOrderScene::kName) return order(played, boxes);
  if (scene == scripts::other::GardenShedScene::kName) return putAway(boxes);
  if (scene == VegetableScene::kName) return garden();
  if (scene == FlowerShopScene::kName) return flowers();
  if (scene == PlantScene02::kName) return greenhouse();
  if (scene == OrchardScene::kName) return orchard();
  if (scene == SortingScene::kName) return sorting();
  return "";
}

// The finished popup's Done once its coin has landed; the exit popup's cancel, to stay and play. A popup
// covers the screen, so it is looked for in the whole tree.
std::string RightPlay::popup(const std::vector<Box>& boxes) {
  const auto root = run_.driver().dump()["root"];
  if (!testing_support::shown_nodes(root, "name", "popup_finished").empty()) {
    run_.wait(2000);
    // The boxes passed in are two seconds old by now, so the button is looked up in a fresh dump.
    // If it is not there, the wait alone counts as the move.
    const auto now = targets(run_.driver().dump()["root"]);
    const auto* done = shown(now, "done");
    return done ? "the finished popup's " + tapBox(*done) : "the finished popup";
  }
  if (!testing_support::shown_nodes(root, "name", "popup_exit").empty()) {
    const auto* cancel = shown(boxes, "button_exit");
    return cancel ? "the exit popup's " + tapBox(*cancel) : "the exit popup";
  }
  return "";
}

// The bubble of the order that leads where the child has played least.
std::string RightPlay::order(const std::map<std::string, int>& played, const std::vector<Box>& boxes) {
  auto* hub = dynamic_cast<TakeAnOrderScene*>(run_.engine().scenes().current());
  if (!hub || !hub->scrollView) return "";
  const Box* best = nullptr;
  int fewest = 0;
  for (const auto& box : boxes) {
    // rfind from position 0 matches only at the start, so this is a prefix test.
    if (box.name.rfind("bubble_", 0) != 0) continue;
    const auto bubble = hub->scrollView->content().find(box.name);
    if (!bubble) continue;
    const auto route = scripts::route_order(bubble->data().value("action", ""));
    if (!route) continue;
    // A scene with no entry counts as played 0 times. The strict comparison below keeps the first
    // of equals: with counts 3, 1, 1 the second bubble is taken.
    const auto it = played.find(route->scene);
    const int count = it == played.end() ? 0 : it->second;
    if (!best || count < fewest) best = &box, fewest = count;
  }
  if (!best) return "";
  const auto name = best->name;
  run_.tap(best->x(), best->y());
  run_.wait(900);
  return "take the order of " + name;
}

// A loose tool of the shed dragged onto its silhouette.
std::string RightPlay::putAway(const std::vector<Box>& boxes) {
  std::vector<std::pair<Box, Box>> moves;
  // Pairs each tool with the silhouette of the same ending: the prefix has five characters, so
  // tool_x goes with silhouette_x. A tool whose silhouette is not among the boxes gives no move.
  for (const auto& tool : boxes)
    if (tool.name.rfind("tool_", 0) == 0)
      for (const auto& slot : boxes)
        if (slot.name == "silhouette_" + tool.name.substr(5)) moves.emplace_back(tool, slot);
  // Must come before the pick, whose range would otherwise run from 0 to -1.
  if (moves.empty()) return "nothing to put away";
  const auto& [tool, slot] = moves[static_cast<std::size_t>(pick_(0, static_cast<int>(moves.size()) - 1))];
  run_.driver().drag(tool.x(), tool.y(), slot.x(), slot.y() + 20, pick_(100, 400));  // tools ride 20 above
  std::ostringstream out;
  out << "put away from " << tool.x() << " " << tool.y() << " to " << slot.x() << " " << slot.y() + 20;
  return out.str();
}

// The crops not yet picked; once all are, the scarecrow dressed (the garden ends with both).
void RightPlay::harvest(scripts::vegetable::VegetableScene& g) {
  // Stays true only if no uncollected crop was found. A call that picks crops therefore ends
  // without touching the scarecrow, which waits for a later call. The loop also stops once the
  // current scene is no longer g.
  bool picked = true;
  for (std::size_t i = 0; i < g.trees.size() && run_.engine().scenes().current() == &g; ++i)
    if (!g.trees[i]->collected) {
      garden_.harvest(static_cast<int>(i));
      run_.wait(300);
      picked = false;
    }
  if (!picked || !g.scarecrow || g.scarecrow->done) return;
  if (!g.overlayOpen()) garden_.openScarecrow();
  // The scarecrow did not open its overlay, so there is nothing to dress yet.
  if (!g.overlayOpen()) return;
  // One time in three a row is tapped for the coin shop instead of dressing with a free piece.
  if (pick_(0, 2) == 0) {
    tapCell(g.scarecrowView());
    return;
  }
  garden_.dressWith(1);
  if (showing(g.doneButton)) garden_.pressDone();
}

// A tap on one of the rows below the free first: a locked one opens the coin shop, where the next right
// move buys it.
std::string RightPlay::tapCell(const scripts::DecorationMenu& menu) {
  const int row = pick_(2, 6);
  const auto c = scripts_test::show_decoration_cell(run_, menu, row);
  run_.tap(c.x, c.y);
  run_.wait(600);
  return "tap row " + std::to_string(row);
}

std::string RightPlay::garden() {
  run_.wait(kToolInMs);
  auto& g = garden_.g();
  // A copy, because the player's gestures may move the scene on to its next step while the phrase
  // should name the one played.
  const std::string step = g.step;
  // Sowing and watering both need the five pots and no more than five trees. When a step's objects
  // are not all there, the chain falls through to "nothing to do" instead of calling the player.
  const bool holes = g.pots.size() == 5 && g.trees.size() <= 5;
  if (step == "rake" && g.rake().rake &&
      g.positionDetectors.size() == static_cast<std::size_t>(scripts::vegetable::RakeView::kTufts))
    garden_.rakeAll();
  else if (step == "put-seeds" && g.putSeeds().bag && holes)
    garden_.sowAll();
  else if (step == "water-plants" && g.waterPlants().can && g.pump && holes)
    garden_.waterAll();
  else if (step == "pick-vege" && g.trees.size() == 5)
    harvest(g);
  else
    return "the garden's " + step + ": nothing to do";
  return "the garden's " + step;
}

std::string RightPlay::flowers() {
  run_.wait(kToolInMs);
  auto& s = flowers_.s();
  const std::string step = s.step;
  // A Next button on show goes before the step, whatever the step is.
  if (showing(s.nextButton)) {
    flowers_.tapObject(*s.nextButton);
    run_.wait(4500);  // the menu's showcase roll
    return "the flower shop's Next";
  }
  if (step == "put-seeds" && s.putSeedsView().bag)
    flowers_.sowAll();
  else if (step == "water-flower" && s.waterFlowerView().waterCan)
    flowers_.waterAll();
  else if (step == "cut-grey" && s.scissor && s.cutGreyView().cuttingPoint)
    flowers_.cutAll();
  else if (step == "caterpillar")
    flowers_.tapCaterpillars();
  else if (step == "pick-flower" && s.trees.size() == 3)
    flowers_.pickAll();
  else if (step == "flower-bouquet") {
    if (pick_(0, 2) == 0) return "the flower shop's bouquet: " + tapCell(s.bouquetView());
    flowers_.decorate(1);
    if (showing(s.doneButton)) flowers_.pressDone();
  } else
    return "the flower shop's " + step + ": nothing to do";
  return "the flower shop's " + step;
}

std::string RightPlay::greenhouse() {
  run_.wait(kToolInMs);
  auto& g = greenhouse_.g();
  const std::string step = g.step;
  // The snail step has two halves: until harvestReady the snails are tapped, afterwards crops 0 to
  // 4 one by one, which is why exactly five planted trees are required.
  const bool planted = g.plantedTrees.size() == 5;
  if ((step == PlantScene02::kPlant || step == PlantScene02::kWoodStick) && g.cuteTree)
    greenhouse_.plantAll();
  else if (step == PlantScene02::kFertilizer && g.fertView().bag)
    greenhouse_.fertiliseAll();
  else if (step == PlantScene02::kFillHoles && g.shovel && g.shovel->soil)
    greenhouse_.fillAll();
  else if (step == PlantScene02::kWater && g.valve) {
    greenhouse_.tapValve();
    run_.wait(300);
    // The first tap on the valve may bring up the pipe puzzle instead of water. Once it is solved
    // and has had time to close, the valve is tapped again.
    if (greenhouse_.puzzle()) {
      greenhouse_.solvePuzzle();
      run_.wait(1100);
      greenhouse_.tapValve();
    }
    run_.wait(13200);  // the jets' run
  } else if (step == PlantScene02::kSnail && !g.harvestReady)
    greenhouse_.tapSnails();
  else if (step == PlantScene02::kSnail && planted)
    for (int i = 0; i < 5; ++i) greenhouse_.tapCrop(i), run_.wait(600);
  else
    return "the greenhouse's " + step + ": nothing to do";
  return "the greenhouse's " + step;
}

std::string RightPlay::orchard() {
  run_.wait(kToolInMs);
  auto& o = orchard_.o();
  const std::string step = o.step;
  if (showing(o.nextButton)) {
    orchard_.pressNext();
    run_.wait(1000);
    return "the orchard's Next";
  }
  // Digging and filling use the same shovel and load, so both have the same guard.
  if (step == "dig-hole" && o.shovel && o.shovelLoad.image)
    orchard_.dig();
  else if (step == "plant-tree" && o.sapling)
    orchard_.plant();
  else if (step == "fill-hole" && o.shovel && o.shovelLoad.image)
    orchard_.fill();
  else if (step == "watering" && showing(o.blackCloud))
    orchard_.tapCloud();
  else if (step == "spray" && o.spray.sprite && o.spray.nozzleMist)
    orchard_.sprayAll();
  else if (step == "cut-grass" && o.mower.group && o.mower.blade)
    orchard_.mowAll();
  else if (step == "hit-mole")
    orchard_.hitMoles();
  else
    return "the orchard's " + step + ": nothing to do";
  return "the orchard's " + step;
}

std::string RightPlay::sorting() {
  // Read before sorting, so the phrase gives the starting score. Each call aims five points higher
  // but not past 20: from 3 the goal is 8, from 17 it is 20.
  const int score = sorter_.s().score;
  sorter_.sortUntil(std::min(score + 5, 20), 20000);
  return "sort fruit from " + std::to_string(score) + " points";
}

}  // namespace monkey
