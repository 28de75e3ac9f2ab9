#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Display.h"

namespace engine {

class Engine;
class Button;

// A button's touch phases: "began", "moved", "ended", "cancelled". withinBounds: the finger is over the
// button (an "ended" outside it is no release).
struct ButtonEvent {
  std::string phase;
  Button* target = nullptr;
  double x = 0, y = 0;
  bool withinBounds = true;
};
using ButtonListener = std::function<void(const ButtonEvent&)>;

struct ButtonListeners {
  ButtonListener onPress;    // the touch began on the button
  ButtonListener onRelease;  // it ended over the button
  ButtonListener onEvent;    // every phase
};

// A group that acts as one button: a touch that begins on it holds the touch's focus until it ends,
// shows the pressed look while the finger is over it, and calls the listeners. A disabled button lets
// touches pass.
class Button : public Group {
 public:
  Button(Engine& engine, ButtonListeners listeners);
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isPressed() const { return pressed_; }
  std::string id;  // free for the caller

 protected:
  virtual void showPressed(bool pressed) = 0;

 private:
  bool on_touch(const TouchEvent& e);
  Engine& engine_;
  ButtonListeners listeners_;
  bool enabled_ = true;
  bool pressed_ = false;
  bool tracking_ = false;
};

struct ImageButtonOptions {
  std::string defaultFile, overFile;  // overFile "" shows the default image while pressed
  double width = 0, height = 0;       // 0: the default image's own size
  std::string label;
  std::string font;  // "" for the system font
  double fontSize = 14;
  Color labelColor{1, 1, 1, 1}, labelOverColor{1, 1, 1, 1};
  ButtonListeners listeners;
};

// An image button: the default image, swapped for the pressed one while held.
class ImageButton : public Button {
 public:
  static std::shared_ptr<ImageButton> create(Engine& engine, const ImageButtonOptions& options,
                                             Group* parent = nullptr);
  ImageButton(Engine& engine, ButtonListeners listeners) : Button(engine, std::move(listeners)) {}
  const std::shared_ptr<Image>& defaultImage() const { return default_; }
  const std::shared_ptr<Image>& overImage() const { return over_; }
  const std::shared_ptr<Text>& label() const { return label_; }

 private:
  void showPressed(bool pressed) override;
  std::shared_ptr<Image> default_, over_;
  std::shared_ptr<Text> label_;
  Color label_color_, label_over_color_;
};

struct ShapeButtonOptions {
  std::string label;
  double width = 150, height = 30;
  double cornerRadius = 0;
  Color fill{1, 1, 1, 1}, stroke{0, 0, 0, 1};
  double strokeWidth = 0;
  double fontSize = 14;
  Color labelColor{0, 0, 0, 1};
  ButtonListeners listeners;
};

// A rounded-rectangle button with its fill, stroke and label; its fill darkens while pressed.
class ShapeButton : public Button {
 public:
  static std::shared_ptr<ShapeButton> create(Engine& engine, const ShapeButtonOptions& options,
                                             Group* parent = nullptr);
  ShapeButton(Engine& engine, ButtonListeners listeners) : Button(engine, std::move(listeners)) {}
  const std::shared_ptr<Rect>& plate() const { return plate_; }
  const std::shared_ptr<Text>& label() const { return label_; }

 protected:
  // Draws the plate and the label and puts the button into parent (the stage when null).
  void build(Engine& engine, const ShapeButtonOptions& options, Group* parent);

 private:
  void showPressed(bool pressed) override;
  std::shared_ptr<Rect> plate_;
  std::shared_ptr<Text> label_;
  Color fill_;
};

struct PushButtonOptions {
  std::string label;
  double width = 150, height = 30;
  double fontSize = 12;
  ButtonListeners listeners;
};

// The flat, lightly rounded push button of the debug panels: a grey-blue plate with a white label,
// darker while pressed.
class PushButton : public ShapeButton {
 public:
  static std::shared_ptr<PushButton> create(Engine& engine, const PushButtonOptions& options,
                                            Group* parent = nullptr);
  PushButton(Engine& engine, ButtonListeners listeners) : ShapeButton(engine, std::move(listeners)) {}
};

}  // namespace engine
