// The creative carousel: a full-screen modal ring of one creative per promoted app, dragged, flicked or
// turned by its arrows; each creative that settles in the middle sends its impression, and its pulsing
// download button leads through the parental gate to the app's store page.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Display.h"
#include "engine/Events.h"
#include "game/services/crosspromo_layer.h"
#include "game/shell/lib_object.h"

namespace services {

class LibCrosspromoIcon;
class CrosspromoCarousel;

// One creative of the carousel, W wide, with its download button.
class CrosspromoCreativeView : public shell::ManagedObject {
 public:
  CrosspromoCreativeView(shell::LibObject& lib, const shell::ObjectParams& params,
                         CrosspromoCarousel& carousel, nlohmann::json entry, int index);
  void create() override;
  void animate_download_button(bool on);
  bool touch(const engine::TouchEvent& event);
  // The impression of this creative.
  void on_displayed(const nlohmann::json& record);

  const nlohmann::json entry;
  const int index;  // from 1
  // The creative's horizontal offset from the middle.
  double offset() const { return group()->x; }
  void set_offset(double x) { group()->x = x; }

 private:
  void pulse(bool grow);

  CrosspromoCarousel& carousel_;
  engine::ObjectPtr button_;
  std::weak_ptr<engine::DisplayObject> focused_;
};

class CrosspromoCarousel : public CrosspromoLayer {
 public:
  static constexpr double kSlideMs = 500;
  static constexpr double kFlickMs = 250;
  static constexpr double kFlickDistance = 15;
  static constexpr double kFlickDegrees = 30;
  static constexpr const char* kSnap = "snap_middle";

  CrosspromoCarousel(shell::LibObject& lib, const shell::ObjectParams& params, LibCrosspromoIcon& module,
                     nlohmann::json list, std::string app_sku);
  void create() override;
  void on_destroy() override;

  // The drag surface.
  bool touch(const engine::TouchEvent& event);
  // The middle creative (from 1) and the side of the centre it lies on.
  std::pair<int, std::string> get_middle_creative() const;
  void fix_middles_neighbours(std::optional<int> index = {}, std::optional<std::string> side = {},
                              std::optional<double> offset = {});
  void on_creative_displayed(const nlohmann::json& record);
  void new_dots(int start);

  int current_creative_id = 0;
  bool arrows_disabled = false;
  double start_time = 0;

  LibCrosspromoIcon& module() { return module_; }
  double width() const { return w_; }
  double height() const { return h_; }
  int count() const { return static_cast<int>(creatives_.size()); }
  CrosspromoCreativeView* creative(int index) const;

 private:
  void build_controls(int start);
  bool arrow_touch(int direction, const engine::ObjectPtr& arrow, const engine::TouchEvent& event);
  // The arrow's slide; a flick works it without the press bounce.
  void work_arrow(int direction, bool flick);
  // Moves the middle creative to `to` under kSnap, placing its neighbours on every frame.
  void move_middle(int middle, const std::string& side, double to, double ms, std::function<void()> done,
                   std::function<void()> cancelled = {});

  LibCrosspromoIcon& module_;
  nlohmann::json list_;
  std::string app_sku_;
  double w_ = 0, h_ = 0;
  double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0, safe_ = 0;
  std::shared_ptr<engine::Group> strip_;
  std::shared_ptr<engine::Container> surface_;
  std::vector<std::shared_ptr<CrosspromoCreativeView>> creatives_;
  engine::ObjectPtr left_arrow_, right_arrow_, close_button_;
  double last_x_ = 0;
};

}  // namespace services
