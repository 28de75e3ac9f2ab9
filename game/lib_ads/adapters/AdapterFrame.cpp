/*
 * Carries what the ad-network adapters share: it sends commands to a native plugin and turns the
 * plugin's events into the program-wide ad events. Calls go out through call, which drops an
 * operation that offers refuses. Answers come back through listen and on_adsRequest to translate,
 * which looks up type and status in the Translations table, logs, and raises the matching event
 * with the provider's name. The flag rewarded_video_preloaded links both directions, set by
 * translate and used up by show_preloaded_video. In debug builds a TestPanel adds buttons that
 * drive the adapter by hand.
 */
#include "game/lib_ads/adapters/AdapterFrame.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/plugins/Plugins.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/adapters/lib_ads_settings_test.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

std::string upper(std::string text) {
  // toupper needs a value in the range of unsigned char; a negative char would be undefined
  // behaviour.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

Translations Translations::standard() {
  Translations t;
  const std::string i = "interstitial_event", v = "video_event", b = "banner_event";
  // A row with an empty event name, such as the clicked ones, is only logged. Rows without a
  // success value raise an event that has no "success" field. The three endings of a rewarded
  // video share the action "playback_ended", so only success tells a finished video from a failed
  // or aborted one.
  t.rows_ = {
      {"interstitial", "loaded", "interstitial_loaded", i, "preload", true},
      {"interstitial", "noads", "interstitial_noads", i, "preload", false, true},
      {"interstitial", "opened", "interstitial_displayed", i, "displayed"},
      {"interstitial", "closed", "interstitial_closed", i, "closed"},
      {"interstitial", "clicked", "interstitial_clicked", "", ""},
      {"rewardedVideo", "loaded", "rewarded_loaded", v, "preload", true},
      {"rewardedVideo", "noads", "rewarded_noads", v, "preload", false},
      {"rewardedVideo", "show_video_started", "rewarded_displayed", v, "displayed"},
      {"rewardedVideo", "show_video_finished", "rewarded_finished", v, "playback_ended", true},
      {"rewardedVideo", "show_video_error", "rewarded_error", v, "playback_ended", false},
      {"rewardedVideo", "show_video_aborted", "rewarded_aborted", v, "playback_ended", false},
      {"rewardedVideo", "clicked", "rewarded_clicked", "", ""},
      {"banner", "loaded", "banner_loaded", b, "show", true},
      {"banner", "noads", "banner_noads", b, "show", false},
      {"banner", "clicked", "banner_clicked", "", ""},
  };
  return t;
}

// Keeps one row for each pair of type and status: a known pair is replaced in place, a new one is
// appended. Returning the table lets calls be chained.
Translations& Translations::set(EventRow row) {
  auto it = std::find_if(rows_.begin(), rows_.end(),
                         [&](const EventRow& r) { return r.type == row.type && r.status == row.status; });
  if (it != rows_.end())
    *it = std::move(row);
  else
    rows_.push_back(std::move(row));
  return *this;
}

// An empty status removes all rows of the type, not just a row whose status is empty.
Translations& Translations::drop(std::string_view type, std::string_view status) {
  std::erase_if(rows_,
                [&](const EventRow& r) { return r.type == type && (status.empty() || r.status == status); });
  return *this;
}

// The pointer goes into rows_, so it must not be kept across a later set or drop. An unlisted pair
// gives nullptr.
const EventRow* Translations::find(std::string_view type, std::string_view status) const {
  for (const auto& r : rows_)
    if (r.type == type && r.status == status) return &r;
  return nullptr;
}

// --- the adapter frame --------------------------------------------------------------------------------

NetworkAdapter::NetworkAdapter(game::Game& game, NetworkTraits traits, Translations translations)
    : game_(game),
      traits_(std::move(traits)),
      translations_(std::move(translations)),
      debug_(game.engine.log(), game.engine.clock(), game.zelmor_settings,
             "LIB_ADS_" + upper(traits_.provider)) {
  const auto& s = settings();
  // A missing or non-numeric setting leaves the image number at its initial value. An image number
  // of 0 means no automatic sticker.
  if (const auto* image = shell::field(s, "banner_sticker"); image && image->is_number())
    banner_sticker_image = image->get<int>();
  auto_banner_sticker = banner_sticker_image != 0;
}

const json& NetworkAdapter::settings() const { return game_.zelmor_settings; }

bool NetworkAdapter::debug_build() const { return shell::is_true(settings(), "debug"); }

// A plugin is looked up only in a native build, and only if the network has one for the platform:
// on iOS the target must be "itunes", on Android use_android_plugins decides. Otherwise plugin_ is
// left untouched.
void NetworkAdapter::choose_plugin() {
  const auto& s = settings();
  if (!shell::is_true(s, "nativeBuild")) return;
  const bool ios = traits_.ios_plugin && shell::text_or(s, "targetPlatform", "") == "itunes";
  const bool android = traits_.android_plugin && game_.lib_ads_utils.use_android_plugins;
  if (ios || android) plugin_ = game_.plugins.find(engine::plugin_names::ad_network(traits_.provider));
}

// The support library is a substitute for a missing plugin, so choose_plugin has to run before
// this is asked. Networks without a library command get nullptr.
std::shared_ptr<engine::NativePlugin> NetworkAdapter::library() const {
  if (plugin_ || traits_.library_command.empty()) return nullptr;
  return game_.plugins.find(game::kWindowsSupportPlugin);
}

// The library is used unchecked; the caller must first make sure that library() did not answer
// nullptr.
json NetworkAdapter::send(const std::shared_ptr<engine::NativePlugin>& library, json command,
                          engine::NativePlugin::Listener listener) const {
  return library->call(traits_.library_command, std::move(command), std::move(listener));
}

void NetworkAdapter::set_debug_mode(json extra) {
  // The debug flag always comes first: extra ["x"] in a debug build is sent as [true, "x"].
  json args = json::array({debug_build()});
  for (auto& a : extra) args.push_back(std::move(a));
  call("SetDebugMode", std::move(args));
}

json NetworkAdapter::call(std::string_view op, json args, engine::NativePlugin::Listener listener) const {
  // A refused operation answers JSON null and its listener is not passed on, so callers need no
  // test of their own unless they wait for that answer.
  if (!offers(op)) return nullptr;
  return plugin_->call(op, args, std::move(listener));
}

void NetworkAdapter::call_or_note(std::string_view op, json args) const {
  if (offers(op))
    call(op, std::move(args));
  else
    debug(std::string(op) + " not implemented");
}

// Hands its argument back, so that a caller can log and decide in one expression, as
// show_preloaded_video does.
bool NetworkAdapter::ready_answer(bool ready) const {
  debug(std::string("is_rewarded_video_ready: ") + yes_no(ready));
  return ready;
}

// The action is logged before the call and whether or not the plugin offers the operation; an
// empty action logs nothing.
void NetworkAdapter::relay(std::string_view member, const std::string& action, std::string_view op,
                           json args) const {
  debug(member);
  if (!action.empty()) log(action);
  call(op, std::move(args));
}

// Gathers the ids in the order of the keys, all or nothing: with keys pid and sid, a hook holding
// only pid gives null and logs nothing. Callers test for null, because an empty key list gives an
// empty array, which is a valid result.
json NetworkAdapter::hook_ids(const json& hook, std::initializer_list<std::string_view> keys,
                              const std::string& action) const {
  json ids = json::array();
  for (auto key : keys) {
    json id = hook_field(hook, key);
    if (id.is_null()) return nullptr;
    ids.push_back(std::move(id));
  }
  log(action);
  return ids;
}

void NetworkAdapter::relay_ids(std::string_view member, const json& hook,
                               std::initializer_list<std::string_view> keys, const std::string& action,
                               std::string_view op) const {
  debug(member);
  if (json args = hook_ids(hook, keys, action); !args.is_null()) call(op, std::move(args));
}

json NetworkAdapter::banner_ids(const json& hook, std::initializer_list<std::string_view> keys) const {
  json args = hook_ids(hook, keys, "banner_load");
  // The position goes in as the last argument: key pid on {"pid": "7", "yAlign": "bottom"} gives
  // ["7", "bottom"]. The null test matters, since push_back would turn a null into an array and
  // hide the missing id.
  if (!args.is_null()) args.push_back(hook_text(hook, "yAlign", "top"));
  return args;
}

std::shared_ptr<engine::PushButton> NetworkAdapter::action_button(const std::string& label,
                                                                  std::function<void()> action,
                                                                  engine::Group* parent, double x, double y) {
  engine::PushButtonOptions options;
  options.label = label;
  // The button may outlive the adapter, and the action may use it, so a release after the adapter
  // is gone does nothing. The adapter must be held by a shared pointer here, or the weak one is
  // empty and the action never runs.
  std::weak_ptr<NetworkAdapter> weak = weak_from_this();
  options.listeners.onRelease = [weak, action = std::move(action)](const engine::ButtonEvent&) {
    if (!weak.expired()) action();
  };
  auto made = engine::PushButton::create(game_.engine, options, parent);
  made->x = x;
  made->y = y;
  return made;
}

void NetworkAdapter::init_with_app_id(const json& init_params) {
  debug("init");
  if (initialized) return;
  log("init");
  const json pid = hook_field(init_params, "pid");
  // Returns before initialized is set, so a later call that does bring a pid can still start the
  // network.
  if (pid.is_null()) return;
  initialized = true;
  call("init", json::array({pid}));
  listen();
}

void NetworkAdapter::init_with_pid_and_sid(const json& init_params) {
  debug("init");
  if (initialized) return;
  // Set before the ids are looked at, unlike in init_with_app_id: a call with missing ids still
  // counts, starts listening and makes later calls return early.
  initialized = true;
  const json pid = hook_field(init_params, "pid"), sid = hook_field(init_params, "sid");
  if (!pid.is_null() && !sid.is_null()) {
    log("init");
    call("init", json::array({pid, sid}));
  }
  listen();
}

void NetworkAdapter::show_preloaded_video() {
  debug("show_rewarded_video");
  log("rewarded_show");
  if (!ready_answer(rewarded_video_preloaded)) return;
  // One preload pays for one show; the flag stays down until translate sees the next successful
  // preload.
  rewarded_video_preloaded = false;
  call("show_video");
}

void NetworkAdapter::log(const std::string& action) const {
  game_.lib_ads_utils.log({{"category", "ads_" + traits_.provider}, {"action", action}});
}

void NetworkAdapter::listen() {
  auto& events = game_.engine.events();
  // Removing the earlier listener keeps a second call from having each plugin event handled twice.
  if (listener_) events.removeEventListener(listener_);
  listener_ = events.addEventListener(traits_.plugin_event, weak_from_this(),
                                      [this](const json& event) { on_adsRequest(event); });
}

// The listener id is not kept, so calling this twice for one name adds a second handler. The
// handler's captures belong to the caller, hence the check that the adapter still lives before it
// runs.
void NetworkAdapter::listen_to(const std::string& name, std::function<void(const json&)> handler) {
  std::weak_ptr<NetworkAdapter> weak = weak_from_this();
  game_.engine.events().addEventListener(name, weak, [weak, handler = std::move(handler)](const json& e) {
    if (!weak.expired()) handler(e);
  });
}

void NetworkAdapter::raise(const std::string& name, json fields) const {
  // Written last, so they replace fields of the same name; receivers can rely on the provider to
  // tell the adapters apart.
  fields["name"] = name;
  fields["provider"] = traits_.provider;
  game_.engine.events().dispatchEvent(name, std::move(fields));
}

void NetworkAdapter::on_adsRequest(const json& event) {
  if (debug_build()) game_.utils.print_r(event, traits_.dump_label);
  // For plugins whose events name their sender, an event with another name or provider is dropped.
  // Without that trait, all events that reach the listener are translated.
  if (traits_.events_carry_sender && (shell::text_or(event, "name", "") != traits_.plugin_event ||
                                      shell::text_or(event, "provider", "") != traits_.provider))
    return;
  translate(event, shell::text_or(event, "status", ""));
}

// The status is a separate argument, so a caller can translate an event under a status other than
// the one it carries.
void NetworkAdapter::translate(const json& event, const std::string& status) {
  const std::string type = shell::text_or(event, "type", "");
  const EventRow* row = translations_.find(type, status);
  // Updated before on_translated and raise, so whoever reacts to the event from inside the
  // dispatch already finds the new state. For example, "noads" lowers the flag and then raises
  // video_event with action "preload" and success false.
  if (row && type == "rewardedVideo" && row->action == "preload")
    rewarded_video_preloaded = row->success.value_or(false);
  // Runs for unlisted events too, with a null row, so an override must test the row before using
  // it.
  on_translated(row, event);
  if (!row) return;
  if (!row->logged.empty()) log(row->logged);
  if (row->event.empty()) return;
  json fields = {{"action", row->action}, {"_event", event}};
  if (row->success) fields["success"] = *row->success;
  // Missing and null values are left out, so a receiver finds the key only when there is something
  // in it.
  auto copy = [&](const char* key) {
    if (const auto* value = shell::field(event, key); value && !value->is_null()) fields[key] = *value;
  };
  if (row->copy_info) copy("info");
  if (row->copy_data) copy("data");
  raise(row->event, std::move(fields));
}

void NetworkAdapter::on_translated(const EventRow*, const json&) {}

void NetworkAdapter::onSystemEvent(const json& event) { debug(shell::text_or(event, "type", "")); }

// Steps from the store to the provider; a miss at either level gives an empty object. The pointers
// go into the local all, so the entry is returned as a copy.
json NetworkAdapter::test_entry() const {
  const json all = lib_ads_settings_test();
  const auto* store = shell::field(all, shell::text_or(settings(), "targetPlatform", ""));
  const auto* network = store ? shell::field(*store, traits_.provider) : nullptr;
  return network && network->is_object() ? *network : json::object();
}

json NetworkAdapter::test_params(std::string_view key) const {
  const json network = test_entry();
  const auto* params = shell::field(network, key);
  return params && (params->is_object() || params->is_array()) ? *params : json::object();
}

// --- the debug test panel -------------------------------------------------------------------------------

std::optional<TestPanel> NetworkAdapter::test_panel(double x, double y, double first_row) {
  // No panel exists outside debug builds, so callers must test the result before adding rows.
  if (!debug_build()) return std::nullopt;
  debug("Generate test buttons");
  return TestPanel(game_, weak_from_this(), x, y, first_row);
}

void NetworkAdapter::add_banner_position_toggle(TestPanel& panel, std::string& position) {
  // The position is held by reference and changed on each press, so it must live as long as the
  // adapter, whose life is all the button checks. Any value but "top" turns into "top".
  panel.add("Banner pos: " + position, [this, &position](engine::PushButton& b) {
    position = position == "top" ? "bottom" : "top";
    b.label()->setText("Banner pos: " + position);
    debug("set banner pos: " + position);
  });
}

void NetworkAdapter::apply_banner_sticker() const {
  // The setting is read back from the plugin for the debug line, which shows null when the plugin
  // does not offer the query.
  call("set_auto_banner_sticker", json::array({auto_banner_sticker, banner_sticker_image}));
  debug("auto_banner_sticker: " + call("get_auto_banner_sticker").dump());
}

void NetworkAdapter::add_banner_sticker_toggle(TestPanel& panel, std::string answer_label) {
  auto sticker_label = [this] {
    return std::string("Banner sticker: ") + (auto_banner_sticker ? "ON" : "OFF");
  };
  panel.add(sticker_label(),
            [this, sticker_label, answer_label = std::move(answer_label)](engine::PushButton& b) {
              // The adapter's own flag flips even when the plugin lacks the operation, so the
              // label and the flag stay in step. The label is built anew from the flag on each
              // press.
              auto_banner_sticker = !auto_banner_sticker;
              if (offers("set_auto_banner_sticker")) {
                call("set_auto_banner_sticker", json::array({auto_banner_sticker, banner_sticker_image}));
                debug(answer_label + call("get_auto_banner_sticker").dump());
                call("show_banner_sticker", json::array({auto_banner_sticker}));
              }
              b.label()->setText(sticker_label());
            });
}

void NetworkAdapter::add_banner_reload(TestPanel& panel, const std::string& label,
                                       const std::string& position, json hook, std::function<void()> destroy,
                                       std::function<void(const json&)> load) {
  // The panel owns the row: the row only points back at it.
  std::weak_ptr<const engine::DisplayObject> group = panel.group();
  panel.add(label, [this, &position, group, hook = std::move(hook), destroy = std::move(destroy),
                    load = std::move(load)](auto&) {
    destroy();
    // A copy, so the stored hook stays unchanged for the next press. The position is read at the
    // press, not when the row is made, and so follows the position toggle.
    json at = hook;
    at["yAlign"] = position;
    std::weak_ptr<NetworkAdapter> weak = weak_from_this();
    // The load waits 100 ms after the destroy. By then the panel or the adapter may be gone: the
    // timer is tied to the panel's group, and the adapter is checked again before loading.
    game_.engine.timers().performWithDelay(group, 100, [weak, load, at] {
      if (!weak.expired()) load(at);
    });
  });
}

TestPanel::TestPanel(game::Game& game, std::weak_ptr<const void> alive, double x, double y, double first_row)
    : game_(game), alive_(std::move(alive)), group_(game.engine.stage().newGroup(nullptr)), row_(first_row) {
  group_->x = x;
  group_->y = y;
}

std::shared_ptr<engine::PushButton> TestPanel::add(const std::string& label, Action action, double width) {
  engine::PushButtonOptions options;
  options.label = label;
  options.width = width;
  // The listener is needed before the button exists, so it gets a shared box that is filled once
  // create returns. The box holds a weak pointer, because a shared one would make the button own
  // itself and never be freed.
  auto self = std::make_shared<std::weak_ptr<engine::PushButton>>();
  options.listeners.onRelease = [self, alive = alive_,
                                 action = std::move(action)](const engine::ButtonEvent&) {
    auto button = self->lock();
    if (button && !alive.expired()) action(*button);
  };
  auto button = engine::PushButton::create(game_.engine, options, group_.get());
  *self = button;
  place(button);
  return button;
}

void TestPanel::place(const std::shared_ptr<engine::PushButton>& button) {
  group_->insert(button);
  button->x = 75;
  button->y = row_;
  // Moves the next row down by kStep: with a first row at 0, the second button stands at kStep and
  // the third at twice that.
  row_ += kStep;
}

std::vector<BannerTestSize> banner_test_sizes(const std::string& first_label, const std::string& prefix,
                                              double custom_width, double custom_height) {
  // The first entry sets no size fields, so banner_size_of falls back to the settings and its
  // default sizes. The others override it: prefix "Load" gives "Load LARGE" and so on.
  return {{first_label, json::object()},
          {prefix + " LARGE", {{"banner_size", "LARGE"}}},
          {prefix + " RECT", {{"banner_size", "RECTANGLE"}}},
          {prefix + " SMART", {{"banner_size", "SMART"}}},
          {prefix + " CUSTOM",
           {{"banner_size", "CUSTOM"}, {"banner_width", custom_width}, {"banner_height", custom_height}}}};
}

// --- hook fields ------------------------------------------------------------------------------------------

json hook_field(const json& hook, std::string_view key) {
  // A missing key and a stored null both come out as null, so hook_ids treats them alike as a
  // missing id.
  const auto* v = shell::field(hook, key);
  return v ? *v : json();
}

std::string hook_text(const json& hook, std::string_view key, std::string fallback) {
  return shell::text_or(hook, key, std::move(fallback));
}

BannerSize banner_size_of(const json& hook, const json& settings, double fallback_width,
                          double fallback_height) {
  BannerSize size;
  // The name comes from the hook, then the settings, then "BANNER"; width and height skip the
  // settings. With a fallback of 320 by 50, a hook with "CUSTOM" and only a width of 300 gives 300
  // by 50.
  size.name = hook_text(hook, "banner_size", shell::text_or(settings, "banner_size", "BANNER"));
  size.width = to_number(hook_field(hook, "banner_width")).value_or(fallback_width);
  size.height = to_number(hook_field(hook, "banner_height")).value_or(fallback_height);
  return size;
}

}  // namespace lib_ads::adapters
