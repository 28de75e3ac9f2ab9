/*
 * Lays images out in a row around the screen, with the current one in the middle and its
 * neighbours waiting just outside. newView builds the group and puts a touch listener on the
 * background; drags shift the current image and its neighbours, and the release either turns a
 * page through next or prev or snaps back. imgNum_, counted from 1, is the state these steps
 * share, and the counter texts are rewritten from it whenever initImage runs.
 */
#include "game/TrunelLib/slideView.h"

#include "engine/Engine.h"
#include "engine/text/SystemFonts.h"

namespace TrunelLib {

void SlideViewGroup::jumpToImage(int index) { module_.jumpToImage(index); }
void SlideViewGroup::cleanUp() { module_.cleanUp(); }

engine::Image* slideView::image(int index) const {
  return index >= 1 && index <= static_cast<int>(images_.size()) ? images_[index - 1].get() : nullptr;
}

std::shared_ptr<SlideViewGroup> slideView::newView(const std::vector<std::string>& imagePaths,
                                                   const std::optional<std::string>& backgroundPath,
                                                   double topInset, double bottomInset) {
  auto& stage = engine_.stage();
  const auto& screen = engine_.screen();
  const double W = screen.contentWidth(), H = screen.contentHeight();
  const double VW = screen.actualContentWidth(), VH = screen.actualContentHeight();
  auto group = std::make_shared<SlideViewGroup>(*this);
  // Held weakly: the viewer lives as long as its holders keep it, and onTouch checks that it is
  // still there before reporting a tap.
  group_ = group;
  images_.clear();
  navBarTexts_.clear();

  // The background is the viewer's touch surface, centred on the view so that it covers the screen (a
  // black one anchored at its top-left corner there would leave most of the screen untouchable).
  if (backgroundPath) {
    background_ = stage.newImage(group.get(), *backgroundPath);
  } else {
    auto black = stage.newRect(group.get(), 0, 0, W, H - (topInset + bottomInset));
    black->setFillColor(0, 0, 0);
    background_ = black;
  }
  background_->x = W / 2;
  background_->y = H / 2;

  const double h = VH - (topInset + bottomInset);
  for (std::size_t i = 0; i < imagePaths.size(); ++i) {
    auto img = stage.newImage(group.get(), imagePaths[i]);
    const double w0 = img->width(), h0 = img->height();
    if (w0 > VW || h0 > h) {
      // The side that overflows more sets the scale, so both fit. A 640 x 480 image in a 320 x 480
      // space has ratios 2 and 1, takes 320 / 640 = 0.5 and shows at 320 x 240. Smaller images
      // keep their size.
      const double scale = w0 / VW > h0 / h ? VW / w0 : h / h0;
      img->xScale = img->yScale = scale;
    }
    // The first image is centred and the rest wait to the right: with W = 320 at 160 and 500.
    img->x = i == 0 ? W * 0.5 : W * 1.5 + kGap;
    img->y = h * 0.5;
    images_.push_back(std::move(img));
  }

  // The counter: an unseen bar whose texts are kept up to date all the same.
  auto bar = stage.newGroup(group.get());
  bar->alpha = 0;
  auto back = stage.newRect(bar.get(), 0, 0, 320, 41);
  back->setFillColor(0, 0, 0, 0.5);
  engine::TextOptions o;
  o.text = "1 of " + std::to_string(images_.size());
  o.font = engine::kBoldSystemFont;
  o.fontSize = 14;
  for (int layer = 0; layer < 2; ++layer) {
    o.x = layer == 0 ? -1 : 0;
    o.y = layer == 0 ? -1 : 0;
    auto text = stage.newText(bar.get(), o);
    if (layer == 0)
      text->setFillColor(0, 0, 0);
    else
      text->setFillColor(1, 1, 1);
    navBarTexts_.push_back(text);
  }

  imgNum_ = 1;
  group->x = 0;
  group->y = topInset + screen.screenOriginY();
  touchListener_ = background_->addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
  return group;
}

void slideView::setSlideNumber() {
  const std::string text = std::to_string(imgNum_) + " of " + std::to_string(images_.size());
  for (const auto& t : navBarTexts_) t->setText(text);
  engine_.log().print("setSlideNumber " + text);
}

void slideView::cancelTween() {
  engine_.tweens().cancel(prevTween_);
  prevTween_ = tween_;
}

void slideView::cancelMove() { engine_.tweens().cancel(tween_); }

bool slideView::onTouch(const engine::TouchEvent& event) {
  engine_.log().print(std::string("slides ") + engine::to_string(event.phase));
  auto& input = engine_.input();
  // Moves and releases count only for a touch whose focus is the background, which Began sets up;
  // others are consumed without effect.
  const bool focused = input.focus(event.id) == background_.get();
  switch (event.phase) {
    case engine::TouchPhase::Began:
      input.setFocus(background_.get(), event.id);
      // startX_ stays for the whole drag and gives its total length; prevX_ follows the finger and
      // gives the step of each move.
      startX_ = prevX_ = event.x;
      break;
    case engine::TouchPhase::Moved: {
      if (!focused) break;
      cancelMove();
      engine_.log().print("imgNum " + std::to_string(imgNum_));
      const double dx = event.x - prevX_;
      prevX_ = event.x;
      // The neighbours travel along so that they come into view during the drag. At either end of
      // the list image() gives null for the absent one.
      for (int i : {imgNum_ - 1, imgNum_, imgNum_ + 1})
        if (auto* img = image(i)) img->x += dx;
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (!focused) break;
      dragDistance_ = event.x - startX_;
      engine_.log().print("dragDistance: " + std::to_string(dragDistance_));
      const int count = static_cast<int>(images_.size());
      // The limits are strict: a drag of -41 turns to the next image, while -40 snaps back. So
      // does a long drag towards a side with no further image.
      if (dragDistance_ < -kSwipe && imgNum_ < count)
        next();
      else if (dragDistance_ > kSwipe && imgNum_ > 1)
        prev();
      else
        slide(0, 0);
      // Only x is compared: a touch released at the x where it began reports the current index.
      if (dragDistance_ == 0) {
        if (const auto group = group_.lock(); group && group->ImageSelectedListener)
          group->ImageSelectedListener({{"action", imgNum_}});
      }
      if (event.phase == engine::TouchPhase::Cancelled) slide(0, 0);
      input.setFocus(nullptr, event.id);
      break;
    }
  }
  return true;
}

// slide(0, 0) snaps back; otherwise it moves the image of index to x.
void slideView::slide(int index, double x) {
  const double W = engine_.screen().contentWidth();
  auto& tweens = engine_.tweens();
  const engine::TweenOptions options{.time = kSlideMs, .easing = engine::easing::outExpo};
  const auto to = [&](int i, double target) {
    if (auto* img = image(i)) tween_ = tweens.to(img->ptr(), {.x = target}, options);
  };
  // Index 0 is free to mean snapping back because images count from 1. With W = 320 the current
  // image goes to 160, the one before to -180 and the one after to 500.
  if (index == 0) {
    to(imgNum_, W * 0.5);
    to(imgNum_ - 1, -(W * 0.5 + kGap));
    to(imgNum_ + 1, W * 1.5 + kGap);
    return;
  }
  to(index, x);
}

// Needs an image after the current one; onTouch checks this before calling. imgNum_ changes only
// after both slides, which still name the images by the old index.
void slideView::next() {
  const double W = engine_.screen().contentWidth();
  slide(imgNum_, -(W * 0.5 + kGap));
  slide(imgNum_ + 1, W * 0.5);
  ++imgNum_;
  initImage(imgNum_);
}

// The mirror of next, needing an image before the current one: the current image leaves to the
// right while the one before comes to the centre.
void slideView::prev() {
  const double W = engine_.screen().contentWidth();
  slide(imgNum_, W * 1.5 + kGap);
  slide(imgNum_ - 1, W * 0.5);
  --imgNum_;
  initImage(imgNum_);
}

// Parks the neighbours of index outside the content width, so that the next drag brings them in
// from the proper side, then refreshes the counter from imgNum_, which the callers set first.
void slideView::initImage(int index) {
  const double W = engine_.screen().contentWidth();
  if (auto* after = image(index + 1)) after->x = W * 1.5 + kGap;
  if (auto* before = image(index - 1)) before->x = -(W * 0.5 + kGap);
  setSlideNumber();
}

// Places the images at once, without tweens. The index is not checked here, so callers must pass 1
// to the number of images. The closing initImage parks the two neighbours with the usual gap and
// updates the counter.
void slideView::jumpToImage(int index) {
  const double W = engine_.screen().contentWidth();
  engine_.log().print("jumpToImage");
  engine_.log().print("#images " + std::to_string(images_.size()));
  for (int i = 1; i <= static_cast<int>(images_.size()); ++i) {
    auto* img = image(i);
    if (i < index)
      img->x = -W * 0.5;
    else if (i > index)
      img->x = W * 1.5 + kGap;
    else
      img->x = W * 0.5 - kGap;
  }
  imgNum_ = index;
  initImage(imgNum_);
}

// Only the touch listener goes; the images and the group stay. The zeroed id makes a second call
// do nothing more than log.
void slideView::cleanUp() {
  engine_.log().print("slides cleanUp");
  if (background_ && touchListener_) background_->removeListener(touchListener_);
  touchListener_ = 0;
}

}  // namespace TrunelLib
