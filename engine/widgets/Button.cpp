/*
 * Turns the touches on a group into press, release and phase callbacks, and builds the image and
 * shape kinds of button. on_touch() keeps the state and calls showPressed(), which each kind draws
 * in its own way. The create functions make the object first, then its parts, and insert it into
 * the parent or the stage root last.
 */
#include "engine/widgets/Button.h"

#include "engine/Engine.h"

namespace engine {

Button::Button(Engine& engine, ButtonListeners listeners)
    : engine_(engine), listeners_(std::move(listeners)) {
  // The listener lives in the button itself, so `this` outlives every call of it.
  addTouchListener([this](const TouchEvent& e) { return on_touch(e); });
}

// Disabling during a touch drops the pressed look without telling the listeners. Enabling again
// does not resume that touch, since on_touch() waits for a new Began.
void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled && tracking_) {
    tracking_ = false;
    pressed_ = false;
    showPressed(false);
  }
}

bool Button::on_touch(const TouchEvent& e) {
  if (!enabled_) return false;
  // A finger that slid in from elsewhere had no Began here, so its phases are refused.
  if (e.phase != TouchPhase::Began && !tracking_) return false;
  ButtonEvent be{to_string(e.phase), this, e.x, e.y, contentBounds().contains(e.x, e.y)};
  // Held alive through the listeners, which may remove the button.
  const ObjectPtr self = ptr();
  auto call = [&](const ButtonListener& fn) {
    if (fn) engine_.errors().guard("button listener \"" + name + "\"", [&] { fn(be); });
  };
  switch (e.phase) {
    case TouchPhase::Began:
      tracking_ = true;
      // Focus is taken before onPress runs, so the listener already finds the button as the
      // touch's holder.
      engine_.input().setFocus(this, e.id);
      pressed_ = true;
      showPressed(true);
      call(listeners_.onPress);
      break;
    case TouchPhase::Moved:
      // Redraws only when the finger crosses the edge; sliding back in presses the button again.
      if (pressed_ != be.withinBounds) {
        pressed_ = be.withinBounds;
        showPressed(pressed_);
      }
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      tracking_ = false;
      pressed_ = false;
      showPressed(false);
      // Another object may have taken this touch's focus meanwhile, and clearing it then would cut
      // that object off.
      if (engine_.input().focus(e.id) == this) engine_.input().setFocus(nullptr, e.id);
      if (e.phase == TouchPhase::Ended && be.withinBounds) call(listeners_.onRelease);
      break;
  }
  // Runs last, so onPress or onRelease is heard before it.
  call(listeners_.onEvent);
  return true;
}

std::shared_ptr<ImageButton> ImageButton::create(Engine& engine, const ImageButtonOptions& o, Group* parent) {
  auto button = std::make_shared<ImageButton>(engine, o.listeners);
  Stage& stage = engine.stage();
  auto make = [&](const std::string& file) {
    // Both sizes must be above 0; with only one given the image keeps its own size.
    auto img = o.width > 0 && o.height > 0 ? stage.newImageRect(button.get(), file, o.width, o.height)
                                           : stage.newImage(button.get(), file);
    img->x = img->y = 0;
    return img;
  };
  button->default_ = make(o.defaultFile);
  if (!o.overFile.empty()) {
    button->over_ = make(o.overFile);
    button->over_->isVisible = false;
  }
  if (!o.label.empty()) {
    button->label_ = stage.newText(button.get(), {o.label, 0, 0, 0, o.font, o.fontSize, TextAlign::Center});
    button->label_->setFillColor(o.labelColor);
  }
  button->label_color_ = o.labelColor;
  button->label_over_color_ = o.labelOverColor;
  if (parent)
    parent->insert(button);
  else
    stage.root().insert(button);
  return button;
}

void ImageButton::showPressed(bool pressed) {
  if (over_) {
    // Without a pressed image the default one stays visible and only the label's colour changes.
    over_->isVisible = pressed;
    default_->isVisible = !pressed;
  }
  if (label_) label_->setFillColor(pressed ? label_over_color_ : label_color_);
}

std::shared_ptr<PushButton> PushButton::create(Engine& engine, const PushButtonOptions& o, Group* parent) {
  auto button = std::make_shared<PushButton>(engine, o.listeners);
  button->build(engine,
                {.label = o.label,
                 .width = o.width,
                 .height = o.height,
                 .cornerRadius = 3,
                 .fill = {0.33f, 0.47f, 0.6f, 1},
                 .stroke = {0.25f, 0.3f, 0.35f, 1},
                 .strokeWidth = 1,
                 .fontSize = o.fontSize,
                 .labelColor = {1, 1, 1, 1}},
                parent);
  return button;
}

std::shared_ptr<ShapeButton> ShapeButton::create(Engine& engine, const ShapeButtonOptions& o, Group* parent) {
  auto button = std::make_shared<ShapeButton>(engine, o.listeners);
  button->build(engine, o, parent);
  return button;
}

// Called once the shared pointer exists, since the button inserts itself through ptr().
void ShapeButton::build(Engine& engine, const ShapeButtonOptions& o, Group* parent) {
  Stage& stage = engine.stage();
  fill_ = o.fill;
  plate_ = stage.newRoundedRect(this, 0, 0, o.width, o.height, o.cornerRadius);
  plate_->strokeWidth = o.strokeWidth;
  plate_->setStrokeColor(o.stroke.r, o.stroke.g, o.stroke.b, o.stroke.a);
  label_ = stage.newText(this, {o.label, 0, 0, 0, "", o.fontSize, TextAlign::Center});
  label_->setFillColor(o.labelColor);
  // Gives the plate its first fill, so plate_ and fill_ must be set by now.
  showPressed(false);
  if (parent)
    parent->insert(ptr());
  else
    stage.root().insert(ptr());
}

void ShapeButton::showPressed(bool pressed) {
  const float k = pressed ? 0.75f : 1;
  // A channel of 0.6 becomes 0.45 while pressed; alpha keeps its value.
  plate_->setFillColor(fill_.r * k, fill_.g * k, fill_.b * k, fill_.a);
}

}  // namespace engine
