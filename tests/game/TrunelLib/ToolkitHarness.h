#pragma once
// A headless engine over temporary folders with a scripted finger, for the toolkit's own tests.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/TestPaths.h"

namespace TrunelLib::testing {

struct ToolkitHarness {
  testing_support::TempDir docs, res;
  engine::Engine engine{engine::EngineConfig{.headless = true,
                                             .documents = docs.path(),
                                             .resources = res.path(),
                                             .seed = 1,
                                             .epoch = 1'700'000'000}};
  std::vector<std::string> printed;

  ToolkitHarness() {
    engine.log().setTap([this](std::string_view line) { printed.emplace_back(line); });
  }

  void wait(double ms) { engine.advance(ms); }
  // One frame's worth of waiting, as the loop delivers it.
  void frame() { engine.advance(engine.frameMs()); }
  void touch(double x, double y) { engine.input().touch(engine::TouchPhase::Began, x, y); }
  void move(double x, double y) { engine.input().touch(engine::TouchPhase::Moved, x, y); }
  void release(double x, double y) { engine.input().touch(engine::TouchPhase::Ended, x, y); }
  // A finger put down at the first point and moved to the second over ms, one move a frame; it stays
  // down at the end.
  void dragTo(double x1, double y1, double x2, double y2, double ms) {
    const int frames = std::max(1, static_cast<int>(ms / engine.frameMs()));
    for (int i = 1; i <= frames; ++i) {
      const double t = static_cast<double>(i) / frames;
      move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
      frame();
    }
  }
  int printedCount(const std::string& part) const {
    int n = 0;
    for (const auto& line : printed) n += line.find(part) != std::string::npos;
    return n;
  }
};

}  // namespace TrunelLib::testing
