/*
 * Shows the promoted apps' creatives over the whole visible area as an endless row that is
 * dragged, flicked or stepped with arrows. Each creative is a view with a horizontal offset, 0
 * being the centre; get_middle_creative() finds the one within half a width of it, and
 * fix_middles_neighbours() places the views beside that one, which makes the row wrap. Drags
 * change the offsets directly, while snaps and arrow steps run through move_middle() as the one
 * transition kSnap. When these complete, on_creative_displayed() reports the creative if the
 * middle has changed. The `enabled` flag is shared by the views, arrows, drags and close button,
 * so a press on one blocks the others.
 */
#include "game/services/lib_crosspromo_icon_carousel.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/net/ServiceUrl.h"
#include "game/Game.h"
#include "game/services/crosspromo_kit.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/services/lib_crosspromo_icon_button.h"
#include "game/services/parental_gate.h"
#include "game/shell/fields.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/ui_effects.h"
#include "game/shell/utils.h"

namespace services {

using nlohmann::json;

namespace {

constexpr const char* kFolder = "cross_icon/";
constexpr double kButtonW = 180, kButtonH = 56;
constexpr double kPulseScale = 1.1, kPulseMs = 750;
constexpr double kRotateAfterCloseMs = 250;

template <class T>
std::weak_ptr<T> weak_self(T* self) {
  // shared_from_this() returns the base type and needs a shared_ptr owner, so callers can use this
  // from create() onwards but not in a constructor.
  return std::static_pointer_cast<T>(self->shared_from_this());
}

// The row of dots under the creatives, one lit.
class CarouselDots : public shell::ManagedObject {
 public:
  CarouselDots(shell::LibObject& lib, const shell::ObjectParams& params, int count)
      : ManagedObject(lib, params), count_(count) {}
  void create() override {
    auto& stage = lib().engine().stage();
    for (int i = 1; i <= count_; ++i) {
      // Dots stand 15 apart around 0: three lie at -15, 0 and 15, four at -22.5, -7.5, 7.5 and
      // 22.5. Dividing by 2.0 matters, as an integer half would shift odd rows off centre.
      const double x = (i - count_ / 2.0 - 0.5) * 15;
      for (const char* look : {"empty", "full"}) {
        auto dot =
            stage.newImageRect(group().get(), std::string(kFolder) + "xp_spot_" + look + ".png", 10, 10);
        dot->x = x;
        dot->name = std::string("dot_") + look + "_" + std::to_string(i);
        items[dot->name] = dot;
      }
    }
  }
  void set_dot(int index) {
    for (int i = 1; i <= count_; ++i) {
      const std::string n = std::to_string(i);
      // Both looks lie at the same place and one of the two is visible. create() must have run,
      // because the items are used without a check.
      items["dot_full_" + n].object->isVisible = i == index;
      items["dot_empty_" + n].object->isVisible = i != index;
    }
  }

 private:
  int count_;
};

}  // namespace

// --- a creative -----------------------------------------------------------------------------------

CrosspromoCreativeView::CrosspromoCreativeView(shell::LibObject& lib, const shell::ObjectParams& params,
                                               CrosspromoCarousel& carousel, json entry, int index)
    : ManagedObject(lib, params), entry(std::move(entry)), index(index), carousel_(carousel) {}

void CrosspromoCreativeView::create() {
  auto& stage = lib().engine().stage();
  auto& module = carousel_.module();
  const double w = carousel_.width(), h = carousel_.height();
  auto layer = add_layer("creative");
  auto frame = stage.newContainer(layer.get(), w, h);
  frame->x = 240;
  frame->y = 160;
  const json& record = module.creative_record(entry);
  const auto path = module.display_path(module.creative_address(entry));
  // Without its image the creative keeps an empty frame, and the download button below is still
  // built.
  if (path && shown_image_exists(lib().engine().screen(), *path)) {
    auto image = stage.newImageRect(frame.get(), *path, shell::number_or(record, "width", w),
                                    shell::number_or(record, "height", h));
    image->name = "creative_image";
    items["image"] = image;
  } else {
    lib().log("creative image missing for " + shell::text_or(entry, "app_sku", ""));
  }
  button_ =
      stage.newImageRect(group().get(), std::string(kFolder) + "xp_download_now_red.png", kButtonW, kButtonH);
  button_->name = "download_button";
  // The button is placed by its centre. 0.55 of its size is half of it at the pulse's full scale
  // of 1.1, so in landscape the grown button still keeps 5 units from the edges: 0.55 * 180 + 5 =
  // 104 from the right and 0.55 * 56 + 5 = 35.8 from the bottom. A larger kPulseScale needs a
  // larger factor here.
  const double right = 240 + w / 2, bottom = 160 + h / 2;
  if (module.portrait()) {
    button_->x = 240;
    button_->y = bottom - (0.55 * kButtonH + 23);
  } else {
    button_->x = right - (0.55 * kButtonW + 5);
    button_->y = bottom - (0.55 * kButtonH + 5);
  }
  items["download_button"] = button_;
  auto self = weak_self(this);
  button_->addTouchListener([self](const engine::TouchEvent& e) {
    auto view = self.lock();
    return !view || view->destroyed() || view->touch(e);
  });
  animate_download_button(true);
}

// Runs one half of the beat and starts the other from its completion, so growing and shrinking
// alternate, 1500 ms for a full beat, until the tween is cancelled or the view destroyed.
void CrosspromoCreativeView::pulse(bool grow) {
  auto self = weak_self(this);
  engine::TweenOptions step;
  step.time = kPulseMs;
  step.onComplete = [self, grow] {
    if (auto view = self.lock(); view && !view->destroyed()) view->pulse(!grow);
  };
  const double to = grow ? kPulseScale : 1;
  transitions["bounce_download"] = lib().engine().tweens().to(button_, {.xScale = to, .yScale = to}, step);
}

void CrosspromoCreativeView::animate_download_button(bool on) {
  // Cancelling first keeps to a single chain of pulses, also when the pulse is switched on twice.
  cancel_transition("bounce_download");
  if (on) pulse(true);
}

bool CrosspromoCreativeView::touch(const engine::TouchEvent& event) {
  if (!carousel_.enabled) return true;
  press_control(lib().engine().input(), focused_, button_, event, [this] {
    // Locks the whole carousel until the bounce ends. The pulse is stopped before it because both
    // scale the same button.
    carousel_.enabled = false;
    animate_download_button(false);
    auto self = weak_self(this);
    press_bounce(lib().effects(), button_, [self] {
      auto view = self.lock();
      if (!view || view->destroyed()) return;
      view->animate_download_button(true);
      view->carousel_.enabled = true;
      auto& game = view->carousel_.module().game();
      game.utils.logEvent("crosspromo_creative_touched",
                          {{"app_name", view->entry.value("app_name", json())}});
      const std::string url = shell::text_or(view->entry, "app_url", "");
      // By now the carousel is enabled again and the touch logged, so an entry without an address
      // just ends here.
      if (url.empty()) return;
      // The dialog may outlast the carousel, so its callback holds the engine and the module and
      // not the view.
      auto* engine = &game.engine;
      auto* module = &view->carousel_.module();
      game.parental_gate->show_dialog({[engine, module, url] {
                                         // Only https and the stores' own addresses leave the game.
                                         if (!engine::is_openable_url(url) || !engine->system().openURL(url))
                                           module->log("store link refused: " + url);
                                       },
                                       nullptr});
    });
  });
  return true;
}

void CrosspromoCreativeView::on_displayed(const json& record) {
  auto& module = carousel_.module();
  module.log("creative " + std::to_string(index) + " displayed (" + shell::text_or(record, "mode", "") + ")");
  const std::string url = shell::text_or(entry, "view_url", "");
  if (url.empty()) return;
  auto& engine = lib().engine();
  auto* lib_ptr = &lib();
  // The answer is only logged, and through the lib, since the view may be gone when it arrives.
  engine.http().get(engine::rewrite_service_url(url, engine.config().services),
                    [lib_ptr](const engine::HttpResponse& r) {
                      lib_ptr->log("impression answered: " + (r.isError ? r.errorText : r.body));
                    });
}

// --- the carousel -----------------------------------------------------------------------------------

CrosspromoCarousel::CrosspromoCarousel(shell::LibObject& lib, const shell::ObjectParams& params,
                                       LibCrosspromoIcon& module, json list, std::string app_sku)
    : CrosspromoLayer(lib, params, module.game().KEY_EVENT_BLOCKED),
      module_(module),
      list_(std::move(list)),
      app_sku_(std::move(app_sku)) {
  const auto& game = module.game();
  const VisibleArea area = visible_area(game.screen_origin);
  w_ = area.width;
  h_ = area.height;
  left_ = area.left;
  right_ = area.right;
  top_ = area.top;
  bottom_ = area.bottom;
  safe_ = game.utils.get_safe_offset();
}

// Positions count from 1, as in the dots and the item names; 0 or a position past the end gives
// null.
CrosspromoCreativeView* CrosspromoCarousel::creative(int index) const {
  return index >= 1 && index <= count() ? creatives_[index - 1].get() : nullptr;
}

void CrosspromoCarousel::create() {
  auto& stage = lib().engine().stage();
  open_layer();
  auto self = self_as<CrosspromoCarousel>();

  auto back = add_layer("back");
  auto black = stage.newRect(back.get(), 240, 160, w_, h_);
  black->setFillColor(0, 0, 0);
  black->name = "crosspromo_back";
  black->addTouchListener([](const engine::TouchEvent&) { return true; });
  auto middle = add_layer("middle");
  surface_ = stage.newContainer(middle.get(), w_, h_);
  surface_->x = 240;
  surface_->y = 160;
  surface_->name = "crosspromo_creatives";
  // The whole area takes drags, also where a creative shows no image.
  auto pad = stage.newRect(surface_.get(), 0, 0, w_, h_);
  pad->isVisible = false;
  pad->isHitTestable = true;
  strip_ = stage.newGroup(surface_.get());
  // The container's origin is its centre, while the views place themselves around (240, 160). This
  // shift brings the two together, so a view with offset 0 is centred.
  strip_->x = -240;
  strip_->y = -160;
  surface_->addTouchListener([self](const engine::TouchEvent& e) {
    auto carousel = self.lock();
    return !carousel || carousel->destroyed() || carousel->touch(e);
  });
  // No creative has position 0, so the first on_creative_displayed() below is not taken for a
  // repeat.
  current_creative_id = 0;

  const auto* entries = shell::field(list_, "assets_data");
  int start = 0;
  int index = 0;
  for (const auto& entry : entries && entries->is_array() ? *entries : json::array()) {
    ++index;
    // If several entries share the app's sku, the last one wins; if none matches, start stays 0
    // and the carousel opens at the first.
    if (shell::text_or(entry, "app_sku", "") == app_sku_) start = index;
    auto view = lib().new_object<CrosspromoCreativeView>({}, *this, entry, index);
    view->create();
    strip_->insert(view->group());
    view->group()->name = "creative_" + std::to_string(index);
    view->set_offset((index - 1) * w_);
    creatives_.push_back(view);
    items["creative_" + std::to_string(index)] = view;
  }
  // Lays the row out again around the opening creative: with a width of 480 and start 2 of 3, the
  // offsets become -480, 0 and 480. Wrapping comes later, with the first drag or slide.
  if (start > 0)
    for (int i = 1; i <= count(); ++i) creatives_[i - 1]->set_offset((i - start) * w_);
  build_controls(start > 0 ? start : 1);
  on_creative_displayed({{"mode", "icon"}, {"direction", 0}});

  auto front = layers["front"];
  auto sticker = stage.newImageRect(front.get(), std::string(kFolder) + "xp_ad_sticker.png", 45, 31);
  sticker->anchorX = 0;
  sticker->anchorY = 1;
  sticker->x = left_ + safe_ + 4;
  sticker->y = bottom_ - 3;
  sticker->name = "ad_sticker";
  close_button_ = stage.newImageRect(front.get(), std::string(kFolder) + "xp_cancel.png", 40, 40);
  close_button_->name = "close_button";
  close_button_->x = right_ - safe_ - 25;
  close_button_->y = top_ + 25 + (module_.portrait() ? module_.game().utils.get_safe_offset("portrait") : 0);
  close_button_->addTouchListener([self](const engine::TouchEvent& e) {
    auto carousel = self.lock();
    if (!carousel || carousel->destroyed() || !carousel->enabled) return true;
    if (e.phase == engine::TouchPhase::Began) carousel->focus_touch_ = e.id;
    press_control(
        carousel->lib().engine().input(), carousel->focused_, carousel->close_button_, e, [carousel] {
          // Not set back here: after the bounce the carousel fades out and should take no more
          // input.
          carousel->enabled = false;
          press_bounce(carousel->lib().effects(), carousel->close_button_, [weak = std::weak_ptr(carousel)] {
            if (auto c = weak.lock(); c && !c->destroyed()) c->fade_out();
          });
        });
    return true;
  });

  fade_in();
}

void CrosspromoCarousel::build_controls(int start) {
  // The layer is added before the early return because create() puts the sticker and the close
  // button on it even for a single creative, which has no arrows or dots.
  auto front = add_layer("front");
  if (count() <= 1) return;
  auto& stage = lib().engine().stage();
  auto self = self_as<CrosspromoCarousel>();
  // Direction is the way the row moves and not the way the arrow points: +1 is the left arrow,
  // which pushes the row to the right. The left arrow is the same picture mirrored.
  auto arrow = [&](int direction, double x) {
    auto image = stage.newImageRect(front.get(), std::string(kFolder) + "xp_arrow.png", 30, 35);
    image->x = x;
    image->y = 160;
    image->xScale = direction > 0 ? -1 : 1;
    image->name = direction > 0 ? "arrow_left" : "arrow_right";
    // The arrow's own listener: the arrow lives while it runs.
    image->addTouchListener([self, arrow = image.get(), direction](const engine::TouchEvent& e) {
      auto carousel = self.lock();
      return !carousel || carousel->destroyed() || carousel->arrow_touch(direction, arrow->ptr(), e);
    });
    items[image->name] = image;
    return image;
  };
  left_arrow_ = arrow(+1, left_ + 20 + safe_);
  right_arrow_ = arrow(-1, right_ - 20 - safe_);
  new_dots(start);
}

void CrosspromoCarousel::new_dots(int start) {
  destroy_item("dots");
  auto dots = lib().new_object<CarouselDots>({}, count());
  dots->create();
  layers["front"]->insert(dots->group());
  dots->group()->x = 240;
  dots->group()->y = bottom_ - 10;
  dots->group()->name = "dots";
  dots->set_dot(start);
  items["dots"] = dots;
}

// The side names where the neighbour shows: a middle creative at offset 100 leaves a gap on its
// left, so it gives "left", while 0 or less gives "right". When two creatives are exactly half a
// width away, the first in the list wins. The fallback of 1 is returned even with no creatives, so
// callers must check or know the count.
std::pair<int, std::string> CrosspromoCarousel::get_middle_creative() const {
  for (const auto& view : creatives_)
    if (std::abs(view->offset()) <= w_ / 2) return {view->index, view->offset() > 0 ? "left" : "right"};
  return {1, "left"};
}

// Puts the neighbours one width to each side of the middle creative, wrapping at the ends: with 3
// creatives, a width of 480 and creative 1 at offset 100, creative 3 goes to -380 and creative 2
// to 580. A slide passes its own index and side, so that the creative it moves stays the reference
// after leaving the centre.
void CrosspromoCarousel::fix_middles_neighbours(std::optional<int> index, std::optional<std::string> side,
                                                std::optional<double> offset) {
  auto [m, found_side] = get_middle_creative();
  // The dots follow the creative found by position, not the one passed in, so during a slide the
  // lit dot changes about halfway.
  if (auto it = items.find("dots"); it != items.end())
    std::static_pointer_cast<CarouselDots>(it->second.managed)->set_dot(m);
  if (index && side) {
    m = *index;
    found_side = *side;
  }
  auto* middle = creative(m);
  if (!middle || count() < 2) return;
  auto* left = creative(m == 1 ? count() : m - 1);
  auto* right = creative(m == count() ? 1 : m + 1);
  const double base = offset.value_or(middle->offset());
  // With two creatives the same view is both neighbours and can stand on one side only; the side
  // decides which.
  if (left == right) {
    left->set_offset(found_side == "left" ? base - w_ : base + w_);
  } else {
    left->set_offset(base - w_);
    right->set_offset(base + w_);
  }
  left->group()->toFront();
  middle->group()->toFront();
  right->group()->toFront();
}

// Tweens the offset of one creative and pulls its neighbours along at each step. Cancelling kSnap
// first leaves a single slide in control of the offsets. If there is no such creative, neither
// callback is called.
void CrosspromoCarousel::move_middle(int middle, const std::string& side, double to, double ms,
                                     std::function<void()> done, std::function<void()> cancelled) {
  cancel_transition(kSnap);
  auto* view = creative(middle);
  if (!view) return;
  auto self = self_as<CrosspromoCarousel>();
  engine::TweenOptions options;
  options.time = ms;
  options.easing = engine::easing::inOutSine;
  options.onComplete = std::move(done);
  options.onCancel = std::move(cancelled);
  transitions[kSnap] = lib().engine().tweens().value(
      group(), view->offset(), to,
      [self, middle, side](double x) {
        auto carousel = self.lock();
        if (!carousel || carousel->destroyed()) return;
        carousel->creative(middle)->set_offset(x);
        carousel->fix_middles_neighbours(middle, side, x);
      },
      std::move(options));
}

bool CrosspromoCarousel::touch(const engine::TouchEvent& event) {
  if (!enabled || count() <= 1) return true;
  auto& engine = lib().engine();
  switch (event.phase) {
    case engine::TouchPhase::Began:
      focused_ = surface_;
      focus_touch_ = event.id;
      engine.input().setFocus(surface_.get(), event.id);
      // A finger stops a running slide where it is. If that was an arrow step, its cancel handler
      // releases the arrows.
      cancel_transition(kSnap);
      start_time = engine.clock().nowMs();
      break;
    case engine::TouchPhase::Moved:
      if (focused_.lock() != surface_) break;
      for (const auto& view : creatives_) view->set_offset(view->offset() + event.x - last_x_);
      fix_middles_neighbours();
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (focused_.lock() != surface_) break;
      focused_.reset();
      engine.input().setFocus(nullptr, event.id);
      const auto [m, side] = get_middle_creative();
      const double offset = creative(m)->offset();
      const double dx = event.x - event.xStart, dy = event.y - event.yStart;
      // The absolute values fold all directions into 0 to 90 degrees from the horizontal: 100
      // across and 50 down gives about 27, the same to the left or upwards.
      const double degrees = std::atan2(std::abs(dy), std::abs(dx)) * 180 / M_PI;
      const bool flick = engine.clock().nowMs() - start_time < kFlickMs && std::abs(dx) > kFlickDistance &&
                         degrees < kFlickDegrees;
      // A flick to the right stands for the left arrow, one to the left for the right arrow.
      if (flick && std::abs(dx) < w_ / 2 && (dx > 0 ? offset > 0 : offset < 0)) {
        // The middle creative must still be displaced the way of the flick, by a drag under half a
        // width. After a longer drag the neighbour is already the middle one, and a step from
        // there would skip it; it is snapped to the centre below instead.
        work_arrow(dx > 0 ? +1 : -1, true);
        break;
      }
      auto self = self_as<CrosspromoCarousel>();
      // The time grows with the distance: after a drag of 300 at a width of 480 the neighbour
      // stands at -180 and takes 280 ms to reach 0. The init captures are there because C++17
      // lambdas cannot capture structured bindings by name.
      move_middle(m, side, 0, std::abs(offset) + 100, [self, m = m, side = side] {
        auto carousel = self.lock();
        if (!carousel || carousel->destroyed()) return;
        carousel->fix_middles_neighbours(m, side);
        carousel->on_creative_displayed({{"mode", "drag"}, {"direction", side}});
      });
      break;
    }
  }
  // Began gets here too, which gives the first move its starting point.
  last_x_ = event.x;
  return true;
}

bool CrosspromoCarousel::arrow_touch(int direction, const engine::ObjectPtr& arrow,
                                     const engine::TouchEvent& e) {
  if (arrows_disabled || !enabled || count() <= 1) return true;
  if (e.phase == engine::TouchPhase::Began) focus_touch_ = e.id;
  press_control(lib().engine().input(), focused_, arrow, e,
                [this, direction] { work_arrow(direction, false); });
  return true;
}

void CrosspromoCarousel::work_arrow(int direction, bool flick) {
  if (arrows_disabled || !enabled || count() <= 1) return;
  if (!flick) press_bounce(lib().effects(), direction > 0 ? left_arrow_ : right_arrow_, {});
  const auto m = get_middle_creative().first;
  const std::string side = direction > 0 ? "left" : "right";
  cancel_transition(kSnap);
  // Held until the slide completes or is cancelled, so that quick presses cannot start a step from
  // a half-moved row.
  arrows_disabled = true;
  auto self = self_as<CrosspromoCarousel>();
  // The old middle creative is pushed out by a full width and its neighbour follows into the
  // centre: at 480, the left arrow takes it from 0 to 480 while the left neighbour goes from -480
  // to 0.
  move_middle(
      m, side, direction * w_, kSlideMs,
      [self, m, side, flick] {
        auto carousel = self.lock();
        if (!carousel || carousel->destroyed()) return;
        carousel->fix_middles_neighbours(m, side, carousel->creative(m)->offset());
        carousel->arrows_disabled = false;
        carousel->on_creative_displayed({{"mode", flick ? "swipe" : "button"}, {"direction", side}});
      },
      [self] {
        if (auto carousel = self.lock()) carousel->arrows_disabled = false;
      });
}

void CrosspromoCarousel::on_creative_displayed(const json& record) {
  const int m = get_middle_creative().first;
  // A drag that falls back to the same creative is not reported again; coming back to one after
  // showing another is.
  if (m == current_creative_id) return;
  auto* view = creative(m);
  if (!view) {
    module_.log("ERROR: middle creative not found");
    return;
  }
  current_creative_id = m;
  view->on_displayed(record);
}

void CrosspromoCarousel::on_destroy() {
  auto& engine = lib().engine();
  // Lets the next tap on the icon button open a new carousel, while a newer one already registered
  // stays.
  if (module_.crosspromo_obj.get() == this) module_.crosspromo_obj.reset();
  close_layer();
  if (auto button = module_.crosspromo_button_obj.lock(); button && !button->destroyed()) {
    // The button stopped its rotation when it opened the carousel. This short timer moves it on to
    // the next icon, and that change arms the normal rotation again.
    button->cancel_timer(CrosspromoIconButton::kRotationTimer);
    std::weak_ptr<CrosspromoIconButton> weak = button;
    button->timers[CrosspromoIconButton::kRotationTimer] =
        engine.timers().performWithDelay(button->group(), kRotateAfterCloseMs, [weak] {
          if (auto b = weak.lock(); b && !b->destroyed()) b->change_crosspromo_icon();
        });
  }
  list_ = json();
  creatives_.clear();
  // Answers the event with mode true that the icon button sends on opening.
  engine.events().dispatchEvent("on_crosspromo_open", {{"mode", false}});
}

}  // namespace services
