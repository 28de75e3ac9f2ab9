#pragma once
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace testing_support {

// A small scene of the engine alone for the driver's tests: a title, a button that changes colour and label
// when tapped, and a turning flower.
class DemoScene : public engine::Scene {
 public:
  static constexpr const char* kName = "engine.demo";
  void create(const engine::SceneEvent& event) override;

  int taps() const { return taps_; }

 private:
  int taps_ = 0;
};

}  // namespace testing_support
