// A scroll view that lays objects out cell by cell: the decoration menus of the flower shop and the
// scarecrow.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Events.h"
#include "engine/Tweens.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

struct ScrollEvent {
  std::string phase;    // "began", "moved", "ended"
  double x = 0, y = 0;  // the content's scroll position
};

struct ScrollLayoutOptions {
  int col = 2;
  double cellWidth = 145;
  double cellHeight = 212;
  double spaceH = 3;
  double spaceV = 3;
  // "grid": cell by cell, col to a row; "horizontal": side by side; "vertical": one under the other.
  std::string layout = "grid";
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  std::function<void(const ScrollEvent&)> scrollListener;
};

class ScrollLayout : public std::enable_shared_from_this<ScrollLayout> {
 public:
  static constexpr double kBounceMs = 400;

  // A scroll view at (left, top) of width x height; the caller inserts `view` into its group.
  static std::shared_ptr<ScrollLayout> create(engine::Engine& engine, double left, double top, double width,
                                              double height, ScrollLayoutOptions options = {});
  ~ScrollLayout();
  ScrollLayout(const ScrollLayout&) = delete;
  ScrollLayout& operator=(const ScrollLayout&) = delete;

  // Places the object by the layout, inserts it into the scrolled content and appends it to `data`;
  // answers `count`. A grid object gets its place among the grid's objects (from 1) as data "gridIndex".
  int add(const engine::ObjectPtr& object);
  // Scrolls the content to y (0: its top at the view's top) over time ms.
  void scrollToPosition(double y, double time);
  // Carries on a touch that began on something inside the view as a scroll of the view.
  void takeFocus(const engine::TouchEvent& event);

  std::shared_ptr<engine::Container> view;  // clips to its area, anchored at its top-left corner
  std::shared_ptr<engine::Group> content;   // scrolled inside view
  std::vector<engine::ObjectPtr> data;
  int count = 0;
  const int col;
  const double cellWidth, cellHeight, spaceH, spaceV;
  const double colWidth, rowHeight;
  const std::string layout;
  double contentX = 0, contentY = 0;

 private:
  ScrollLayout(engine::Engine& engine, double width, double height, ScrollLayoutOptions options);
  bool touch(const engine::TouchEvent& event);
  void notify(const std::string& phase) const;
  // The content's scroll limits along one axis: from -(content extent - view extent) to 0.
  double lowest(double contentExtent, double viewExtent) const {
    return std::min(0.0, viewExtent - contentExtent);
  }
  void settle();

  engine::Engine& engine_;
  ScrollLayoutOptions options_;
  double grabX_ = 0, grabY_ = 0;  // the content's position when the drag began
  engine::Tween settling_;
};

// The widget factory the start-up publishes.
class WidgetHelper {
 public:
  explicit WidgetHelper(engine::Engine& engine) : engine_(engine) {}
  std::shared_ptr<ScrollLayout> newScrollLayout(double left, double top, double width, double height,
                                                ScrollLayoutOptions options = {}) const {
    return ScrollLayout::create(engine_, left, top, width, height, std::move(options));
  }

 private:
  engine::Engine& engine_;
};

}  // namespace TrunelLib
