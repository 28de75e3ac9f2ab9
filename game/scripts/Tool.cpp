/*
 * Makes a display object draggable by finger and gives objects a pulsing hint. make() wires two
 * layers: the drag item's callbacks call the tool's hooks, and the hooks start as the super*
 * versions, so an owner can swap a hook without rewiring the item. A touch places the object and
 * stops its glides, a release starts a glide to the return point, and moving out turns touch off
 * and starts a separate leaving tween. Hints run on a repeating timer and bounce around the
 * object's stored resting scale, and their tweens share one tag.
 */
#include "game/scripts/Tool.h"

#include "engine/Engine.h"

namespace scripts {

// Data that is not a JSON object yields the end iterator too, so absent, non-object and
// non-numeric values all give 1.
double originScale(const engine::DisplayObject& object) {
  const auto it = object.data().is_object() ? object.data().find("originScale") : object.data().end();
  return it != object.data().end() && it->is_number() ? it->get<double>() : 1.0;
}

// Both delays count from the call, so the second tween starts as the first ends: with delayMs 500
// the object grows from 500 to 700 ms and shrinks from 700 to 900 ms.
std::array<engine::Tween, 2> hintBounce(engine::Tweens& tweens, const engine::ObjectPtr& object, double peak,
                                        double rest, double delayMs) {
  // Held weakly, so a pending bounce does not keep the object alive.
  const auto backAtRest = [weak = engine::WeakObject(object), rest] {
    if (const auto obj = weak.lock()) obj->xScale = obj->yScale = rest;
  };
  return {tweens.to(object, {.xScale = peak, .yScale = peak},
                    {.time = 200,
                     .delay = delayMs,
                     .easing = engine::easing::outBack,
                     .tag = Hint::kTag,
                     .onCancel = backAtRest}),
          tweens.to(object, {.xScale = rest, .yScale = rest},
                    {.time = 200,
                     .delay = delayMs + 200,
                     .easing = engine::easing::outBack,
                     .tag = Hint::kTag,
                     .onCancel = backAtRest})};
}

// --- the draggable tool ----------------------------------------------------------------------------

DraggableTool::DraggableTool(engine::Engine& engine, const engine::ObjectPtr& object)
    : target(std::make_shared<TrunelLib::kids_kit::DetectorTarget>(object)),
      engine_(engine),
      object_(object) {}

// The tool holds its object only weakly, so the object may outlive it; the timers have to be
// cancelled here.
DraggableTool::~DraggableTool() {
  for (const auto& t : timers_) engine_.timers().cancel(t);
}

std::shared_ptr<DraggableTool> DraggableTool::make(engine::Engine& engine, const engine::ObjectPtr& object,
                                                   const engine::ObjectPtr& touchObject) {
  // The constructor is private, which rules out make_shared. The shared_ptr must own the tool
  // before a callback calls shared_from_this.
  std::shared_ptr<DraggableTool> tool(new DraggableTool(engine, object));
  tool->treeObj = TrunelLib::kids_kit::Item::create(engine, object, touchObject);
  tool->wateringActive() = true;
  // The hooks and the drag item (treeObj) belong to the tool alone, so they never run after it.
  DraggableTool* t = tool.get();
  // The hooks capture a raw pointer because a shared_ptr stored in the tool's own member would be
  // a cycle that keeps the tool alive for good.
  tool->onTouched = [t](double x, double y) { t->superOnTouched(x, y); };
  tool->onMoved = [t](double ox, double oy, double nx, double ny) { t->superOnMoved(ox, oy, nx, ny); };
  tool->onReleased = [t](double x, double y) { t->superOnReleased(x, y); };
  tool->moveOut = [t](double x, double y, std::optional<double> time, std::optional<double> delay) {
    t->superMoveOut(x, y, time, delay);
  };
  tool->finalize = [t] { t->superFinalize(); };
  // The drag item reaches whatever hooks the owner has put in place by then. The tool is held for the
  // call: a hook may let go of the tool's last owner (a step that ends).
  tool->treeObj->onTouched = [t](double x, double y) {
    // held is declared in the if statement, so it lasts until the hook has returned. A removed
    // object or an emptied hook drops the event.
    if (const auto held = t->shared_from_this(); !t->gone() && t->onTouched) t->onTouched(x, y);
  };
  tool->treeObj->onMoved = [t](double ox, double oy, double nx, double ny) {
    if (const auto held = t->shared_from_this(); !t->gone() && t->onMoved) t->onMoved(ox, oy, nx, ny);
  };
  tool->treeObj->onReleased = [t](double x, double y) {
    if (const auto held = t->shared_from_this(); !t->gone() && t->onReleased) t->onReleased(x, y);
  };
  return tool;
}

// Two cases count: the object has been destroyed, or something still references it after it left
// the display tree.
bool DraggableTool::gone() const {
  const auto obj = object_.lock();
  return !obj || obj->removed();
}

void DraggableTool::superOnTouched(double x, double y) {
  const auto obj = object();
  if (!obj) return;
  // With both offsets unset, a finger at (100, 200) puts the object at (100, 180).
  obj->x = x + offsetX.value_or(kDefaultOffsetX);
  obj->y = y + offsetY.value_or(kDefaultOffsetY);
  // The drag starts from the place just jumped to, not from where the object lay. A set xStart is
  // also what held() tests.
  treeObj->xStart = obj->x;
  treeObj->yStart = obj->y;
  // A separate touch object has to follow, or the touch area would stay behind at the old place.
  if (const auto touched = treeObj->touchObject.lock(); touched && touched != obj) {
    touched->x = obj->x;
    touched->y = obj->y;
  }
  // A glide left running would go on writing x and y against the finger.
  cancelTransitions();
}

// The finger's position is ignored: the glide starts from wherever the object is now, and it needs
// both return coordinates.
void DraggableTool::superOnReleased(double, double) {
  cancelTransitions();
  const auto obj = object();
  if (!obj) return;
  if (!returnX || !returnY) {
    engine_.log().print("Tool: released without a return point; it stays where it is");
    return;
  }
  releaseTransition = engine_.tweens().to(obj, {.x = *returnX, .y = *returnY},
                                          {.time = kReleaseMs, .easing = engine::easing::outCubic});
}

void DraggableTool::superMoveOut(double x, double y, std::optional<double> time,
                                 std::optional<double> delay) {
  // Touch goes off before the tween is made, so no new drag competes with it. By default the
  // object waits 500 ms and arrives at 1000 ms.
  treeObj->disableTouch();
  cancelTransitions();
  const auto obj = object();
  if (!obj) return;
  outTransition = engine_.tweens().to(
      obj, {.x = x, .y = y}, {.time = time.value_or(kMoveOutMs), .delay = delay.value_or(kMoveOutDelayMs)});
}

void DraggableTool::cancelTransitions() {
  auto& tweens = engine_.tweens();
  tweens.cancel(enterTransition);
  tweens.cancel(touchTransition);
  tweens.cancel(releaseTransition);
}

// Goes further than cancelTransitions, since it stops the leaving tween and the tool's timers as
// well.
void DraggableTool::superFinalize() {
  engine_.log().print("Finalizing bag: " + treeObj->toString());
  cancelTransitions();
  engine_.tweens().cancel(outTransition);
  for (const auto& t : timers_) engine_.timers().cancel(t);
  timers_.clear();
}

bool DraggableTool::held() const { return treeObj && treeObj->xStart.has_value(); }

// Calls the onReleased hook, not superOnReleased, so an owner's replacement runs with the object's
// own position as the release point.
void DraggableTool::releaseIfLetGo() {
  const auto obj = object();
  if (held() || !obj || gone() || !onReleased) return;
  const auto self = shared_from_this();  // the release may end the step that owns the tool
  onReleased(obj->x, obj->y);
}

engine::Timer DraggableTool::performWithDelay(double delayMs, std::function<void()> fn, int iterations) {
  // Finished timers are dropped on each call, so a tool that pours many times does not pile up
  // dead handles.
  std::erase_if(timers_, [](const engine::Timer& t) { return !t.active(); });
  timers_.push_back(engine_.timers().performWithDelay(object_, delayMs, std::move(fn), iterations));
  return timers_.back();
}

std::shared_ptr<DraggableTool> Tool::new_(engine::Engine& engine, const engine::ObjectPtr& object,
                                          const engine::ObjectPtr& touchObject) {
  engine.log().print("cute tree anchorY: " + std::to_string(object ? object->anchorY : 0.0));
  return DraggableTool::make(engine, object, touchObject);
}

// --- the hint ----------------------------------------------------------------------------------------

Hint::Hint(engine::Engine& engine, engine::WeakObject object, double scale, double interval)
    : scale(scale), interval(interval), engine_(engine), object_(std::move(object)) {}

Hint::~Hint() { engine_.timers().cancel(hintTimer); }

std::shared_ptr<Hint> Hint::attach(engine::Engine& engine, const engine::ObjectPtr& object,
                                   std::optional<double> scale, std::optional<double> interval) {
  std::shared_ptr<Hint> h(new Hint(engine, object, scale.value_or(1.15), interval.value_or(3000)));
  // The hint cancels its timer when it goes.
  h->hintTimer = engine.timers().performWithDelay(
      object, h->interval, [self = h.get()] { self->hint(); }, 0);
  // The timer is paused as soon as it is made, so nothing bounces before setHintActive(true).
  engine.timers().pause(h->hintTimer);
  return h;
}

void Hint::bounce(double delayMs) {
  const auto obj = object_.lock();
  if (!obj || obj->removed()) return;
  // The peak is relative to the resting scale: an originScale of 0.8 with the default 1.15 grows
  // to 0.92 and returns to 0.8.
  const double rest = originScale(*obj);
  std::erase_if(transitions, [](const engine::Tween& t) { return !t.active(); });
  for (const auto& t : hintBounce(engine_.tweens(), obj, rest * scale, rest, delayMs))
    transitions.push_back(t);
}

// One bounce takes 400 ms, so the second, at 500 ms, starts after a rest of 100 ms and the two do
// not overlap.
void Hint::hint() {
  if (pulse) return pulse();
  bounce(0);
  bounce(500);
}

void Hint::setHintActive(bool on) {
  if (!hintTimer) return;
  if (on)
    engine_.timers().resume(hintTimer);
  else
    engine_.timers().pause(hintTimer);
}

void Hint::clearHint() {
  engine_.tweens().cancel(std::string(kTag));
  engine_.timers().cancel(hintTimer);
  // The emptied handle makes a later setHintActive return at once.
  hintTimer = {};
}

}  // namespace scripts
