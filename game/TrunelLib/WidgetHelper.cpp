#include "game/TrunelLib/WidgetHelper.h"

#include <algorithm>
#include <sstream>

#include "engine/Engine.h"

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

int ScrollLayout::add(const engine::ObjectPtr& object) {
  if (layout == "grid") {
    const int n = count;
    const int column = n % col;
    const int row = n / col;
    object->anchorX = object->anchorY = 0.5;
    object->x = column * colWidth + colWidth / 2;
    object->y = row * rowHeight + rowHeight / 2;
    std::ostringstream line;
    line << "add sprite: " << column * colWidth << ", " << row * rowHeight << ", " << n;
    engine_.log().print(line.str());
    count = n + 1;
    object->data["gridIndex"] = count;
  } else if (layout == "horizontal") {
    object->anchorX = object->anchorY = 0;
    object->x = contentX + spaceH;
    contentX += object->width() + spaceH;
  } else if (layout == "vertical") {
    object->anchorX = object->anchorY = 0;
    object->y = contentY + spaceV;
    contentY += object->height() + spaceV;
  }
  view->insert(object);
  data.push_back(object);
  // The scroll area starts as the view's own size and grows to the content's far edges.
  const engine::Bounds extent = content->localBounds();
  view->setScrollWidth(std::max(view->width(), extent.xMax));
  view->setScrollHeight(std::max(view->height(), extent.yMax));
  return count;
}

}  // namespace TrunelLib
