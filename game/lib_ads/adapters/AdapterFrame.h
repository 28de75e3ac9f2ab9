#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Display.h"
#include "engine/plugins/Plugins.h"
#include "game/lib_ads/Adapter.h"
#include "game/shell/debug_log.h"

namespace engine {
class PushButton;
}
namespace game {
class Game;
}

namespace lib_ads::adapters {

// A flag as the debug lines print it.
inline const char* yes_no(bool on) { return on ? "true" : "false"; }

// One row of a network's translation of its plugin's events into the core's ad events.
struct EventRow {
  std::string type;    // the plugin event's `type`
  std::string status;  // its `status`
  std::string logged;  // the action handed to the ad log; empty: nothing logged
  std::string event;   // the core event raised; empty: nothing raised
  std::string action;
  std::optional<bool> success;
  bool copy_info = false;  // the plugin's `info` goes along
  bool copy_data = false;  // so does its `data` (a reward)
};

// A network's whole translation table: the usual one, with the rows where the network differs set or
// dropped.
class Translations {
 public:
  static Translations standard();

  // Replaces the row of the same type and status, or adds it.
  Translations& set(EventRow row);
  // Drops one row, or every row of the type when no status is given.
  Translations& drop(std::string_view type, std::string_view status = {});
  const EventRow* find(std::string_view type, std::string_view status) const;
  const std::vector<EventRow>& rows() const { return rows_; }

 private:
  std::vector<EventRow> rows_;
};

// The debug test panel's column of push buttons: 150 by 30, centred at x 75, 25 apart from the first
// row on, a blank step between groups.
class TestPanel {
 public:
  TestPanel(game::Game& game, std::weak_ptr<const void> alive, double x, double y, double first_row = 15);

  using Action = std::function<void(engine::PushButton& button)>;
  std::shared_ptr<engine::PushButton> add(const std::string& label, Action action, double width = 150);
  // Puts a button made elsewhere into the column's next row.
  void place(const std::shared_ptr<engine::PushButton>& button);
  void gap(double steps = 1) { row_ += kStep * steps; }
  const std::shared_ptr<engine::Group>& group() const { return group_; }

  static constexpr double kStep = 25;

 private:
  game::Game& game_;
  std::weak_ptr<const void> alive_;
  std::shared_ptr<engine::Group> group_;
  double row_;
};

// What names one network to the frame.
struct NetworkTraits {
  std::string provider;        // "ironsource"
  std::string plugin_event;    // "IronsourceEvent"
  std::string dump_label;      // "IRONSOURCE ADS EVENT:"
  bool ios_plugin = true;      // the "itunes" edition's native build carries the plugin
  bool android_plugin = true;  // so do the Android editions' native builds on a device
  // The command function of the maker's support library ("Admob"); empty: the network has no library.
  std::string library_command;
};

// The frame every network adapter shares: the native plugin chosen once at load, debug printing, the ad
// log, the plugin-event listener with its translation table, system events and the debug test panel's
// placements. A network derives from it and offers the contract's members it supports through module().
class NetworkAdapter : public std::enable_shared_from_this<NetworkAdapter> {
 public:
  NetworkAdapter(game::Game& game, NetworkTraits traits, Translations translations);
  virtual ~NetworkAdapter() = default;
  NetworkAdapter(const NetworkAdapter&) = delete;
  NetworkAdapter& operator=(const NetworkAdapter&) = delete;

  // The contract's members as the core loads them; each holds the adapter alive.
  virtual std::shared_ptr<Adapter> module() = 0;

  // The plugin-event listener: accepts the network's own events only and raises their translation.
  void on_adsRequest(const nlohmann::json& event);
  virtual void onSystemEvent(const nlohmann::json& event);

  const NetworkTraits& traits() const { return traits_; }
  const Translations& translations() const { return translations_; }
  const std::shared_ptr<engine::NativePlugin>& plugin() const { return plugin_; }

  bool initialized = false;
  // The adapter's own record of the last rewarded load (its readiness answer in some networks).
  bool rewarded_video_preloaded = false;
  // The banner sticker: the settings' image index (2 when unset), on unless the index is 0.
  int banner_sticker_image = 2;
  bool auto_banner_sticker = true;

 protected:
  // Looks the network's plugin up in the registry when this build carries it (native build, and the
  // "itunes" edition or an Android edition on a device), as the traits allow.
  void choose_plugin();
  // Where a network chooses its plugin by its own rules.
  void set_plugin(std::shared_ptr<engine::NativePlugin> plugin) { plugin_ = std::move(plugin); }
  // The maker's support library ("zelmorLib"), the back-end when no plugin was loaded: looked up at each
  // use, as another module may have published it; null with a plugin or without the library.
  std::shared_ptr<engine::NativePlugin> library() const;
  // One command of the network's command function: {command, arguments...}.
  nlohmann::json send(const std::shared_ptr<engine::NativePlugin>& library, nlohmann::json command,
                      engine::NativePlugin::Listener listener = {}) const;
  // The plugin's SetDebugMode with the debug switch and any further arguments, when offered.
  void set_debug_mode(nlohmann::json extra = nlohmann::json::array());
  // Calls the plugin when present and offering op; null otherwise.
  nlohmann::json call(std::string_view op, nlohmann::json args = nlohmann::json::array(),
                      engine::NativePlugin::Listener listener = {}) const;
  bool offers(std::string_view op) const { return plugin_ && plugin_->offers(op); }
  // Calls op like call(), or prints "<op> not implemented" where the plugin lacks it.
  void call_or_note(std::string_view op, nlohmann::json args = nlohmann::json::array()) const;
  // Prints a rewarded readiness answer the way every network does, and hands it back.
  bool ready_answer(bool ready) const;
  // A member as most networks write it: prints its name, logs its action (none when empty), calls op.
  void relay(std::string_view member, const std::string& action, std::string_view op,
             nlohmann::json args = nlohmann::json::array()) const;
  // The plugin arguments of a call that needs ids of the hook: their values in order, once the action is
  // logged; null, with nothing logged, for a hook that lacks one.
  nlohmann::json hook_ids(const nlohmann::json& hook, std::initializer_list<std::string_view> keys,
                          const std::string& action) const;
  // A plugin answer read as a boolean: only true counts.
  static bool is_yes(const nlohmann::json& answer) { return answer.is_boolean() && answer.get<bool>(); }

  void debug(std::string_view message) const { debug_(message); }
  bool debug_build() const;
  void log(const std::string& action) const;
  // (Re)registers on_adsRequest for the plugin event, never twice.
  void listen();
  // Listens to another program-wide event for as long as the adapter lives.
  void listen_to(const std::string& name, std::function<void(const nlohmann::json&)> handler);
  // Raises an ad event of this provider: {name, provider, ...fields}.
  void raise(const std::string& name, nlohmann::json fields) const;
  // Runs after a plugin event is accepted and before its translation is raised (row null when the
  // table has none).
  virtual void on_translated(const EventRow* row, const nlohmann::json& event);
  // Looks an accepted plugin event up by its `type` and the given status word, logs the row's action and
  // raises its ad event.
  void translate(const nlohmann::json& event, const std::string& status);

  // The debug test panel's column at (x, y), its buttons acting only while the adapter lives; none
  // outside debug runs.
  std::optional<TestPanel> test_panel(double x, double y, double first_row = 15);
  // Hands the banner sticker's switch and image to the plugin and prints the plugin's answer.
  void apply_banner_sticker() const;
  // The test panel's banner rows shared by the networks with banners: the position toggle ("top" or
  // "bottom", kept in position), the banner sticker switch (printing the plugin's answer after
  // answer_label), and a row that destroys the banner and loads the hook at the position 100 ms later.
  void add_banner_position_toggle(TestPanel& panel, std::string& position);
  void add_banner_sticker_toggle(TestPanel& panel, std::string answer_label = "get_auto_banner_sticker: ");
  void add_banner_reload(TestPanel& panel, const std::string& label, const std::string& position,
                         nlohmann::json hook, std::function<void()> destroy,
                         std::function<void(const nlohmann::json&)> load);
  // A placement (or list of them) of the debug test panel for this network on this store; an empty
  // record when there is none.
  nlohmann::json test_params(std::string_view key) const;
  // The whole test entry of this network on this store; an empty record when there is none.
  nlohmann::json test_entry() const;
  const nlohmann::json& settings() const;
  game::Game& game_;

 private:
  NetworkTraits traits_;
  Translations translations_;
  shell::DebugLog debug_;
  std::shared_ptr<engine::NativePlugin> plugin_;
  engine::ListenerId listener_ = 0;
};

// The members of the contract that a network's class has, bound to the adapter (which they keep alive).
template <class Network>
std::shared_ptr<Adapter> bind_contract(const std::shared_ptr<Network>& self) {
  auto a = std::make_shared<Adapter>();
  auto bound = [&self](auto member) {
    return [self, member](const nlohmann::json& arg) { return ((*self).*member)(arg); };
  };
  if constexpr (requires { &Network::init; }) a->init = bound(&Network::init);
  if constexpr (requires { &Network::load_interstitial; })
    a->load_interstitial = bound(&Network::load_interstitial);
  if constexpr (requires { &Network::load_video; }) a->load_video = bound(&Network::load_video);
  if constexpr (requires { &Network::show_interstitial; })
    a->show_interstitial = bound(&Network::show_interstitial);
  if constexpr (requires { &Network::show_video; }) a->show_video = bound(&Network::show_video);
  if constexpr (requires { &Network::load_rewarded_video; })
    a->load_rewarded_video = bound(&Network::load_rewarded_video);
  if constexpr (requires { &Network::show_rewarded_video; })
    a->show_rewarded_video = bound(&Network::show_rewarded_video);
  if constexpr (requires { &Network::is_rewarded_video_ready; })
    a->is_rewarded_video_ready = bound(&Network::is_rewarded_video_ready);
  if constexpr (requires { &Network::load_banner; }) a->load_banner = bound(&Network::load_banner);
  if constexpr (requires { &Network::hide_banner; }) a->hide_banner = bound(&Network::hide_banner);
  if constexpr (requires { &Network::destroy_banner; }) a->destroy_banner = bound(&Network::destroy_banner);
  if constexpr (requires { &Network::load_panel; }) a->load_panel = bound(&Network::load_panel);
  if constexpr (requires { &Network::show_panel; }) a->show_panel = bound(&Network::show_panel);
  if constexpr (requires { &Network::hide_panel; }) a->hide_panel = bound(&Network::hide_panel);
  a->onSystemEvent = bound(&Network::onSystemEvent);
  return a;
}

// The banner's size name, width and height from a hook (`banner_size`, `banner_width`,
// `banner_height`), else the settings key `banner_size`, else "BANNER"; a width or height that does not
// read as a number gives the fallback.
struct BannerSize {
  std::string name;
  double width;
  double height;
};
BannerSize banner_size_of(const nlohmann::json& hook, const nlohmann::json& settings, double fallback_width,
                          double fallback_height = 50);
// The hook's field as a text, or the fallback.
std::string hook_text(const nlohmann::json& hook, std::string_view key, std::string fallback);
// The hook's field as it stands, null when absent.
nlohmann::json hook_field(const nlohmann::json& hook, std::string_view key);

}  // namespace lib_ads::adapters
