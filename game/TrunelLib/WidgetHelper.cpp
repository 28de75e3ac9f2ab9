/*
 * Builds the game's widgets on top of the engine's own. A ScrollLayout wraps an engine scroll
 * view; add places one object, inserts it into the view and updates the scroll area, so positions
 * depend on the order of the calls. The two button makers pass their engine events through
 * widget_call, which hands the caller's listener the action stored on the button.
 */
#include "game/TrunelLib/WidgetHelper.h"

#include <algorithm>
#include <sstream>

#include "engine/Engine.h"
#include "engine/text/SystemFonts.h"
#include "game/TrunelLib/PngHelper.h"

namespace TrunelLib {

std::shared_ptr<ScrollLayout> ScrollLayout::create(engine::Engine& engine, double left, double top,
                                                   double width, double height, ScrollLayoutOptions options) {
  std::shared_ptr<ScrollLayout> layout(new ScrollLayout(engine, options));
  engine::ScrollViewOptions view;
  view.left = left;
  view.top = top;
  view.width = width;
  view.height = height;
  view.horizontalScrollDisabled = options.horizontalScrollDisabled;
  view.verticalScrollDisabled = options.verticalScrollDisabled;
  view.isBounceEnabled = true;
  view.hideScrollBar = options.hideScrollBar;
  // A transparent grey background takes the touches that fall between the objects.
  view.hideBackground = false;
  view.backgroundColor = {0.8f, 0.8f, 0.8f, 0};
  view.listener = std::move(options.scrollListener);
  layout->view = engine::ScrollView::create(engine, view);
  layout->content = std::static_pointer_cast<engine::Group>(layout->view->content().ptr());
  return layout;
}

// `col` is raised to at least 1 because add divides by it. Each cell includes one gap: the default
// sizes give a colWidth of 145 + 3 = 148 and a rowHeight of 212 + 3 = 215.
ScrollLayout::ScrollLayout(engine::Engine& engine, const ScrollLayoutOptions& options)
    : col(std::max(1, options.col)),
      cellWidth(options.cellWidth),
      cellHeight(options.cellHeight),
      spaceH(options.spaceH),
      spaceV(options.spaceV),
      colWidth(options.cellWidth + options.spaceH),
      rowHeight(options.cellHeight + options.spaceV),
      layout(options.layout),
      engine_(engine) {}

// An unknown layout name leaves the object's position alone but still inserts it. Only the grid
// advances `count`; the other two layouts return it unchanged.
int ScrollLayout::add(const engine::ObjectPtr& object) {
  if (layout == "grid") {
    const int n = count;
    const int column = n % col;
    const int row = n / col;
    // The object is centred in its cell, whatever its size. With the defaults the fourth object
    // has n = 3, so column 1 and row 1, and lands at x = 148 + 74 = 222, y = 215 + 107.5 = 322.5.
    object->anchorX = object->anchorY = 0.5;
    object->x = column * colWidth + colWidth / 2;
    object->y = row * rowHeight + rowHeight / 2;
    std::ostringstream line;
    line << "add sprite: " << column * colWidth << ", " << row * rowHeight << ", " << n;
    engine_.log().print(line.str());
    count = n + 1;
    object->data()["gridIndex"] = count;
  } else if (layout == "horizontal") {
    object->anchorX = object->anchorY = 0;
    // contentX is the far edge of the last object. With a gap of 3 and objects 100 wide, the first
    // sits at 3 and the second at 103 + 3 = 106; y is left alone.
    object->x = contentX + spaceH;
    contentX += object->width() + spaceH;
  } else if (layout == "vertical") {
    object->anchorX = object->anchorY = 0;
    object->y = contentY + spaceV;
    contentY += object->height() + spaceV;
  }
  // Inserted before the measuring below, so that the bounds can include the new object.
  view->insert(object);
  data.push_back(object);
  // The scroll area starts as the view's own size and grows to the content's far edges.
  const engine::Bounds extent = content->localBounds();
  view->setScrollWidth(std::max(view->width(), extent.xMax));
  view->setScrollHeight(std::max(view->height(), extent.yMax));
  return count;
}

namespace {
// The listener's record: the button's own `action`, read when it acts.
engine::ButtonListener widget_call(WidgetListener listener) {
  // Without a target or an action the record carries null; an empty listener is skipped.
  return [listener = std::move(listener)](const engine::ButtonEvent& e) {
    if (listener)
      listener(
          {{"action", e.target ? e.target->data().value("action", nlohmann::json()) : nlohmann::json()}});
  };
}
}  // namespace

std::shared_ptr<engine::TextField> WidgetHelper::newTextField(double x, double y, double width, double height,
                                                              double fontSize) const {
  // A height of 40 and a font size of 18 become 50 and 14 on Android.
  const bool android = engine_.system().platform() == "android";
  engine::TextFieldOptions o;
  o.width = width;
  o.height = android ? height + 10 : height;
  o.font = engine::kBoldSystemFont;
  o.fontSize = android ? fontSize - 4 : fontSize;
  auto field = engine::TextField::create(engine_, o);
  field->x = x;
  field->y = y;
  return field;
}

std::shared_ptr<engine::ImageButton> WidgetHelper::newButton2Images(const std::string& defaultFile,
                                                                    const std::string& overFile,
                                                                    WidgetListener listener) const {
  // Only the default image is measured; overFile has no part in the button's size.
  const auto size = PngHelper::getPngInfo(engine_.stage(), defaultFile);
  engine::ImageButtonOptions o;
  o.defaultFile = defaultFile;
  o.overFile = overFile;
  o.width = size.width;
  o.height = size.height;
  o.listeners.onRelease = widget_call(std::move(listener));
  return engine::ImageButton::create(engine_, o);
}

std::shared_ptr<engine::ShapeButton> WidgetHelper::newRoundedRectButton(
    double width, double height, double cornerRadius, engine::Color fillColor, engine::Color strokeColor,
    double fontSize, engine::Color labelColor, const std::string& label, WidgetListener listener) const {
  engine::ShapeButtonOptions o;
  o.label = label;
  o.width = width;
  o.height = height;
  o.cornerRadius = cornerRadius;
  o.fill = fillColor;
  o.stroke = strokeColor;
  o.strokeWidth = 4;
  o.fontSize = fontSize;
  o.labelColor = labelColor;
  o.listeners.onPress = widget_call(std::move(listener));
  return engine::ShapeButton::create(engine_, o);
}

}  // namespace TrunelLib
