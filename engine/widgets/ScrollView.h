#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Display.h"

namespace engine {

class Engine;

// "began" when a drag starts, "moved" while the content moves (drag, momentum or scrollToPosition),
// "ended" when the finger lifts.
struct ScrollEvent {
  std::string phase;
  double x = 0, y = 0;  // the finger (content coordinates); the content position for momentum moves
};

struct ScrollViewOptions {
  double left = 0, top = 0, width = 480, height = 320;
  double scrollWidth = 0, scrollHeight = 0;  // the content's size; 0: the view's own
  bool horizontalScrollDisabled = false, verticalScrollDisabled = false;
  bool isBounceEnabled = true;  // dragged past its ends the content follows half-way and springs back
  bool hideScrollBar = false;
  bool hideBackground = true;
  Color backgroundColor{1, 1, 1, 1};
  std::function<void(const ScrollEvent&)> listener;
};

// A clipping view over a content group that scrolls with the finger. insert() puts objects into the
// content; the content's origin is the view's top-left corner. A child that takes a touch itself hands
// it over with takeFocus(event): the child hears "cancelled" and the view scrolls from there on.
class ScrollView : public Container {
 public:
  static constexpr double kSpringBackMs = 300;
  static constexpr double kMomentumDecayPerFrame = 0.92;

  static std::shared_ptr<ScrollView> create(Engine& engine, const ScrollViewOptions& options);
  ScrollView(Engine& engine, const ScrollViewOptions& options);
  ~ScrollView() override;

  void insert(const ObjectPtr& child);
  Group& content() { return *content_; }

  // The content's offset: 0 at the start, negative scrolled on.
  Point getContentPosition() const { return {content_->x, content_->y}; }
  // Moves the content to x, y (offsets as above) over time ms; a missing axis stays.
  void scrollToPosition(std::optional<double> x, std::optional<double> y, double time = 400,
                        std::function<void()> onComplete = nullptr);
  void setScrollWidth(double w);
  void setScrollHeight(double h);
  void setIsLocked(bool locked) { locked_ = locked; }

  // Takes over an open touch from whoever holds its focus: that object hears "cancelled", the view
  // holds the focus and scrolls from the event's point.
  void takeFocus(const TouchEvent& event);

 private:
  bool on_touch(const TouchEvent& e);
  void begin_drag(const TouchEvent& e);
  void frame(double dt_ms);
  void place(double x, double y);
  double min_x() const;
  double min_y() const;
  // A dragged position past an end: half-way past it with bounce, else at it.
  double stretch(double v, double lo) const;
  void update_bars();
  void notify(const char* phase, double x, double y);

  Engine& engine_;
  ScrollViewOptions options_;
  std::shared_ptr<Rect> background_;
  std::shared_ptr<Group> content_;
  std::shared_ptr<Rect> vbar_, hbar_;
  ListenerId frame_listener_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool locked_ = false;
  bool dragging_ = false;
  int touch_id_ = 0;
  double grab_x_ = 0, grab_y_ = 0;        // finger where the drag (re)started
  double grabbed_x_ = 0, grabbed_y_ = 0;  // content position then
  double last_x_ = 0, last_y_ = 0, last_time_ = 0;
  double vx_ = 0, vy_ = 0;  // px per ms
  struct Glide {
    double fromX, fromY, toX, toY, time, elapsed;
    std::function<void()> onComplete;
  };
  std::optional<Glide> glide_;
};

}  // namespace engine
