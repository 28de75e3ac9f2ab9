#pragma once
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace engine {

class Text;
class Rect;

// The engine's own scene for trying the platform out: a title, a button that changes colour and label
// when tapped, and a turning flower.
class DemoScene : public Scene {
 public:
  static constexpr const char* kName = "engine.demo";
  void create(const SceneEvent& event) override;

  int taps() const { return taps_; }

 private:
  int taps_ = 0;
};

}  // namespace engine
