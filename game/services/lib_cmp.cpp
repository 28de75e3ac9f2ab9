/*
 * Puts the consent plugin between the game and its ads. init() checks the settings, then starts
 * the plugin; its answer comes back to on_start_event(), which asks about the GDPR, may build the
 * settings button and open the form, and passes the event on to the caller. The flag queries and
 * the ad gate ask the plugin afresh on each call. Listeners given to the plugin and the button
 * share alive_, which the destructor turns false.
 */
#include "game/services/lib_cmp.h"

#include <cmath>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/ScreenGeometry.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace services {

using nlohmann::json;

namespace {

constexpr const char* kNoPlugin = "WARNING: CMP plugin not available";

// Whether a content point lies on the object's box at its normal scale (the pressed look shrinks it).
bool inside_at_rest(const engine::DisplayObject& object, double x, double y) {
  const auto p = object.contentToLocal(x, y);
  // Multiplying by the present scale undoes the shrink: on a button 40 wide at scale 0.9, a local
  // x of 22 gives 19.8, within the half width of 20.
  return std::abs(p.x * object.xScale) <= object.width() / 2 &&
         std::abs(p.y * object.yScale) <= object.height() / 2;
}

}  // namespace

LibCmp::LibCmp(game::Game& game)
    : game_(game), log_(game.engine.log(), game.engine.clock(), game.zelmor_settings, "LIB_CMP") {
  const auto& settings = game.zelmor_settings;
  if (shell::is_true(settings, "show_cmp") && shell::is_true(settings, "nativeBuild") &&
      !game.engine.system().isSimulator())
    plugin_ = game.plugins.find(engine::plugin_names::kConsent);
  if (plugin_) plugin_->call("set_debug_mode", json::array({shell::is_true(settings, "debug")}));
}

// The flag is turned false by value because the shared pointer itself lives on until the members
// are destroyed, after this body.
LibCmp::~LibCmp() {
  *alive_ = false;
  destroy_settings_button();
}

// The callback runs only on an answer of the plugin; each early return here leaves without calling
// it.
void LibCmp::init(CmpOptions options) {
  const auto& settings = game_.zelmor_settings;
  if (!shell::is_true(settings, "show_cmp")) {
    log_("CMP disabled");
    return;
  }
  if (!shell::is_true(settings, "showAds") && !shell::is_true(settings, "force_show_rewarded")) {
    log_("Ads disabled");
    return;
  }
  const std::string app_key = shell::text_or(settings, "cmp_sfbx_appkey", "");
  if (app_key.empty()) {
    log_("ERROR: missing settings key: cmp_sfbx_appkey");
    return;
  }
  if (!plugin_) {
    log_(kNoPlugin);
    if (game_.engine.system().isSimulator() && options.settings_button)
      create_default_settings_button(options.button_def);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The listener outlives this call, so the options, with the button's group and callbacks, move
  // into shared storage it holds.
  auto shared_options = std::make_shared<CmpOptions>(std::move(options));
  plugin_->call("init", json::array({{{"app_key", app_key}, {"fullscreen", shared_options->fullscreen}}}),
                [this, alive, shared_options](const json& event) {
                  if (auto live = alive.lock(); live && *live) on_start_event(*shared_options, event);
                });
}

// Taken by value since a success gains a field: {result: success} reaches the callback with
// is_gdpr added. Other answers are passed on unchanged.
void LibCmp::on_start_event(const CmpOptions& options, json event) {
  if (event.is_object() && shell::text_or(event, "result", "") == "success") {
    const bool gdpr = is_subject_to_gdpr();
    event["is_gdpr"] = gdpr;
    if (gdpr) {
      if (options.settings_button) create_default_settings_button(options.button_def);
      if (options.display_consent && plugin_) plugin_->call("display_consent");
    }
  }
  if (options.callback) options.callback(event);
}

bool LibCmp::plugin_flag(const char* op) {
  if (!plugin_ || !plugin_->offers(op)) {
    log_(kNoPlugin);
    return false;
  }
  const json answer = plugin_->call(op);
  return answer.is_boolean() && answer.get<bool>();
}

bool LibCmp::is_subject_to_gdpr() { return plugin_flag("is_subject_to_gdpr"); }
bool LibCmp::is_consent_given() { return plugin_flag("consent_given"); }
bool LibCmp::is_consent_accepted() { return plugin_flag("all_consents_accepted"); }

// Gives an object or an array in each case: an empty object when the plugin is absent, lacks the
// operation or answers with something else.
json LibCmp::plugin_table(const char* op) {
  json table = json::object();
  if (!plugin_) {
    log_("plugin not ready");
  } else if (!plugin_->offers(op)) {
    log_(std::string("not implemented: ") + op + "()");
  } else if (json answer = plugin_->call(op); answer.is_object() || answer.is_array()) {
    table = std::move(answer);
  }
  if (log_.enabled()) game_.utils.print_r(table, std::string(op) + ":");
  return table;
}

json LibCmp::get_all_consentables() { return plugin_table("get_all_consentables"); }
json LibCmp::get_all_extra_vendors() { return plugin_table("get_all_extra_vendors"); }

void LibCmp::show_gdpr_settings() {
  if (!plugin_) {
    log_(kNoPlugin);
    return;
  }
  plugin_->call("display_consent", json::array({true}));
}

// Only one path can refuse: waiting for consent is set, the plugin is loaded, the GDPR applies and
// is_consent_given() says false. The other paths keep the initial true.
bool LibCmp::can_display_ads() {
  log_("can_display_ads()");
  bool answer = true;
  if (!shell::is_true(game_.zelmor_settings, "lib_ads_wait_consent")) {
    log_("consent not required");
  } else if (!plugin_) {
    log_(kNoPlugin);
  } else if (!is_subject_to_gdpr()) {
    log_("not subject to gdpr");
  } else {
    answer = is_consent_given();
  }
  log_(std::string("can_display_ads: ") + (answer ? "true" : "false"));
  return answer;
}

void LibCmp::destroy() {
  log_("destroy");
  destroy_settings_button();
}

void LibCmp::destroy_settings_button() {
  if (gdpr_settings_button_) gdpr_settings_button_->removeSelf();
  gdpr_settings_button_.reset();
  pressed_ = false;
}

void LibCmp::create_default_settings_button(const ConsentButtonDef& def) {
  // A repeated start answer would otherwise leave two buttons on the screen.
  destroy_settings_button();
  auto& engine = game_.engine;
  const auto geometry = TrunelLib::screen_geometry(engine.screen());
  const double width = def.width.value_or(40), height = def.height.value_or(38);
  // Own offset first, then the shared one, then 10. With the defaults and a visible area from left
  // 0 to bottom 320 the centre is x = 0 + 20 + 10 = 30, y = 320 - 19 - 10 = 291.
  const double offset_x = def.offset_x.value_or(def.offset.value_or(10));
  const double offset_y = def.offset_y.value_or(def.offset.value_or(10));
  auto* group = def.group ? def.group->asGroup() : nullptr;
  if (def.group && !group) log_("ERROR: bad group");
  auto button = engine.stage().newImageRect(group, def.icon.value_or(kDefaultIcon), width, height);
  button->name = "gdpr_settings_button";
  button->x = def.x.value_or(geometry.left + width / 2 + offset_x);
  button->y = def.y.value_or(geometry.bottom - height / 2 - offset_y);
  std::weak_ptr<bool> alive = alive_;
  button->addTouchListener([this, alive, def](const engine::TouchEvent& e) {
    auto live = alive.lock();
    // With the module or the button gone the touch is swallowed; these tests also guard press(),
    // which dereferences the button.
    return !live || !*live || !gdpr_settings_button_ || press(def, e);
  });
  gdpr_settings_button_ = button;
}

bool LibCmp::press(const ConsentButtonDef& def, const engine::TouchEvent& e) {
  auto& button = *gdpr_settings_button_;
  auto& input = game_.engine.input();
  auto look = [&](bool pressed) {
    pressed_look_ = pressed;
    button.xScale = button.yScale = pressed ? 0.9 : 1;
  };
  switch (e.phase) {
    case engine::TouchPhase::Began:
      if (def.check_enabled && !def.check_enabled()) {
        log_("WARNING: button disabled");
        return true;
      }
      pressed_ = true;
      input.setFocus(&button, e.id);
      look(true);
      if (def.on_began) def.on_began(e);
      break;
    case engine::TouchPhase::Moved:
      if (pressed_ && inside_at_rest(button, e.x, e.y) != pressed_look_) look(!pressed_look_);
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      // A press refused at its start did not set pressed_, so its end does nothing.
      if (!pressed_) break;
      pressed_ = false;
      input.setFocus(nullptr, e.id);
      const bool inside = inside_at_rest(button, e.x, e.y);
      look(false);
      // Comes after the state and look are reset, since the form and on_ended run code outside
      // this module.
      if (inside) show_gdpr_settings();
      if (def.on_ended) def.on_ended(e);
      break;
    }
  }
  return true;
}

}  // namespace services
