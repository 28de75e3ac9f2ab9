/*
 * Grows a flower in each pot as the player waters it. prepare builds the plants, then the can,
 * then one zone per pot that tests for the can's target. From there the zones drive the step:
 * pouring starts in putSeeds, stops in failedPutSeeds, and each finished watering reaches update,
 * which counts it for the plant and for the scene. The pot being built is handed to createTree
 * through the scene's flowerRandom and building_, so both must be set before a plant is created.
 * The ninth watering completes the can's task, and cleanUp takes the can and zones away but leaves
 * the grown plants in the scene.
 */
#include "game/scripts/flower-shop/WaterFlowerView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"

namespace scripts::flower_shop {

namespace {

constexpr const char* kFolder = "images/scene_4_1/";
constexpr const char* kEmitter = "WaterCan";
constexpr double kZoneY = 182, kZoneWidth = 80, kZoneHeight = 100;

// The order of the numbers matters: a slot's image counts places in this list, not file numbers.
// For daisy's grey left list {5, 7}, place 2 is flower_6_leaves_7.
std::vector<std::string> leaves(const std::string& prefix, std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back(prefix + "_leaves_" + std::to_string(n));
  return out;
}

// The three tulips share the first phase, the leaves and the slots; they differ in the pictures of
// phases 2 and 3.
FlowerSpec tulip(const std::string& bud, const std::string& bloom) {
  return {{"flower_234_0", bud, bloom},
          leaves("flower_234", {1, 2}),
          leaves("flower_234", {3}),
          leaves("flower_234", {4, 5}),
          leaves("flower_234", {6}),
          {{.left = true, .x = -11, .y = -50, .rotation = -15, .image = 1},
           {.left = true, .x = 25, .y = -54, .image = 2},
           {.left = false, .x = -7, .y = -28, .image = 1}}};
}

// The nth green and the nth grey name of a side belong together. A right rose slot that draws 2
// shows flower_5_leaves_2 and later flower_5_leaves_5. The table is built on the first call and
// then kept, so references into it stay valid.
const std::map<std::string, FlowerSpec>& specs() {
  // The lists are given by position, in the order green left, green right, grey left, grey right.
  // They have the same type, so a swapped pair would still compile.
  static const std::map<std::string, FlowerSpec> table = {
      {"rose",
       {{"flower_5_1", "flower_5_2", "flower_5_3"},
        leaves("flower_5", {3}),
        leaves("flower_5", {1, 2}),
        leaves("flower_5", {6}),
        leaves("flower_5", {4, 5}),
        {{.left = false, .x = 1, .y = -85},
         {.left = true, .x = -2, .y = -62},
         {.left = false, .x = 1, .y = -33}}}},
      {"violet",
       {{"flower_1_1", "flower_1_2", "flower_1_3"},
        leaves("flower_1", {2}),
        leaves("flower_1", {1}),
        leaves("flower_1", {4}),
        leaves("flower_1", {3}),
        {{.left = true, .x = -1, .y = -72},
         {.left = false, .x = 1, .y = -90},
         {.left = false, .x = 6, .y = -70.5, .rotation = 30},
         {.left = true, .x = -1, .y = -49, .rotation = 10},
         {.left = false, .x = 5.5, .y = -47.5, .scale = 0.6, .rotation = 30},
         {.left = true, .x = 3, .y = -25, .scale = 0.75},
         {.left = false, .x = 6.5, .y = -21, .scale = 0.75, .rotation = 10}}}},
      {"daisy",
       {{"flower_6_1", "flower_6_2", "flower_6_3"},
        leaves("flower_6", {1, 3}),
        leaves("flower_6", {2, 4}),
        leaves("flower_6", {5, 7}),
        leaves("flower_6", {6, 8}),
        {{.left = false, .x = -2, .y = -95, .image = 2},
         {.left = true, .x = 2, .y = -73, .image = 2},
         {.left = false, .x = -2, .y = -53, .image = 1},
         {.left = true, .x = 0, .y = -28, .image = 1}}}},
      {"orchid",
       {{"flower_7_1", "flower_7_2", "flower_7_3"},
        leaves("flower_7", {1}),
        leaves("flower_7", {3}),
        leaves("flower_7", {4}),
        leaves("flower_7", {5}),
        {{.left = false, .x = 0, .y = -25, .image = 1}, {.left = true, .x = 3.5, .y = -37.5, .image = 1}}}},
      {"tulips1", tulip("flower_2_1", "flower_2_2")},
      {"tulips2", tulip("flower_3_1", "flower_3_2")},
      {"tulips3", tulip("flower_4_1", "flower_4_2")},
  };
  return table;
}

std::string path(const std::string& name) { return kFolder + name + ".png"; }

}  // namespace

// An unknown key gets the orchid, so that entry must stay in the table or at() throws. Plain
// "tulips" is not a key either and has to go through specKey first.
const FlowerSpec& WaterFlowerView::spec(const std::string& key) {
  const auto& table = specs();
  const auto it = table.find(key);
  return it != table.end() ? it->second : table.at("orchid");
}

std::string WaterFlowerView::specKey(const std::string& item, int pot) {
  return item == "tulips" ? "tulips" + std::to_string(pot) : item;
}

// For seven slots the middle is (7 + 1) / 2 = 4, so index 3 is cleared; for four slots it is 2,
// index 1.
std::vector<bool> WaterFlowerView::greyRule(std::vector<bool> grey) {
  const std::size_t n = grey.size();
  if (n == 0) return grey;
  grey[0] = true;
  std::size_t middle = (n + 1) / 2;
  // With one or two slots the formula gives 1, which would undo the first leaf just set. Moving on
  // to 2 clears the second of two slots and, through the range check below, nothing when there is
  // a single slot.
  if (middle == 1) middle = 2;
  if (middle <= n) grey[middle - 1] = false;
  return grey;
}

// --- the plants -----------------------------------------------------------------------------------------

PlantPhase WaterFlowerView::createTree(int phase) {
  auto& shop = *shop_;
  // flowerRandom holds the pot number that prepare is working on, which picks the tulip record.
  const FlowerSpec& s = spec(specKey(shop.item, shop.flowerRandom));
  auto group = shop.engine().stage().newGroup(shop.view.get());
  group->name = "flower_phase_" + std::to_string(phase);
  auto picture =
      shop.game.load_helper().GraphicsHelper.newImage(path(s.phases[static_cast<std::size_t>(phase - 1)]));
  picture->name = "flower_" + std::to_string(phase);
  // The bottom edge sits on the group's origin, so the phases share one base and the negative y of
  // the slots lies above it.
  picture->anchorY = 1;
  group->insert(picture);
  // Just the bloom has leaves. They are stored in the plant that building_ points to, so a bloom
  // made while it is null stays bare.
  if (phase == 3 && building_) buildLeaves(*group, *building_, s);
  return {group, {}};
}

// Puts a green and a hidden grey leaf on the same spot for each slot, then marks through active
// which pairs are to turn grey.
void WaterFlowerView::buildLeaves(engine::Group& bloom, FlowerPlant& plant, const FlowerSpec& s) {
  auto& shop = *shop_;
  auto& graphics = shop.game.load_helper().GraphicsHelper;
  plant.leaves.clear();
  std::vector<bool> drawn;
  for (const LeafSlot& slot : s.slots) {
    const auto& greens = slot.left ? s.greenLeft : s.greenRight;
    const auto& greys = slot.left ? s.greyLeft : s.greyRight;
    // The shorter list sets the limit, so one number is valid in both. A side used by a slot needs
    // at least one picture of each colour, as clamp needs an upper limit of 1 or more.
    const int count = static_cast<int>(std::min(greens.size(), greys.size()));
    const int number = std::clamp(slot.image > 0 ? slot.image : shop.random(1, count), 1, count);
    auto place = [&](const std::string& name) {
      auto leaf = graphics.newImage(path(name));
      bloom.insert(leaf);
      // A left leaf is held at its right edge and a right leaf at its left edge, so each points
      // away from the stem.
      leaf->anchorX = slot.left ? 1 : 0;
      leaf->x = slot.x;
      leaf->y = slot.y;
      leaf->xScale = leaf->yScale = slot.scale;
      leaf->rotation = slot.rotation;
      return leaf;
    };
    FlowerLeaf leaf;
    leaf.green = place(greens[static_cast<std::size_t>(number - 1)]);
    leaf.green->name = "green_leaf";
    leaf.grey = place(greys[static_cast<std::size_t>(number - 1)]);
    leaf.grey->name = "grey_leaf";
    leaf.grey->isVisible = false;
    // True for draws 1 to 32, about a third of the leaves.
    drawn.push_back(shop.random(1, 100) < 33);
    plant.leaves.push_back(std::move(leaf));
  }
  // The rule has to wait until the loop is done, because the middle depends on the number of
  // slots.
  const auto grey = greyRule(drawn);
  for (std::size_t i = 0; i < plant.leaves.size(); ++i) plant.leaves[i].active = grey[i];
}

void WaterFlowerView::prepare(MiniGameScene& s) {
  shop_ = &static_cast<FlowerShopScene&>(s);
  auto& shop = *shop_;
  const auto& geo = shop.geometry();
  shop.trees.clear();
  for (int pot = 1; pot <= static_cast<int>(shop.pots.size()); ++pot) {
    shop.flowerRandom = pot;
    FlowerPlant plant;
    // createTree fills this local plant during the call below. The pointer is cleared before the
    // plant is moved into the scene's list, so it never points at the moved-from object.
    building_ = &plant;
    plant.plant =
        LivePlant::createLivePlant(shop, shop.item, shop.pots[static_cast<std::size_t>(pot - 1)].image->x,
                                   kPlantY, false, 1, 3, [this](int phase) { return createTree(phase); });
    building_ = nullptr;
    plant.plant->setPlantedPhase(0);
    shop.trees.push_back(std::move(plant));
  }
  // Half the time one plant has its first grey leaf spared; the others keep theirs.
  if (!shop.trees.empty() && shop.random(1, 2) == 1) {
    // The front leaf is the one greyRule always marks. A spared rose can therefore end up with no
    // grey leaf, if its third slot was not drawn either.
    auto& spared =
        shop.trees[static_cast<std::size_t>(shop.random(1, static_cast<int>(shop.trees.size())) - 1)];
    if (!spared.leaves.empty()) spared.leaves.front().active = false;
  }

  waterCan = PouringTool::make(shop, {.image = path("water_can"),
                                      .homeX = geo.right - 80,
                                      .homeY = geo.centerY + 20,
                                      .anchorX = 87.0 / 97.0,
                                      .anchorY = 31.0 / 75.0,
                                      .offsetX = 0,
                                      .offsetY = -30,
                                      .dropDx = -80,
                                      .dropDy = 80,
                                      .tag = "water-can",
                                      .emitter = kEmitter,
                                      .particleType = "Water135",
                                      .spoutDx = -48,
                                      .spoutDy = 59,
                                      .fallMsPerPx = 3.24});
  waterCan->image->name = "water_can";
  waterCan->installDrag(shop);
  waterCan->tool->onReleased = [this](double x, double y) { onReleased(x, y); };
  waterCan->watchZones(
      shop.currentIndex, [this](TrunelLib::kids_kit::PositionDetector& zone) { failedPutSeeds(zone); },
      [this](TrunelLib::kids_kit::PositionDetector& zone) { putSeeds(zone); });
  for (int pot = 1; pot <= static_cast<int>(shop.pots.size()); ++pot) {
    // The can must exist by now, since the zone tests for its target.
    auto zone = TrunelLib::kids_kit::PositionDetector::create(
        shop.engine(), *shop.view, shop.pots[static_cast<std::size_t>(pot - 1)].image->x, kZoneY, kZoneWidth,
        kZoneHeight, waterCan->target(), &shop, kWateringMs, kPerPot);
    zone->index = pot;
    zone->name = "pot";
    shop.positionDetectors.push_back(std::move(zone));
  }
  shop.putSeeds = 0;
  // Zones are numbered from 1, so 0 matches none of them.
  shop.currentIndex = 0;
}

// --- the can --------------------------------------------------------------------------------------------

void WaterFlowerView::putSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  if (!waterCan) return;
  // The slide-in too: a can poured with stays where it is held.
  shop_->engine().tweens().cancel(waterCan->spec.tag);
  waterCan->startPour(*shop_, zone, -60, kPourStartMs, "vege_watering_loop");
}

// A report from a pot that is no longer current is ignored. If the can has already reached pot 2,
// pot 1's late report must not stop the new pour.
void WaterFlowerView::failedPutSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  if (!waterCan || zone.index != shop_->currentIndex) return;
  stopPour();
}

// Expects a can; failedPutSeeds and update check for one before they call it.
void WaterFlowerView::stopPour() {
  waterCan->stopPour(*shop_);
  waterCan->pd = nullptr;
}

void WaterFlowerView::onReleased(double x, double y) { waterCan->releaseCan(*shop_, *this, x, y); }

void WaterFlowerView::update(TrunelLib::kids_kit::PositionDetector& zone) {
  auto& shop = *shop_;
  auto& engine = shop.engine();
  // An index of 0 wraps round to a huge value here and is turned away by the range check below.
  const auto pot = static_cast<std::size_t>(zone.index - 1);
  if (pot >= shop.pots.size() || pot >= shop.trees.size() || !waterCan) return;
  auto& plant = shop.trees[pot];
  ++shop.putSeeds;
  const int times = ++plant.waterCount;
  // The hole shrinks to 0.51 after the first watering and 0.01 after the second. The third would
  // give -0.49, so the lower limit holds it at 0.01.
  const double scale = std::max(0.01, 1 - 0.5 * times + 0.01);
  engine.tweens().to(shop.pots[pot].hole, {.xScale = scale, .yScale = scale}, {.time = 1000, .tag = kTag});
  if (times == kPerPot) {
    auto* z = &zone;
    bagTimer = shop.timerOn(waterCan->image, kCloseMs, [this, z] {
      z->cleanUp();
      // The player may have moved on to another pot during the delay, and that pour must go on.
      if (shop_->currentIndex == z->index) stopPour();
    });
  }
  // A draw of 4 passes 400 and 900 to grow, so the timing can differ from one watering to the
  // next.
  const double d = 100.0 * shop.random(1, 10);
  plant.plant->grow(1000, d, d + 500);
  shop.playSound("vege_grow");
  // The seeds fade at the first watering; after that their alpha is below 1 and the tween is not
  // started again.
  if (const auto& seeds = shop.pots[pot].plant1; seeds && seeds->alpha >= 1)
    engine.tweens().to(seeds, {.alpha = 0.01}, {.time = 1000, .tag = kTag});
  if (shop.progress) shop.progress->set(static_cast<double>(shop.putSeeds) / kWaterings);
  // kWaterings has to equal the number of pots times kPerPot, or the step would not end with the
  // last pot. The pour is stopped here at once, without waiting for the timer set above.
  if (shop.putSeeds == kWaterings) {
    stopPour();
    waterCan->taskComplete();
  }
}

// Does nothing if prepare never ran.
void WaterFlowerView::cleanUp() {
  if (!shop_) return;
  auto& engine = shop_->engine();
  engine.tweens().cancel(std::string(kTag));
  if (waterCan) waterCan->remove(engine);
  waterCan.reset();
  shop_->cleanUpPositionDetectors();
  shop_->game.particles().stopEmitter(kEmitter);
  engine.timers().cancel(bagTimer);
  // Both counters live in the scene and outlast this view, so they are put back to zero here.
  shop_->putSeeds = 0;
  shop_->currentIndex = 0;
}

}  // namespace scripts::flower_shop
