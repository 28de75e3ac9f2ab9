#include "game/scripts/green-house/GHCommon.h"

#include <algorithm>

#include "engine/Engine.h"

namespace scripts {

std::shared_ptr<ProgressBar> ProgressBar::create(engine::Scene& scene,
                                                 const TrunelLib::ScreenGeometry& geometry, double initial,
                                                 double x, double y) {
  auto& stage = scene.engine().stage();
  std::shared_ptr<ProgressBar> p(new ProgressBar(scene.engine()));
  p->group = stage.newGroup(scene.view.get());
  p->group->name = "progress";
  const auto makeRect = [&](float r, float g, float b) {
    auto rect = stage.newRect(p->group.get(), x, y, geometry.screenW, kHeight);
    rect->anchorX = 0;
    rect->anchorY = 1;
    rect->x = x;
    rect->y = y;
    rect->setFillColor(r, g, b);
    return rect;
  };
  p->bg = makeRect(0, 0, 0);
  p->bar = makeRect(1, 1, 22.0f / 255.0f);
  p->bar->name = "progress-bar";
  p->bar->xScale = initial;
  p->init(kEmpty);
  return p;
}

void ProgressBar::slide(bool in, std::function<void()> onComplete) {
  engine_.tweens().cancel(slide_);
  if (!group) return;
  slide_ = engine_.tweens().to(group, {.y = shownY_ + (in ? 0 : kHeight), .alpha = in ? 1.0 : 0.0},
                               {.time = in ? kSlideInMs : kSlideOutMs,
                                .easing = in ? engine::easing::inSine : engine::easing::outSine,
                                .onComplete = std::move(onComplete)});
}

void ProgressBar::set(double value, double delay) {
  slide(value > kEmpty);
  const double clamped = value <= 0 ? 0.01 : std::min(value, 1.0);
  engine_.tweens().cancel(progressTransition);
  if (!bar) return;
  progressTransition = engine_.tweens().to(bar, {.xScale = clamped}, {.time = kFillMs, .delay = delay});
}

void ProgressBar::init(double value) {
  const double clamped = value < 0 ? 0.01 : std::min(value, 1.0);
  engine_.tweens().cancel(progressTransition);
  std::weak_ptr<engine::Rect> weakBar = bar;
  slide(clamped > kEmpty, [weakBar, clamped] {
    if (const auto b = weakBar.lock()) b->xScale = clamped;
  });
}

void ProgressBar::show() { slide(true); }
void ProgressBar::hide() { slide(false); }

}  // namespace scripts
