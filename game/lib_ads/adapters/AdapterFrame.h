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
  // Plugin events are heard only when they carry the plugin event's name and the provider id; false
  // for a plugin that sends only a type and a status.
  bool events_carry_sender = true;
};

// The frame every network adapter shares: the native plugin chosen once at load, debug printing, the ad
// log, the plugin-event listener with its translation table, system events and the debug test panel's
// placements. A network derives from it (through NetworkAdapterOf) and offers the contract's members it
// supports through module().
class NetworkAdapter : public std::enable_shared_from_this<NetworkAdapter> {
 public:
  NetworkAdapter(game::Game& game, NetworkTraits traits, Translations translations);
  virtual ~NetworkAdapter() = default;
  NetworkAdapter(const NetworkAdapter&) = delete;
  NetworkAdapter& operator=(const NetworkAdapter&) = delete;

  // The contract's members as the core loads them; each holds the adapter alive.
  virtual std::shared_ptr<Adapter> module() = 0;

  // The plugin-event listener: accepts the network's own events only (by name and provider, where the
  // plugin sends them) and raises their translation.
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
  // A member that needs ids of the hook: prints its name, then calls op with their values (see hook_ids).
  void relay_ids(std::string_view member, const nlohmann::json& hook,
                 std::initializer_list<std::string_view> keys, const std::string& action,
                 std::string_view op) const;
  // A banner load's plugin arguments: the hook's ids (see hook_ids, action "banner_load") and its
  // position, "top" unless the hook says otherwise.
  nlohmann::json banner_ids(const nlohmann::json& hook, std::initializer_list<std::string_view> keys) const;
  // A button at (x, y) in the parent whose release runs the action while the adapter lives.
  std::shared_ptr<engine::PushButton> action_button(const std::string& label, std::function<void()> action,
                                                    engine::Group* parent, double x, double y);
  // A start-up that needs the record's app id `pid`: without one the adapter stays unstarted, so that a
  // later record may bring it.
  void init_with_app_id(const nlohmann::json& init_params);
  // A start-up that counts once whatever the record holds, and starts the plugin with the record's `pid`
  // and `sid` when it has both.
  void init_with_pid_and_sid(const nlohmann::json& init_params);
  // A rewarded show by the adapter's own record of the last rewarded load, which the show spends.
  void show_preloaded_video();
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

// Whether the core hands a network its system events: yes unless its class says
// `static constexpr bool kSystemEvents = false`.
template <class Network>
constexpr bool offers_system_events() {
  if constexpr (requires { Network::kSystemEvents; })
    return Network::kSystemEvents;
  else
    return true;
}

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
  if constexpr (offers_system_events<Network>()) a->onSystemEvent = bound(&Network::onSystemEvent);
  return a;
}

// A banner size of the debug test panels: its row's label and the hook fields that ask for it.
using BannerTestSize = std::pair<std::string, nlohmann::json>;
// The sizes the panels try: the hook's own (first_label), then "LARGE", "RECTANGLE", "SMART" and a
// "CUSTOM" one of the given width and height, labelled after prefix.
std::vector<BannerTestSize> banner_test_sizes(const std::string& first_label, const std::string& prefix,
                                              double custom_width, double custom_height);

// A network's frame with the contract members of its class Network bound by module(), and the debug test
// panel's rows that call them.
template <class Network>
class NetworkAdapterOf : public NetworkAdapter {
 public:
  using NetworkAdapter::NetworkAdapter;

  std::shared_ptr<Adapter> module() override {
    return bind_contract(std::static_pointer_cast<Network>(shared_from_this()));
  }

 protected:
  // "Load interstitial" with the load hook and "Show interstitial" with the show hook, the suffix after
  // each label.
  void add_interstitial_rows(TestPanel& panel, const nlohmann::json& load_hook = nullptr,
                             const nlohmann::json& show_hook = nullptr, const std::string& suffix = "") {
    panel.add("Load interstitial" + suffix,
              [this, load_hook](auto&) { self().load_interstitial(load_hook); });
    panel.add("Show interstitial" + suffix,
              [this, show_hook](auto&) { self().show_interstitial(show_hook); });
  }
  // "Show banner" (a load of the hook) and "Hide banner".
  void add_banner_rows(TestPanel& panel, const nlohmann::json& hook = nullptr) {
    panel.add("Show banner", [this, hook](auto&) { self().load_banner(hook); });
    panel.add("Hide banner", [this](auto&) { self().hide_banner(); });
  }
  // "Load Rewarded", "Show Rewarded" and "Rewarded Ready" (which prints the readiness) of the hook, the
  // suffix after each label.
  void add_rewarded_rows(TestPanel& panel, const nlohmann::json& hook = nullptr,
                         const std::string& suffix = "") {
    panel.add("Load Rewarded" + suffix, [this, hook](auto&) { self().load_rewarded_video(hook); });
    panel.add("Show Rewarded" + suffix, [this, hook](auto&) { self().show_rewarded_video(hook); });
    panel.add("Rewarded Ready" + suffix, [this, hook](auto&) {
      debug(std::string("video ready: ") + yes_no(self().is_rewarded_video_ready(hook)));
    });
  }
  // One row per size (label, the size's hook fields): the banner destroyed, then the ids' hook with the
  // size's fields loaded at the panel's position 100 ms later.
  void add_banner_reloads(TestPanel& panel, const std::string& position, const nlohmann::json& ids,
                          const std::vector<BannerTestSize>& sizes) {
    for (const auto& [label, size] : sizes) {
      nlohmann::json hook = size;
      hook.update(ids);
      add_banner_reload(
          panel, label, position, std::move(hook), [this] { self().destroy_banner(); },
          [this](const nlohmann::json& at) { self().load_banner(at); });
    }
  }
  // "Hide banner", "Unhide banner" and "Destroy banner".
  void add_banner_visibility_rows(TestPanel& panel) {
    panel.add("Hide banner", [this](auto&) { self().hide_banner(); });
    panel.add("Unhide banner", [this](auto&) { self().show_banner(); });
    panel.add("Destroy banner", [this](auto&) { self().destroy_banner(); });
  }

 private:
  Network& self() { return static_cast<Network&>(*this); }
};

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
