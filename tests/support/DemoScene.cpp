/*
 * Builds a small scene straight from engine objects, so the driver can be tested without the game.
 * create() puts everything into the scene's view; from then on taps on the button and frame events
 * change it. The names given to objects let a test find them in a dump.
 */
#include "support/DemoScene.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"

namespace testing_support {

using namespace engine;

void DemoScene::create(const SceneEvent&) {
  Stage& stage = engine().stage();
  Screen& screen = engine().screen();
  // An existing view is kept, while the tap count starts again with each create().
  if (!view) view = stage.newGroup();
  taps_ = 0;

  // A sky over a meadow, across the whole window.
  auto sky = stage.newRect(view.get(), 240, 160, screen.actualContentWidth(), screen.actualContentHeight());
  sky->setFillColor(0.66f, 0.86f, 0.98f);
  auto meadow = stage.newRect(view.get(), 240, 290, screen.actualContentWidth(), 100);
  meadow->setFillColor(0.45f, 0.76f, 0.35f);

  auto title = stage.newText(view.get(), {.text = "Plantivo", .x = 240, .y = 60, .fontSize = 40});
  title->name = "title";
  title->setFillColor(0.16f, 0.38f, 0.2f);

  auto button = stage.newRoundedRect(view.get(), 240, 160, 170, 52, 14);
  button->name = "button";
  button->setFillColor(0.98f, 0.6f, 0.2f);
  button->strokeWidth = 3;
  button->setStrokeColor(1, 1, 1);
  auto label = stage.newText(view.get(), {.text = "Tap me", .x = 240, .y = 160, .fontSize = 22});
  label->name = "buttonLabel";

  // The listener is handed to the button, so a shared pointer in its capture could keep the button
  // alive through itself. The captured scene pointer is bare and must outlive the listener.
  std::weak_ptr<Rect> weak_button = button;
  std::weak_ptr<Text> weak_label = label;
  button->addTapListener([this, weak_button, weak_label](const TapEvent&) {
    ++taps_;
    if (auto b = weak_button.lock())
      b->setFillColor(taps_ % 2 ? Color{0.3f, 0.55f, 0.95f, 1} : Color{0.98f, 0.6f, 0.2f, 1});
    if (auto l = weak_label.lock()) l->setText("Tapped " + std::to_string(taps_));
    return true;
  });

  // A flower of circles that keeps turning.
  auto flower = stage.newGroup(view.get());
  flower->name = "flower";
  flower->x = 400;
  flower->y = 250;
  for (int i = 0; i < 6; ++i) {
    // Six steps of 60 degrees close the circle of petals.
    const double a = i * std::numbers::pi / 3;
    auto petal = stage.newCircle(flower.get(), 18 * std::cos(a), 18 * std::sin(a), 12);
    petal->setFillColor(0.95f, 0.45f, 0.65f);
  }
  auto heart = stage.newCircle(flower.get(), 0, 0, 10);
  heart->setFillColor(1, 0.85f, 0.2f);
  std::weak_ptr<Group> weak_flower = flower;
  engine().events().addFrameListener(flower, [weak_flower](double dt_ms) {
    // 0.09 degrees per ms is 90 a second, a full turn in 4 seconds whatever the frame length; the
    // remainder keeps the angle below 360.
    if (auto f = weak_flower.lock()) f->rotation = std::fmod(f->rotation + dt_ms * 0.09, 360);
  });
}

}  // namespace testing_support
