#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Events.h"
#include "game/shell/lib_object.h"

namespace shell {
class LinkGate;
}

namespace lib_ads {

// What a creative view needs of the program.
struct CreativeViewContext {
  engine::Engine& engine;
  shell::LibObject& lib_object;
  shell::LinkGate& link_gate;        // in front of every link the view opens
  double width = 480, height = 320;  // W and H: the visible area
  std::filesystem::path cache_dir;   // the cached images
  std::string suffix;                // "" or "-hd": which image files were saved
};

// One band of a template's layout, in the view's frame (origin at the centre).
struct LayoutBlock {
  double left = 0, right = 0, top = 0, bottom = 0;
};
// The bands of layout.type "portrait" (the default: by height) or "landscape" (by width); one block
// covering the whole area when the list makes none; none for any other type.
std::vector<LayoutBlock> layout_blocks(const nlohmann::json& layout, double width, double height);

// The number's text with its leading digits grouped by three: 1250 -> "1 250", -1000000 -> "-1 000 000".
std::string format_thousands(const nlohmann::json& number);

// The frames (1 empty .. 11 full) of the five stars for a rating; nothing when it is not a number.
std::optional<std::array<int, 5>> star_frames(const nlohmann::json& rating);

// The rating widget: five stars and a user count, laid out from its params.
class RatingWidget : public shell::ManagedObject {
 public:
  static constexpr const char* kStarSheet = "lib_ads/lib_ads_zelmor/star_rate.png";
  static constexpr const char* kUserIcon = "lib_ads/lib_ads_zelmor/person_icon.png";
  static constexpr const char* kFont = "OpenSans-Regular.ttf";  // drawn in place of "open_sans_regular_64"

  RatingWidget(shell::LibObject& lib, const shell::ObjectParams& params, nlohmann::json widget_params);
  void create() override;
};
std::shared_ptr<RatingWidget> new_rating_widget(shell::LibObject& lib, const nlohmann::json& params);

// A house-ads creative drawn full screen from its layout template. The view owns everything it draws;
// close() reports to on_close and destroys it.
class CreativeView : public shell::ManagedObject {
 public:
  static constexpr double kBackKeyDelayMs = 1000;
  static constexpr const char* kCloseButton = "lib_ads/lib_ads_zelmor/close_button.png";

  CreativeView(shell::LibObject& lib, const shell::ObjectParams& params, const CreativeViewContext& context);

  // The built view, or null when the template has no layout or the creative no assets map.
  static std::shared_ptr<CreativeView> new_creative_view(const CreativeViewContext& context,
                                                         const nlohmann::json& assets_data,
                                                         const nlohmann::json& template_data);

  void close(bool clicked);
  void start(bool on);
  void animate_action_button(const engine::ObjectPtr& element, const std::string& name);
  bool touch(const engine::ObjectPtr& element, const engine::TouchEvent& event);
  bool key(const engine::KeyEvent& event);
  void on_destroy() override;

  std::string action_url;
  std::string view_url;
  bool back_button_enabled = false;
  std::function<void(bool clicked)> on_close;

 private:
  struct Element {
    std::string key;
    nlohmann::json def;
    double z = 1;
  };
  void build(const nlohmann::json& assets_data, const nlohmann::json& layout);
  std::shared_ptr<engine::Group> parent_for(const nlohmann::json& def);
  engine::ObjectPtr make_object(const nlohmann::json& def, engine::Group& parent,
                                const nlohmann::json& assets_data);
  void place(const nlohmann::json& def, engine::DisplayObject& obj, bool is_control);
  void place_relative(const nlohmann::json& def, engine::DisplayObject& obj);
  void fix_coords(engine::DisplayObject& obj);
  void apply_look(const nlohmann::json& def, engine::DisplayObject& obj);
  void wire_touch(const engine::ObjectPtr& obj, const std::string& touch_id);
  // Adds a close button of the view's own unless a visible element closes it.
  void ensure_close();
  engine::Bounds bounds_in(const engine::DisplayObject& obj, const engine::DisplayObject* frame) const;

  CreativeViewContext context_;
  std::vector<LayoutBlock> blocks_;
  nlohmann::json items_;  // layout.items, for the `animate` look-up
  std::weak_ptr<engine::DisplayObject> focus_;
  std::vector<std::weak_ptr<engine::DisplayObject>> wired_;  // every element the view listens to
  std::shared_ptr<RatingWidget> made_widget_;                // the widget of the element being made
  engine::ListenerId key_listener_ = 0;
};

}  // namespace lib_ads
