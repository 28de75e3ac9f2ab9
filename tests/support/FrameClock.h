#pragma once
#include <functional>

namespace testing_support {

// Steps a clock in 60 fps frames, as the engine loop does, calling `tick` with each frame's time.
class FrameClock {
 public:
  explicit FrameClock(std::function<void(double now_ms)> tick) : tick_(std::move(tick)) {}
  void run(double ms) {
    const double end = now_ + ms;
    while (now_ + kFrameMs <= end + 1e-9) {
      now_ += kFrameMs;
      tick_(now_);
    }
  }
  double now() const { return now_; }

 private:
  static constexpr double kFrameMs = 1000.0 / 60;
  std::function<void(double)> tick_;
  double now_ = 0;
};

}  // namespace testing_support
