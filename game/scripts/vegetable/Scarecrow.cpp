/*
 * Builds the garden's scarecrow as a scaled group holding one bare picture and a hint, which is
 * switched on before the figure is returned.
 */
#include "game/scripts/vegetable/Scarecrow.h"

#include "engine/Engine.h"
#include "game/scripts/Tool.h"

namespace scripts::vegetable {

void Scarecrow::setHintActive(bool on) {
  if (hint) hint->setHintActive(on);
}

std::shared_ptr<Scarecrow> Scarecrow::create(engine::Engine& engine, engine::Group& parent) {
  auto figure = std::make_shared<Scarecrow>();
  figure->name = "scarecrow";
  parent.insert(figure);
  figure->x = kX;
  figure->y = kY;
  figure->xScale = figure->yScale = kScale;
  figure->data()["originScale"] = kScale;
  auto base = engine.stage().newImage(figure.get(), "images/scene_2_2/base.png");
  // The picture's bottom edge lies on the group's origin, so kY is the ground line.
  base->anchorY = 1;
  figure->hint = Hint::attach(engine, figure, std::nullopt, kHintMs);
  figure->setHintActive(true);
  return figure;
}

}  // namespace scripts::vegetable
