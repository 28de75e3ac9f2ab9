// A full-width image viewer that pages through a list of images by horizontal swipes and reports a tap
// on the current image. The module keeps one viewer at a time: a second view takes the state over.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Tweens.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

class slideView;

// The viewer's group and what it offers its owner.
class SlideViewGroup : public engine::Group {
 public:
  explicit SlideViewGroup(slideView& module) : module_(module) {}
  // Called with {"action": the current index} when the current image is tapped.
  std::function<void(const nlohmann::json& event)> ImageSelectedListener;
  void jumpToImage(int index);
  void cleanUp();

 private:
  slideView& module_;
};

class slideView {
 public:
  static constexpr double kGap = 20;
  static constexpr double kSwipe = 40;  // a longer drag pages
  static constexpr double kSlideMs = 400;

  explicit slideView(engine::Engine& engine) : engine_(engine) {}

  std::shared_ptr<SlideViewGroup> newView(const std::vector<std::string>& imagePaths,
                                          const std::optional<std::string>& backgroundPath = std::nullopt,
                                          double topInset = 0, double bottomInset = 0);
  // Both counter texts read "index of count".
  void setSlideNumber();
  // Cancels the tween remembered as the previous one, and remembers the latest slide as the previous.
  void cancelTween();

  void jumpToImage(int index);
  void cleanUp();
  int current() const { return imgNum_; }
  const std::vector<std::shared_ptr<engine::Image>>& images() const { return images_; }
  // The counter's two texts: its black shadow, then its white face.
  const std::vector<std::shared_ptr<engine::Text>>& counterTexts() const { return navBarTexts_; }

 private:
  bool onTouch(const engine::TouchEvent& event);
  void slide(int index, double x);
  void next();
  void prev();
  void cancelMove();
  void initImage(int index);
  engine::Image* image(int index) const;  // 1-based; null outside the list

  engine::Engine& engine_;
  std::weak_ptr<SlideViewGroup> group_;
  std::vector<std::shared_ptr<engine::Image>> images_;
  int imgNum_ = 1;
  engine::ObjectPtr background_;
  std::vector<std::shared_ptr<engine::Text>> navBarTexts_;
  engine::ListenerId touchListener_ = 0;
  double startX_ = 0, prevX_ = 0, dragDistance_ = 0;
  engine::Tween tween_, prevTween_;
};

}  // namespace TrunelLib
