// A scroll view that lays objects out cell by cell: the decoration menus of the flower shop and the
// scarecrow.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Events.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextField.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

// The scroll view's own events: "began", "moved", "ended".
using ScrollEvent = engine::ScrollEvent;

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
  bool hideScrollBar = false;
};

// The widget library's scroll view (bouncing at its ends, on a transparent background) that places the
// objects added to it by a layout and grows its scroll area to hold them.
class ScrollLayout {
 public:
  // A scroll view at (left, top) of width x height; the caller inserts `view` into its group.
  static std::shared_ptr<ScrollLayout> create(engine::Engine& engine, double left, double top, double width,
                                              double height, ScrollLayoutOptions options = {});
  ScrollLayout(const ScrollLayout&) = delete;
  ScrollLayout& operator=(const ScrollLayout&) = delete;

  // Places the object by the layout, inserts it into the scrolled content and appends it to `data`;
  // answers `count`. A grid object gets its place among the grid's objects (from 1) as data "gridIndex".
  int add(const engine::ObjectPtr& object);
  // Scrolls the content to y (0: its top at the view's top) over time ms.
  void scrollToPosition(double y, double time) { view->scrollToPosition(std::nullopt, y, time); }
  // Carries on a touch that began on something inside the view as a scroll of the view.
  void takeFocus(const engine::TouchEvent& event) { view->takeFocus(event); }

  std::shared_ptr<engine::ScrollView> view;  // clips to its area, anchored at its top-left corner
  std::shared_ptr<engine::Group> content;    // the view's scrolled content
  std::vector<engine::ObjectPtr> data;
  int count = 0;
  const int col;
  const double cellWidth, cellHeight, spaceH, spaceV;
  const double colWidth, rowHeight;
  const std::string layout;
  double contentX = 0, contentY = 0;

 private:
  ScrollLayout(engine::Engine& engine, const ScrollLayoutOptions& options);

  engine::Engine& engine_;
};

// What the two widget buttons hand their listener: {action = the button's data "action"}.
using WidgetListener = std::function<void(const nlohmann::json& event)>;

// The widget factory the start-up publishes.
class WidgetHelper {
 public:
  explicit WidgetHelper(engine::Engine& engine) : engine_(engine) {}
  std::shared_ptr<ScrollLayout> newScrollLayout(double left, double top, double width, double height,
                                                ScrollLayoutOptions options = {}) const {
    return ScrollLayout::create(engine_, left, top, width, height, std::move(options));
  }

  // A native one-line text field centred on (x, y) in the bold system font; on Android it is 10 units
  // taller and its font 4 points smaller. (The original's fifth argument was never read.)
  std::shared_ptr<engine::TextField> newTextField(double x, double y, double width, double height,
                                                  double fontSize) const;
  // A button of the default image's own pixel size that shows overFile while pressed; a touch that ends
  // on it calls the listener.
  std::shared_ptr<engine::ImageButton> newButton2Images(const std::string& defaultFile,
                                                        const std::string& overFile,
                                                        WidgetListener listener) const;
  // A rounded-rectangle button with a stroke 4 units wide and the label; a press calls the listener.
  std::shared_ptr<engine::ShapeButton> newRoundedRectButton(
      double width, double height, double cornerRadius, engine::Color fillColor, engine::Color strokeColor,
      double fontSize, engine::Color labelColor, const std::string& label, WidgetListener listener) const;

 private:
  engine::Engine& engine_;
};

}  // namespace TrunelLib
