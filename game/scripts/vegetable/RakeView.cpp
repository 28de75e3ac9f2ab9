/*
 * Lays out the bed and lets the player rake it clear. prepare() places the holes, the back basket,
 * the rake with its tufts, and the pump. Each tuft has a detector zone that the rake's teeth set
 * off; update() removes the tuft and counts it, and the release after the last one sends the rake
 * away. The pump functions and createPositionDetectors() work on the same garden and are driven
 * from outside this class.
 */
#include "game/scripts/vegetable/RakeView.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/vegetable/VegetableScene.h"

namespace scripts::vegetable {

namespace {
constexpr double kHomeX = 427, kHomeY = 262;
constexpr double kPumpX = 445, kPumpY = 310;
}  // namespace

// Positions are the feet of the tufts. Each band lies lower on the screen than the one before, so
// tufts created later are drawn in front of those behind.
const std::array<RakeView::Tuft, RakeView::kTufts>& RakeView::tufts() {
  static const std::array<Tuft, kTufts> table = {{
      {80, 240},  {116, 232}, {214, 230}, {313, 233},                                      // the first band
      {53, 265},  {74, 267},  {110, 252}, {150, 260}, {185, 249}, {222, 266}, {258, 251},  // the second
      {297, 262}, {336, 255}, {365, 263},                                                  //
      {24, 305},  {62, 298},  {104, 308}, {146, 300}, {184, 306}, {222, 297}, {262, 303},  // the third
      {300, 309}, {357, 307},                                                              //
      {115, 318},                                                                          // the last
  }};
  return table;
}

// These are the lower edges of the holes, used for the pictures and again for the zones in
// createPositionDetectors().
const std::array<engine::Point, 5>& RakeView::holes() {
  static const std::array<engine::Point, 5> table = {
      {{169, 230}, {277, 230}, {108, 301}, {223, 301}, {334, 301}}};
  return table;
}

VegetableScene& RakeView::garden() const { return *garden_; }

void RakeView::prepare(MiniGameScene& s) {
  garden_ = &static_cast<VegetableScene&>(s);
  auto& g = garden();
  auto& stage = g.engine().stage();
  g.pots.clear();
  for (const auto& p : holes()) {
    auto hole = stage.newImage(g.view.get(), "images/scene_3_1/hole.png");
    hole->name = "hole";
    hole->anchorY = 1;
    hole->x = p.x;
    hole->y = p.y;
    hole->xScale = hole->yScale = 0.85;
    hole->data()["originScale"] = 0.85;
    // The hole starts without a plant; sowing fills that place.
    g.pots.push_back({hole, nullptr});
  }
  g.basketRef = stage.newImage(g.view.get(), "images/scene_2_1/basket_b.png");
  g.basketRef->name = "basket_back";
  g.basketRef->x = 385;
  g.basketRef->y = 202;
  prepareCutGrass();
  g.progressValue = 0;
  g.pump = createPump();
  // The rake was created before the tufts and the pump, so it has to be raised above them.
  rake->toFront();
}

void RakeView::prepareCutGrass() {
  auto& g = garden();
  auto& stage = g.engine().stage();
  const auto& geo = g.geometry();
  taskOk = false;
  rake = stage.newGroup(g.view.get());
  rake->name = "rake";
  auto picture = stage.newImage(rake.get(), "images/scene_2_1/rakes.png");
  // Anchors are fractions of the picture's size, so this point of the picture lies on the group's
  // origin.
  picture->anchorX = 94.0 / 107.0;
  picture->anchorY = 0.125;
  // The zones look for this small square at the teeth, not for the whole rake. As a child of the
  // rake it moves with it, and its alpha makes it practically invisible.
  square = stage.newRect(rake.get(), -36, 57, 14, 14);
  square->name = "rake_teeth";
  square->setFillColor(1, 0, 0);
  square->alpha = 0.01;
  rake->x = kHomeX;
  rake->y = kHomeY;
  tool = FOCommon::createTool(g, rake, 0.5, 0.5);
  tool->target = std::make_shared<TrunelLib::kids_kit::DetectorTarget>(square);
  tool->wateringActive() = true;
  tool->offsetX = -40;
  tool->offsetY = 0;
  tool->returnX = kHomeX;
  tool->returnY = kHomeY;
  tool->hint = FOCommon::attachHint(g.engine(), rake);
  tool->hint->setHintActive(true);
  // The rake slides in from one width beyond the right edge to its home position.
  tool->enterTransition = g.engine().tweens().from(rake, {.x = geo.right + rake->width()},
                                                   {.time = 1000, .easing = engine::easing::outQuad});
  tool->onTouched = [this](double x, double y) {
    tool->superOnTouched(x, y);
    tool->hint->setHintActive(false);
    rake->toFront();
    GHCommon::uiToFront(garden());
    tool->wateringActive() = true;
  };
  tool->onReleased = [this](double x, double y) { onReleased(x, y); };

  g.positionDetectors.clear();
  for (const auto& t : tufts()) {
    // The shift varies the bed: a tuft listed at 80 lands between 70 and 90. The zone below takes
    // the same shifted x, so it still covers its tuft.
    const double x = t.x + g.random(-10, 10);
    auto tuft = stage.newImage(g.view.get(),
                               "images/scene_2_1/grass_particle_0" + std::to_string(g.random(1, 4)) + ".png");
    tuft->name = "tuft";
    tuft->anchorY = 1;
    tuft->x = x;
    tuft->y = t.y;
    g.engine().tweens().from(tuft, {.xScale = 0.01, .yScale = 0.01}, {.time = 1000, .tag = g.tag()});
    auto zone = TrunelLib::kids_kit::PositionDetector::create(g.engine(), *g.view, x, t.y, tuft->width(),
                                                              tuft->height(), tool->target, &g, 33, 1);
    zone->dotCollisionCheck = false;
    // Zone numbers start at 1 and follow the order of tuftImages_, so zone 3 belongs to
    // tuftImages_[2]. This relies on both lists being empty when the loop starts.
    zone->index = static_cast<int>(g.positionDetectors.size()) + 1;
    zone->name = "tuft";
    zone->data = {{"tuft", zone->index}};
    tuftImages_.push_back(tuft);
    g.positionDetectors.push_back(std::move(zone));
  }
}

void RakeView::update(TrunelLib::kids_kit::PositionDetector& detector) {
  auto& g = garden();
  g.playSound("vege_rake", 2);
  // An index of 0 would turn into a huge unsigned number and fail the range check below.
  const auto index = static_cast<std::size_t>(detector.index - 1);
  if (index < tuftImages_.size())
    g.engine().tweens().to(tuftImages_[index], {.alpha = 0}, {.time = 500, .tag = g.tag()});
  // The zone is retired at once, so that its tuft is not counted again while the picture fades.
  detector.cleanUp();
  Common::createParticleEffects(g, "CutGrass_Rake", detector.x, detector.y, 1000);
  ++g.progressValue;
  if (g.progress) g.progress->set(static_cast<double>(g.progressValue) / kTufts);
  // taskOk is set before releaseIfLetGo(), because onReleased() reads it to choose between sending
  // the rake away and returning it home.
  if (g.progressValue == kTufts && !taskOk) {
    tool->hint->hint();
    taskOk = true;
    tool->releaseIfLetGo();
  }
}

void RakeView::onReleased(double x, double y) {
  auto& g = garden();
  tool->wateringActive() = false;
  g.engine().audio().stop(3);
  g.engine().audio().stop(2);
  // With the bed clear the rake leaves for good, so the normal release and the renewed hint below
  // are skipped.
  if (taskOk) {
    g.lockScarecrow();
    g.toolLeaves(*tool, *this);
    return;
  }
  tool->superOnReleased(x, y);
  tool->hint->setHintActive(true);
}

void RakeView::gameOver() {
  garden().lockScarecrow();
  StepView::gameOver();
}

void RakeView::cleanUp() {
  if (!garden_) return;
  garden().engine().tweens().cancel(std::string(kTag));
  garden().cleanUpPositionDetectors();
  // The pictures must go with their zones, or the next visit's zone numbers would point at old
  // tufts.
  tuftImages_.clear();
}

// --- the pump ---------------------------------------------------------------------------------------

std::shared_ptr<Pump> RakeView::createPump() {
  auto& g = garden();
  auto& stage = g.engine().stage();
  auto pump = std::make_shared<Pump>();
  pump->name = "pump";
  g.view->insert(pump);
  pump->x = kPumpX;
  pump->y = kPumpY;
  // Twenty loops of 400 ms last 8000 ms, longer than the 6000 ms that play() waits, so the water
  // does not run dry before the handle returns.
  engine::SpriteSequence water{.name = "water", .frames = {1, 2}, .time = 400, .loopCount = 20};
  pump->water = g.game.load_helper().GraphicsHelper.newAnimation("images.sprites_.pump",
                                                                 "images/sprites_/pump.png", {water});
  // The animation may be absent, so each use of the water checks for it. It is inserted first and
  // therefore lies behind the body and handle.
  if (pump->water) {
    pump->insert(pump->water);
    pump->water->x = -33;
    pump->water->y = -40;
  }
  pump->body = stage.newImage(pump.get(), "images/scene_2_1/pump_1.png");
  // The pump's origin is at the foot of its body, so the other parts have negative y.
  pump->body->anchorY = 1;
  pump->handle = stage.newImage(pump.get(), "images/scene_2_1/pump_2.png");
  // The anchor is the point the handle turns about when play() rotates it.
  pump->handle->anchorX = 5.0 / 29.0;
  pump->handle->anchorY = 0.625;
  pump->handle->y = -83;
  reset(*pump);
  return pump;
}

// The resting state: no water, handle level.
void RakeView::reset(Pump& pump) {
  if (pump.water) pump.water->isVisible = false;
  pump.handle->rotation = 0;
}

void RakeView::play(Pump& pump) {
  auto& g = garden();
  if (pump.water) {
    pump.water->isVisible = true;
    pump.water->play();
  }
  g.playSound("vege_water_pump");
  g.engine().tweens().to(pump.handle, {.rotation = 30}, {.time = 100, .tag = g.tag()});
  // The handle lies in the pump, so the pump is there whenever the handle's tween completes.
  Pump* p = &pump;
  // The timer is tied to the pump. After 6000 ms the handle takes 100 ms to return, and only then
  // does the water stop, about 6100 ms after the start.
  g.timerOn(pump.ptr(), 6000, [this, p] {
    garden().engine().tweens().to(p->handle, {.rotation = 0},
                                  {.time = 100, .tag = garden().tag(), .onComplete = [p] {
                                     if (p->water) {
                                       p->water->pause();
                                       p->water->isVisible = false;
                                     }
                                   }});
  });
}

// Arms the pump for one use. `activated` is set at the first tap, so further taps during the
// bounce do nothing; `taskOk` is set once the water runs. The callback comes when pumping starts,
// not when it ends.
void RakeView::activate(Pump& pump, std::function<void()> callback) {
  pump.taskOk = false;
  pump.activated = false;
  Pump* p = &pump;
  pump.addTapListener([this, p, callback](const engine::TapEvent&) {
    if (p->activated) return true;
    p->activated = true;
    if (p->taskOk) return true;
    FOCommon::bounceHint(garden().engine(), p->ptr(), 0, kTag, [this, p, callback] {
      play(*p);
      p->taskOk = true;
      if (callback) callback();
    });
    return true;
  });
}

// Builds one zone above each hole for the tool whose target is passed in. The zones are appended
// to the garden's list without clearing it.
void RakeView::createPositionDetectors(const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target) {
  auto& g = garden();
  int index = 0;
  for (const auto& p : holes()) {
    // The zone is a flat strip 68 above the hole's foot: a hole at y 230 gets its zone at 162.
    auto zone = TrunelLib::kids_kit::PositionDetector::create(g.engine(), *g.view, p.x, p.y - 68, 80, 20,
                                                              target, &g, 33, 1);
    zone->debug = true;
    // Numbering from 1 in the order of holes() matches the order in which prepare() filled the
    // pots.
    zone->index = ++index;
    g.positionDetectors.push_back(std::move(zone));
  }
}

}  // namespace scripts::vegetable
