/*
 * Moves a content group inside a clipping view by drag, momentum, timed glide and spring back.
 * on_touch() places the content under the finger and measures its speed; frame() carries the
 * movement on once the finger has lifted. The resting range on each axis runs from min_x() or
 * min_y(), which are 0 or less, up to 0. A glide goes before momentum, and a new drag ends both.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

namespace {
constexpr double kBarThickness = 4;
constexpr double kMinSpeed = 0.01;    // px per ms: slower momentum stops
constexpr double kStaleMoveMs = 100;  // a finger that rested this long before lifting throws nothing
constexpr double kFrameMs = 1000.0 / 60;
}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Engine& engine, const ScrollViewOptions& options) {
  auto view = std::make_shared<ScrollView>(engine, options);
  Stage& stage = engine.stage();
  const double w = options.width, h = options.height;
  view->background_ = stage.newRect(view.get(), w / 2, h / 2, w, h);
  view->background_->setFillColor(options.backgroundColor);
  view->background_->isVisible = !options.hideBackground;
  view->background_->isHitTestable = true;  // the view takes touches on its empty parts
  view->content_ = stage.newGroup(view.get());
  if (!options.hideScrollBar) {
    view->vbar_ = stage.newRoundedRect(view.get(), w - kBarThickness, 0, kBarThickness, h, kBarThickness / 2);
    view->hbar_ = stage.newRoundedRect(view.get(), 0, h - kBarThickness, w, kBarThickness, kBarThickness / 2);
    for (const auto& bar : {view->vbar_, view->hbar_}) {
      bar->setFillColor(0, 0, 0, 0.4f);
      // Anchored at the top-left corner, so update_bars() can set x and y as the bar's start.
      bar->anchorX = bar->anchorY = 0;
    }
    view->update_bars();
  }
  stage.root().insert(view);
  return view;
}

ScrollView::ScrollView(Engine& engine, const ScrollViewOptions& options)
    : Container(options.width, options.height), engine_(engine), options_(options) {
  anchorX = anchorY = 0;
  x = options.left;
  y = options.top;
  // A size of 0 or less becomes the view's own, which makes the lower end of the range 0.
  if (options_.scrollWidth <= 0) options_.scrollWidth = options.width;
  if (options_.scrollHeight <= 0) options_.scrollHeight = options.height;
  addTouchListener([this](const TouchEvent& e) { return on_touch(e); });
  frame_listener_ = engine_.events().addFrameListener(alive_, [this](double dt) { frame(dt); });
}

// The frame listener captures this, so it has to go when the view does.
ScrollView::~ScrollView() { engine_.events().removeFrameListener(frame_listener_); }

// Works only on a view made by create(), as the constructor leaves content_ null.
void ScrollView::insert(const ObjectPtr& child) { content_->insert(child); }

// A 480 wide view over 1200 of content gives -720; content narrower than the view gives 0.
double ScrollView::min_x() const { return std::min(0.0, options_.width - options_.scrollWidth); }
double ScrollView::min_y() const { return std::min(0.0, options_.height - options_.scrollHeight); }

void ScrollView::setScrollWidth(double w) {
  options_.scrollWidth = std::max(w, 0.0);
  // Placing the content where it already is refreshes the bars and, without bounce, pulls it into
  // the new range. With bounce, frame() springs it back.
  place(content_->x, content_->y);
}

void ScrollView::setScrollHeight(double h) {
  options_.scrollHeight = std::max(h, 0.0);
  place(content_->x, content_->y);
}

double ScrollView::stretch(double v, double lo) const {
  if (v >= lo && v <= 0) return v;
  // With lo at -720, a drag to 100 gives 50 and one to -800 gives -760; without bounce they give 0
  // and -720.
  const double edge = v > 0 ? 0 : lo;
  return options_.isBounceEnabled ? edge + (v - edge) / 2 : edge;
}

void ScrollView::place(double px, double py) {
  content_->x = options_.horizontalScrollDisabled ? content_->x : px;
  content_->y = options_.verticalScrollDisabled ? content_->y : py;
  if (!options_.isBounceEnabled) {
    content_->x = std::clamp(content_->x, min_x(), 0.0);
    content_->y = std::clamp(content_->y, min_y(), 0.0);
  }
  update_bars();
}

void ScrollView::update_bars() {
  auto fit = [](const std::shared_ptr<Rect>& bar, bool shown, double view, double content, double offset,
                auto setLength, auto setPos) {
    if (!bar) return;
    // Content larger than the view also keeps the divisor for the bar's position above 0.
    bar->isVisible = shown && content > view;
    if (!bar->isVisible) return;
    // A view of 320 over content of 1280 gives a bar of 80. At offset -480, half of the 960 to
    // scroll, the bar starts at 120.
    const double length = std::max(view * view / content, 2 * kBarThickness);
    setLength(length);
    setPos(std::clamp(-offset / (content - view), 0.0, 1.0) * (view - length));
  };
  fit(
      vbar_, !options_.verticalScrollDisabled, options_.height, options_.scrollHeight, content_->y,
      [&](double l) { vbar_->setHeight(l); }, [&](double p) { vbar_->y = p; });
  fit(
      hbar_, !options_.horizontalScrollDisabled, options_.width, options_.scrollWidth, content_->x,
      [&](double l) { hbar_->setWidth(l); }, [&](double p) { hbar_->x = p; });
}

void ScrollView::notify(const char* phase, double px, double py) {
  if (!options_.listener) return;
  const ObjectPtr self = ptr();  // the listener may remove the view
  engine_.errors().guard("scroll listener", [&] { options_.listener({phase, px, py}); });
}

void ScrollView::begin_drag(const TouchEvent& e) {
  dragging_ = true;
  touch_id_ = e.id;
  // Grabbing the content drops a running glide, and its onComplete is not called.
  glide_.reset();
  vx_ = vy_ = 0;
  grab_x_ = last_x_ = e.x;
  grab_y_ = last_y_ = e.y;
  last_time_ = engine_.clock().nowMs();
  grabbed_x_ = content_->x;
  grabbed_y_ = content_->y;
  engine_.input().setFocus(this, e.id);
}

void ScrollView::takeFocus(const TouchEvent& event) {
  const ObjectPtr self = ptr();
  DisplayObject* holder = engine_.input().focus(event.id);
  if (holder && holder != this) {
    // The holder may be removed by its own "cancelled" handling, so it is kept alive through the
    // call.
    const ObjectPtr keep = holder->ptr();
    TouchEvent cancel = event;
    cancel.phase = TouchPhase::Cancelled;
    cancel.target = holder;
    // The holder is cancelled while it still has the focus; begin_drag() then gives the touch to
    // the view.
    engine_.errors().guard("touch listener (cancelled by a scroll view)",
                           [&] { holder->dispatchTouch(cancel); });
  }
  begin_drag(event);
  notify("began", event.x, event.y);
}

bool ScrollView::on_touch(const TouchEvent& e) {
  if (locked_) return false;
  switch (e.phase) {
    case TouchPhase::Began:
      begin_drag(e);
      notify("began", e.x, e.y);
      return true;
    case TouchPhase::Moved: {
      if (!dragging_ || e.id != touch_id_) {  // a touch no child kept: the view scrolls from here
        // The grab point is set to this event, so the first move shifts the content by nothing.
        begin_drag(e);
        notify("began", e.x, e.y);
      }
      const double now = engine_.clock().nowMs();
      // Two moves at the same clock time keep the earlier speed, where a division would be by 0.
      if (now > last_time_) {
        vx_ = (e.x - last_x_) / (now - last_time_);
        vy_ = (e.y - last_y_) / (now - last_time_);
      }
      last_x_ = e.x;
      last_y_ = e.y;
      last_time_ = now;
      // Measured from the grab point rather than the last move, so the halving past an end applies
      // to the whole distance and does not pile up.
      place(stretch(grabbed_x_ + e.x - grab_x_, min_x()), stretch(grabbed_y_ + e.y - grab_y_, min_y()));
      notify("moved", e.x, e.y);
      return true;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (!dragging_ || e.id != touch_id_) return false;
      dragging_ = false;
      if (engine_.input().focus(e.id) == this) engine_.input().setFocus(nullptr, e.id);
      if (engine_.clock().nowMs() - last_time_ > kStaleMoveMs) vx_ = vy_ = 0;
      // Speed left on a disabled axis would keep frame() reporting "moved" for content that stands
      // still.
      if (options_.horizontalScrollDisabled) vx_ = 0;
      if (options_.verticalScrollDisabled) vy_ = 0;
      notify("ended", e.x, e.y);
      return true;
  }
  return false;
}

void ScrollView::scrollToPosition(std::optional<double> tx, std::optional<double> ty, double time,
                                  std::function<void()> onComplete) {
  // The target is not clamped: a glide that ends outside the range is followed by a spring back. A
  // second call replaces a running glide without calling its onComplete.
  vx_ = vy_ = 0;
  glide_ = Glide{content_->x,         content_->y, tx.value_or(content_->x), ty.value_or(content_->y),
                 std::max(time, 0.0), 0,           std::move(onComplete)};
  // Time 0 lands at once, onComplete included, unless a drag is on; then frame() returns early and
  // the jump waits for the finger to lift.
  if (glide_->time == 0) frame(0);
}

void ScrollView::frame(double dt_ms) {
  if (dragging_) return;
  const ObjectPtr self = ptr();  // a completion callback may remove the view
  if (glide_) {
    glide_->elapsed += dt_ms;
    const double t = glide_->time > 0 ? std::min(1.0, glide_->elapsed / glide_->time) : 1;
    // Fast at first, slow at the end: half the time covers 0.75 of the way.
    const double eased = t * (2 - t);  // out-quad
    content_->x = glide_->fromX + (glide_->toX - glide_->fromX) * eased;
    content_->y = glide_->fromY + (glide_->toY - glide_->fromY) * eased;
    update_bars();
    notify("moved", content_->x, content_->y);
    if (t >= 1) {
      // Taken out before the reset, so the callback can start a new glide without it being wiped
      // afterwards.
      auto done = std::move(glide_->onComplete);
      glide_.reset();
      if (done) engine_.errors().guard("scrollToPosition completion", done);
    }
    return;
  }
  const double cx = content_->x, cy = content_->y;
  const bool outside = cx > 0 || cx < min_x() || cy > 0 || cy < min_y();
  // Momentum that has carried the content past an end stops at the next frame, and the spring back
  // takes over.
  if (std::hypot(vx_, vy_) >= kMinSpeed && !outside) {
    place(cx + vx_ * dt_ms, cy + vy_ * dt_ms);
    // Scaled by the frame's length, so a frame of double length decays by 0.92 twice, to 0.8464.
    // At 60 frames a second a throw of 1 px per ms falls below kMinSpeed after 56 frames.
    const double decay = std::pow(kMomentumDecayPerFrame, dt_ms / kFrameMs);
    vx_ *= decay;
    vy_ *= decay;
    notify("moved", content_->x, content_->y);
    return;
  }
  vx_ = vy_ = 0;
  if (outside)  // spring back from a bounce
    scrollToPosition(std::clamp(cx, min_x(), 0.0), std::clamp(cy, min_y(), 0.0), kSpringBackMs);
}

}  // namespace engine
