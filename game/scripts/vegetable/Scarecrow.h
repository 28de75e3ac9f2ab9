// The garden's scarecrow figure: a group standing on its base point in the garden, with what the garden
// tracks of it through a visit.
#pragma once

#include <memory>

#include "engine/Display.h"

namespace engine {
class Engine;
}
namespace scripts {
class Hint;
}

namespace scripts::vegetable {

class Scarecrow : public engine::Group {
 public:
  static constexpr double kX = 201, kY = 201, kScale = 0.38;
  static constexpr double kHintMs = 15000;

  bool done = false;           // dressed at least once this visit
  int numPlaced = 0;           // pieces on it; the crows flee from 1 on
  bool tapped = false;         // a lock: while set a touch on it does nothing
  std::shared_ptr<Hint> hint;  // two bounces to 1.15 times its scale every 15 s
  void setHintActive(bool on);

  // The bare figure at (201, 201), scale 0.38, holding "images/scene_2_2/base.png" on its bottom centre,
  // its hint on; inserted into parent.
  static std::shared_ptr<Scarecrow> create(engine::Engine& engine, engine::Group& parent);
};

}  // namespace scripts::vegetable
