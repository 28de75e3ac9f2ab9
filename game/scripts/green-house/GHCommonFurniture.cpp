// The greenhouse's furniture and toys: background, pipes, lamps, fan, jets, valve, holes, piles, basket
// and the zones over the holes and piles.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/GameObject.h"
#include "game/scripts/Global.h"
#include "game/scripts/Tool.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/green-house/PlantScene02.h"

namespace scripts {

void Lamp::setLightOn(bool on) {
  if (light) light->isVisible = on;
}

namespace GHCommon {

namespace {

// The picture's y is its middle by default; an anchorY of 0 hangs it down from y and 1 stands it
// up on y.
std::shared_ptr<engine::Image> image(Greenhouse& scene, engine::Group* parent, const std::string& path,
                                     double x, double y, double anchorY = 0.5) {
  auto picture = scene.engine().stage().newImage(parent, path);
  picture->anchorY = anchorY;
  picture->x = x;
  picture->y = y;
  return picture;
}

std::shared_ptr<engine::Image> image(Greenhouse& scene, const std::string& path, double x, double y) {
  return image(scene, scene.view.get(), path, x, y);
}

struct LampSpec {
  double x, y, scale;
};
// One entry a lamp. createLights walks this table and lightsOn of the game state by the same
// index, so both need four entries in the same order.
constexpr LampSpec kLamps[] = {{97, 90, 1}, {149, 90, 0.8}, {346, 90, 0.8}, {396, 90, 1}};

// Runs once a frame. The speed lives in the game state and the frame time in the fan, so a new fan
// carries on at the old speed. From rest to full speed takes 720 / 1400, about 0.51 s, and as long
// back to rest.
void spin(Greenhouse& scene, Fan& fan) {
  auto& state = scene.game.global;
  const double now = scene.engine().timers().nowMs();
  // No time has passed on a fan's first frame, so neither speed nor angle jumps.
  const double dt = fan.lastFrameMs < 0 ? 0 : (now - fan.lastFrameMs) / 1000;
  fan.lastFrameMs = now;
  if (state.ventOn) {
    state.ventSpeed = std::min(Fan::kMaxSpeed, state.ventSpeed + Fan::kRamp * dt);
  } else {
    state.ventSpeed -= Fan::kRamp * dt;
    // The ramp down would run below zero and turn the blades backwards; it stops at 0 and leaves
    // the angle alone.
    if (state.ventSpeed < 0) {
      state.ventSpeed = 0;
      return;
    }
  }
  if (fan.blades) fan.blades->rotation += state.ventSpeed * dt;
}

void switchFan(Greenhouse& scene, Fan& fan) {
  auto& state = scene.game.global;
  state.ventOn = !state.ventOn;
  // The loop may still be waiting for the start sound to end. Switching off within those 1616 ms
  // has to drop it, or it would start with the fan already off.
  scene.engine().timers().cancel(fan.loopStart);
  if (state.ventOn) {
    scene.playSound("green_vent_start");
    fan.loopStart =
        scene.timerOn(fan.blades, Fan::kLoopDelayMs, [&scene] { scene.playSound("green_vent_loop", 3, -1); });
  } else {
    scene.playSound("green_vent_off");
    // Channel 3 is the one the loop was started on.
    scene.engine().audio().stop(3);
  }
}

void hintValve(Greenhouse& scene, Valve& valve) {
  // Two bounces half a second apart, each up to 1.36 and back to 1.
  for (double delay : {0.0, 500.0}) hintBounce(scene.engine().tweens(), valve.sprite, 1.36, 1, delay);
}

// The watering, from the first touch on the mended valve: the water runs from 3 s to 9 s and the step
// ends at 12 s.
void openValve(Greenhouse& scene, Valve& valve) {
  auto& engine = scene.engine();
  engine.timers().cancel(valve.hintTimer);
  // Makes touchValve ignore every later touch, so the timers below are set only once.
  valve.tapped = true;
  valve.waterOn = true;
  scene.playSound("green_valve_open");
  // The scene's vegeTimer is resumed at the touch itself, 3 s before the jets appear.
  engine.timers().resume(scene.vegeTimer);
  valve.sprite->setSequence("open");
  valve.sprite->play();
  Greenhouse* owner = &scene;
  scene.timerOn(valve.sprite, 3000, [owner] {
    // The loop goes to channel 2, apart from the fan's channel 3. The jets start with no further
    // delay, as the 3 s have already passed.
    owner->playSound("vege_watering_loop", 2, -1);
    startWaterCans(*owner, 0);
  });
  // At 6 s the valve begins to close and the bar fills, but the jets get another 3000 ms and so
  // stop at 9 s. The timer belongs to the sprite, which is why it can hold a plain pointer to it.
  scene.timerOn(valve.sprite, 6000, [owner, s = valve.sprite.get()] {
    if (owner->progress) owner->progress->set(1);
    s->setSequence("close");
    s->play();
    stopWaterCans(*owner, 3000);
  });
  // Kept in the scene, not on the valve, so that the scene can reach the pending end of the step.
  scene.cutSceneTimer = scene.timer(12000, [owner] { owner->gameOver(); });
}

bool touchValve(Greenhouse& scene, Valve& valve, const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Began) return true;
  // Read anew at each touch. While the pipe is broken the touch opens the puzzle and leaves tapped
  // false, so the same valve works once the pipe is mended.
  if (!scene.game.global.irrigationFixed) {
    scene.engine().scenes().showOverlay("scripts.green-house.NewIrrigationScene", {.isModal = true});
    return true;
  }
  // A valve still playing its sequence ignores the touch as well.
  if (valve.tapped || valve.sprite->isPlaying()) return true;
  openValve(scene, valve);
  return true;
}

// Null both for a number past the end and for a jet whose animation could not be made; setJet then
// does nothing.
std::shared_ptr<engine::Sprite> jetAt(Greenhouse& scene, std::size_t i) {
  return i < scene.jets.size() ? scene.jets[i] : nullptr;
}

void setJet(Greenhouse& scene, std::size_t i, bool on) {
  const auto jet = jetAt(scene, i);
  if (!jet) return;
  auto& particles = scene.game.particles();
  // Jet 0 belongs to emitter "WaterCan01", jet 4 to "WaterCan05", so the order of scene.jets must
  // stay that of kJets.
  const std::string emitter = "WaterCan0" + std::to_string(i + 1);
  jet->isVisible = on;
  if (on) {
    jet->play();
    // Placed before it starts, 48 px above the jet's spot: the first one at (149, 140).
    particles.placeEmitter(emitter, kJets[i].x, kJets[i].y - 48);
    particles.startEmitter(emitter);
  } else {
    jet->pause();
    particles.stopEmitter(emitter);
  }
}

void scheduleJets(Greenhouse& scene, double delay, bool on) {
  for (std::size_t i = 0; i < scene.jets.size(); ++i) {
    if (!scene.jets[i]) continue;
    Greenhouse* owner = &scene;
    // One timer a jet, tied to that jet. It carries the number and not the sprite, so setJet looks
    // the jet up again when the timer fires.
    scene.timerOn(scene.jets[i], delay, [owner, i, on] { setJet(*owner, i, on); });
  }
}

// What sets one row of zones apart from another. The defaults describe the plain hole zones, so
// callers name only what differs.
struct ZoneRow {
  double dx = 0, dy = 0;  // from each hole
  double width = 30, height = 30;
  bool boxMode = false;
  bool shown = false;
  const char* name = "hole";
};

// One zone a hole, numbered 1 to 5, each firing once after 33 ms, listener the scene.
FOCommon::Detectors holeZones(Greenhouse& scene,
                              const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target,
                              const ZoneRow& row) {
  FOCommon::Detectors zones;
  int index = 0;
  for (const auto& spot : kHoles) {
    auto detector = TrunelLib::kids_kit::PositionDetector::create(scene.engine(), *scene.view,
                                                                  spot.x + row.dx, spot.y + row.dy, row.width,
                                                                  row.height, target, &scene, 33, 1);
    // Counted from 1, so the matching entry of scene.holes or scene.soils is at index - 1.
    detector->index = ++index;
    detector->name = row.name;
    // The two are opposites: box mode turns the dot check off.
    detector->dotCollisionCheck = !row.boxMode;
    detector->debug = row.shown;
    zones.push_back(std::move(detector));
  }
  return zones;
}

// Where the still furniture goes: the background's group, which draws from one picture.
engine::Group& backdrop(Greenhouse& scene) { return scene.bg ? *scene.bg->parent() : *scene.view; }

}  // namespace

void createBackground(Greenhouse& scene) {
  const auto& g = scene.geometry();
  // The walls, the fixed pipe and the lamps draw from one picture (drawn again when a lamp is switched).
  auto still = scene.engine().stage().newGroup(scene.view.get());
  // backdrop() finds this group as the parent of scene.bg. This has to run before createIrrigation
  // and createLights, or their pictures go straight into the view instead of the cached group.
  still->name = "greenhouse_backdrop";
  still->cached = true;
  scene.bg = image(scene, still.get(), "images/scene_5_1/bg.png", g.centerX, g.centerY);
  // Set by hand, whatever the picture's own size, so it covers the design area.
  scene.bg->setWidth(704);
  scene.bg->setHeight(360);
  scene.bg->name = "background";
}

void createIrrigation(Greenhouse& scene) {
  image(scene, &backdrop(scene), "images/scene_5_1/irrigation_1.png", 303, 258)->name = "irrigation";
  // Broken, the piece sits at x = 98; mended, at 108, the same place setFixed moves it to.
  const double shift = scene.game.global.irrigationFixed ? 0 : IrrigationPiece::kBrokenShift;
  // Goes into the view and not the backdrop, since it moves when the puzzle is solved.
  scene.brokenIrrigation.image =
      image(scene, "images/scene_5_1/irrigation_2.png", IrrigationPiece::kFixedX - shift, 254);
  scene.brokenIrrigation.image->name = "loose_pipe";
}

void createLights(Greenhouse& scene) {
  scene.lamps.clear();
  auto& state = scene.game.global;
  for (int i = 0; i < 4; ++i) {
    auto lamp = std::make_shared<Lamp>();
    backdrop(scene).insert(lamp);
    lamp->name = "lamp";
    lamp->index = i;
    lamp->anchorChildren = true;
    // The light hangs down from 8 px above the lamp's origin, while the other two pictures stand
    // up from their y. It is inserted first, so they are drawn over it.
    lamp->light = image(scene, lamp.get(), "images/scene_5_1/lamp_3.png", 0, -8, 0);
    image(scene, lamp.get(), "images/scene_5_1/lamp_2.png", 0, -26, 1);
    image(scene, lamp.get(), "images/scene_5_1/lamp_1.png", 0, 0, 1);
    const auto& spec = kLamps[i];
    lamp->x = spec.x;
    lamp->y = spec.y;
    lamp->xScale = lamp->yScale = spec.scale;
    // The game state remembers the switch, so a lamp made again comes back as the player left it.
    lamp->setLightOn(state.lightsOn[static_cast<std::size_t>(i)]);
    Greenhouse* owner = &scene;
    // A plain pointer will do: the listeners sit on the lamp's own children.
    Lamp* self = lamp.get();
    // Switches on the first touch phase only and uses up the others. The new state goes to the
    // light and to lightsOn together, so the two stay equal.
    const auto toggle = [owner, self](const engine::TouchEvent& e) {
      if (e.phase != engine::TouchPhase::Began) return true;
      const bool on = !self->lightOn();
      self->setLightOn(on);
      owner->game.global.lightsOn[static_cast<std::size_t>(self->index)] = on;
      owner->playSound(on ? "green_switch_on" : "green_switch_off");
      return true;
    };
    // The light may be off: the shade and the cord take the touch too.
    for (const auto& part : lamp->children()) {
      part->isHitTestable = true;
      part->addTouchListener(toggle);
    }
    scene.lamps.push_back(lamp);
  }
}

void createVent(Greenhouse& scene) {
  auto fan = std::make_shared<Fan>();
  scene.view->insert(fan);
  fan->name = "fan";
  fan->x = scene.geometry().centerX;
  fan->y = 60;
  image(scene, fan.get(), "images/scene_5_1/vent_3.png", 0, 0, 1);
  image(scene, fan.get(), "images/scene_5_1/vent_2.png", 0, 0);
  // The blades turn about a point 3/7 down their picture, not its middle: in a picture 70 px high
  // that is 30 px from the top.
  fan->blades = image(scene, fan.get(), "images/scene_5_1/vent_1.png", 0, 0, 3.0 / 7.0);
  fan->blades->name = "blades";
  Greenhouse* owner = &scene;
  // The blades lie in the fan, so it is there whenever they are touched.
  fan->blades->addTouchListener([owner, f = fan.get()](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) switchFan(*owner, *f);
    return true;
  });
  // The listener is tied to the fan, so the plain pointer lasts as long as it is needed. It runs
  // while the fan is off too, to slow the blades down.
  scene.engine().events().addFrameListener(fan, [owner, f = fan.get()](double) { spin(*owner, *f); });
  scene.fan = fan;
}

void createJetSprite(Greenhouse& scene) {
  // Making the jets again first takes the old sprites out of the view; entries may be null.
  for (const auto& jet : scene.jets)
    if (jet) jet->removeSelf();
  scene.jets.clear();
  auto& graphics = scene.game.load_helper().GraphicsHelper;
  for (const auto& spot : kJets) {
    auto jet = graphics.newAnimation("images.sprites_.jet.jetAnimation", "images/sprites_/jet/jet_jet.png",
                                     {{.name = "jet", .frames = {1, 2, 3, 2}, .time = 240, .loopCount = 0}});
    if (jet) {
      scene.view->insert(jet);
      jet->name = "jet";
      jet->anchorY = 1;
      jet->x = spot.x - 0.5;
      jet->y = spot.y - 5;
      // Stays hidden until setJet shows it.
      jet->isVisible = false;
    }
    // A jet that could not be made still takes its place as null, or the later ones would slip
    // onto the wrong emitters and spots.
    scene.jets.push_back(jet);
  }
}

void startWaterCans(Greenhouse& scene, double delay) { scheduleJets(scene, delay, true); }
void stopWaterCans(Greenhouse& scene, double delay) { scheduleJets(scene, delay, false); }

void testWaterCans(Greenhouse& scene) {
  // Turns the jets on at once, without timers; stopWaterCans turns them off again.
  for (std::size_t i = 0; i < scene.jets.size(); ++i) setJet(scene, i, true);
}

std::shared_ptr<Valve> createValve(Greenhouse& scene, bool interactive) {
  auto valve = std::make_shared<Valve>();
  valve->interactive = interactive;
  const engine::SpriteSequence open{.name = "open", .frames = {1, 2, 3}, .time = 200, .loopCount = 6};
  // Closing is opening with the frames reversed; all else is copied.
  engine::SpriteSequence close = open;
  close.name = "close";
  close.frames = {3, 2, 1};
  valve->sprite = scene.game.load_helper().GraphicsHelper.newAnimation(
      "images.scene_5_1.valve", "images/scene_5_1/valve.png", {open, close});
  // Without its sprite the valve is returned bare, with neither hint timer nor touch listener, so
  // callers have to check the sprite.
  if (!valve->sprite) return valve;
  scene.view->insert(valve->sprite);
  valve->sprite->name = interactive ? "valve" : "idle_valve";
  valve->sprite->anchorY = 1;
  valve->sprite->x = Valve::kX;
  // The anchor is the bottom edge, so half the height is added to centre the valve on kY: 40 px
  // high, it stands at 285 and spans 245 to 285.
  valve->sprite->y = Valve::kY + valve->sprite->height() / 2;
  if (!interactive) return valve;
  Greenhouse* owner = &scene;
  // Timer and listener hold the valve weakly: whoever keeps the returned pointer owns it, and both
  // do nothing once it is gone.
  std::weak_ptr<Valve> weak = valve;
  valve->hintTimer = scene.engine().timers().performWithDelay(
      valve->sprite, Valve::kHintMs,
      [owner, weak] {
        if (const auto v = weak.lock()) hintValve(*owner, *v);
      },
      0);
  valve->sprite->addTouchListener([owner, weak](const engine::TouchEvent& e) {
    const auto v = weak.lock();
    return v && touchValve(*owner, *v, e);
  });
  return valve;
}

void createHoles(Greenhouse& scene, double scale) {
  scene.holes.clear();
  for (const auto& spot : kHoles) {
    GHHole hole;
    hole.image = image(scene, "images/scene_5_1/hole.png", spot.x, spot.y);
    hole.image->name = "hole";
    // The scale applies to the hole's picture alone, not to what is planted in it later.
    hole.image->xScale = hole.image->yScale = scale;
    scene.holes.push_back(std::move(hole));
  }
}

void createSoils(Greenhouse& scene) {
  scene.soils.clear();
  for (const auto& spot : kHoles) {
    // Each pile lies 50 px right of its hole, the first at (203, 217), in the order of the holes,
    // so pile and hole share a number.
    auto pile = image(scene, "images/scene_5_1/soil.png", spot.x + kSoilOffset, spot.y);
    pile->name = "soil_pile";
    scene.soils.push_back(std::move(pile));
  }
}

std::shared_ptr<engine::Image> createBasket(Greenhouse& scene) {
  // The back goes in before the front, and the pieces thrown later are put between the two by
  // harvestCrop.
  auto back = image(scene, "images/scene_2_1/basket_b.png", kBasketX, kBasketY);
  back->name = "basket";
  scene.basketFront = image(scene, "images/scene_2_1/basket_f.png", kBasketX, kBasketY);
  scene.basketFront->name = "basket_front";
  const auto fixtures = GameObject::bodyFixtures(scene.engine(), "physics.basket", "basket-front");
  // The body needs both the scene's physics and the shape data; without either the basket is only
  // a picture.
  if (scene.physics && !fixtures.empty()) scene.physics->addBody(back, engine::BodyType::Static, fixtures);
  // throwPiece aims at this picture and throws nothing while it is unset.
  scene.basket = back;
  return back;
}

void createPositionDetectors(Greenhouse& scene,
                             const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target,
                             bool boxMode) {
  scene.positionDetectors = holeZones(scene, target, {.boxMode = boxMode});
}

void createSoilPositionDetectors(Greenhouse& scene,
                                 const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target) {
  // Moved by the same offset as the piles, so the zones lie on them, and kept in a list of their
  // own beside the hole zones.
  scene.soilPositionDetectors = holeZones(scene, target, {.dx = kSoilOffset, .name = "soil"});
}

void createFertPositionDetectors(Greenhouse& scene,
                                 const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target,
                                 bool boxMode) {
  // These share the list of the plain hole zones, so a scene has one kind at a time and
  // cleanUpPositionDetectors ends either.
  scene.positionDetectors =
      holeZones(scene, target, {.dy = -15, .width = 60, .height = 50, .boxMode = boxMode, .shown = true});
}

void cleanUpPositionDetectors(Greenhouse& scene) {
  for (std::size_t i = 0; i < scene.positionDetectors.size(); ++i) {
    scene.positionDetectors[i]->cleanUp();
    // The pile list may be shorter or empty, as in a step that made no pile zones.
    if (i < scene.soilPositionDetectors.size()) scene.soilPositionDetectors[i]->cleanUp();
  }
  // Only the hole list is emptied; the pile zones stay in theirs, already cleaned up.
  scene.positionDetectors.clear();
}

void createButtons(KitScene& scene) {
  const auto& g = scene.game.load_helper().geometry;
  scene.homeButton =
      Common::createButton(scene, "images/UI/button_exit.png", "home", g.left + 27, g.top + 80);
  scene.nextButton =
      Common::createButton(scene, "images/UI/button_next.png", "next", g.right - 22, g.bottom - 22);
  // The next button is made now but stays out of sight until it is made visible.
  scene.nextButton->isVisible = false;
}

}  // namespace GHCommon
}  // namespace scripts
