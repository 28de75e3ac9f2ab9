#include "game/TrunelLib/WidgetHelper.h"

#include <algorithm>
#include <sstream>

#include "engine/Engine.h"

namespace TrunelLib {
namespace {

// Beyond its ends the content follows the finger at half the finger's travel.
double elastic(double position, double lowest) {
  if (position > 0) return position / 2;
  if (position < lowest) return lowest + (position - lowest) / 2;
  return position;
}

}  // namespace

std::shared_ptr<ScrollLayout> ScrollLayout::create(engine::Engine& engine, double left, double top,
                                                   double width, double height, ScrollLayoutOptions options) {
  std::shared_ptr<ScrollLayout> layout(new ScrollLayout(engine, width, height, std::move(options)));
  layout->view->x = left;
  layout->view->y = top;
  std::weak_ptr<ScrollLayout> weak = layout;
  layout->view->addTouchListener([weak](const engine::TouchEvent& event) {
    const auto self = weak.lock();
    return self ? self->touch(event) : false;
  });
  return layout;
}

ScrollLayout::ScrollLayout(engine::Engine& engine, double width, double height, ScrollLayoutOptions options)
    : col(std::max(1, options.col)),
      cellWidth(options.cellWidth),
      cellHeight(options.cellHeight),
      spaceH(options.spaceH),
      spaceV(options.spaceV),
      colWidth(options.cellWidth + options.spaceH),
      rowHeight(options.cellHeight + options.spaceV),
      layout(options.layout),
      engine_(engine),
      options_(std::move(options)) {
  view = engine.stage().newContainer(nullptr, width, height);
  view->anchorX = view->anchorY = 0;
  // The transparent background takes the touches that fall between the objects.
  const auto background = engine.stage().newRect(view.get(), width / 2, height / 2, width, height);
  background->setFillColor(0.8f, 0.8f, 0.8f, 0);
  background->alpha = 0;
  background->isHitTestable = true;
  content = engine.stage().newGroup(view.get());
}

ScrollLayout::~ScrollLayout() { engine_.tweens().cancel(settling_); }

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
  content->insert(object);
  data.push_back(object);
  return count;
}

void ScrollLayout::notify(const std::string& phase) const {
  if (options_.scrollListener) options_.scrollListener({phase, content->x, content->y});
}

void ScrollLayout::takeFocus(const engine::TouchEvent& event) {
  engine_.input().setFocus(view.get(), event.id);
  engine::TouchEvent began = event;
  began.phase = engine::TouchPhase::Began;
  touch(began);
}

bool ScrollLayout::touch(const engine::TouchEvent& event) {
  const engine::Bounds extent = content->localBounds();
  const double lowestX = lowest(std::max(0.0, extent.xMax), view->width());
  const double lowestY = lowest(std::max(0.0, extent.yMax), view->height());
  switch (event.phase) {
    case engine::TouchPhase::Began:
      engine_.tweens().cancel(settling_);
      engine_.input().setFocus(view.get(), event.id);
      grabX_ = content->x - (event.x - event.xStart);
      grabY_ = content->y - (event.y - event.yStart);
      notify("began");
      break;
    case engine::TouchPhase::Moved:
      if (!options_.horizontalScrollDisabled) content->x = elastic(grabX_ + event.x - event.xStart, lowestX);
      if (!options_.verticalScrollDisabled) content->y = elastic(grabY_ + event.y - event.yStart, lowestY);
      notify("moved");
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      engine_.input().setFocus(nullptr, event.id);
      settle();
      notify("ended");
      break;
  }
  return true;
}

// A content pulled beyond an end bounces back to it.
void ScrollLayout::settle() {
  const engine::Bounds extent = content->localBounds();
  const double x = std::clamp(content->x, lowest(std::max(0.0, extent.xMax), view->width()), 0.0);
  const double y = std::clamp(content->y, lowest(std::max(0.0, extent.yMax), view->height()), 0.0);
  if (x == content->x && y == content->y) return;
  settling_ =
      engine_.tweens().to(content, {.x = x, .y = y}, {.time = kBounceMs, .easing = engine::easing::outQuad});
}

void ScrollLayout::scrollToPosition(double y, double time) {
  engine_.tweens().cancel(settling_);
  settling_ = engine_.tweens().to(content, {.y = y}, {.time = time});
}

}  // namespace TrunelLib
