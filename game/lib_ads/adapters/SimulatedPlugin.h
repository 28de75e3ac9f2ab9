#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/plugins/Plugins.h"

namespace game {
class Game;
}

namespace lib_ads::adapters {

// The status words one ad kind of a simulated network reports in its plugin events; an empty word is
// never reported.
struct SimulatedKind {
  std::string type;  // the plugin event's `type`: "interstitial", "rewardedVideo", "banner"
  std::string loaded = "loaded";
  std::string noads = "noads";
  std::string opened = "opened";
  std::string clicked = "clicked";
  std::string closed = "closed";
  std::string finished;    // a rewarded video watched to its end
  std::string aborted;     // a rewarded video closed before its end
  std::string show_error;  // a show with nothing loaded
  bool video = false;      // plays a countdown before it may pay
};

// What one plugin operation of a simulated network does.
struct SimulatedOp {
  // Start: the plugin's events go to this call's listener from now on, and the kinds named in the
  // options' "supportedAdTypes" (every kind when absent) are loaded, and loaded again after each show.
  enum class Does {
    Accept,
    Start,
    Load,
    IsLoaded,
    Show,
    LoadBanner,
    ShowBanner,
    HideBanner,
    DestroyBanner,
    EnableImpressions
  };
  Does does = Does::Accept;
  std::string kind;                 // the ad kind it works on (a key of SimulatedSpec::kinds); empty: the
                                    // call's first argument names it
  nlohmann::json answer = nullptr;  // what an Accept answers
  int position_arg = -1;            // LoadBanner: the argument that holds "top" or "bottom"
};

// One network's simulated native plugin: its event name, its operations and its status words.
struct SimulatedSpec {
  std::string provider;
  std::string event_name;
  std::string title;  // shown on its ads
  std::map<std::string, SimulatedOp, std::less<>> ops;
  std::map<std::string, SimulatedKind> kinds;
  // The event that reports each shown ad's impression (revenue and network), once enabled; empty: none.
  std::string impression_event;
  std::string status_key = "status";  // the event field that carries the status word
  double load_delay_ms = 1000;
  float red = 0.3f, green = 0.6f, blue = 0.9f;  // its ads' colour
};

// A network's native ad plugin as the desktop plays it: loads answer after a delay (filled unless told
// otherwise), a show puts up an engine-drawn full-screen ad that reports itself opened, a tap on it
// clicked, its "X" closed; a rewarded video counts down before it pays; a banner is drawn at the top or
// bottom edge. Every outcome is the network's own plugin event.
class SimulatedPlugin : public engine::NativePlugin, public std::enable_shared_from_this<SimulatedPlugin> {
 public:
  // The network's behaviour outlives the plugin (each network's is made once, for the whole process).
  SimulatedPlugin(game::Game& game, const SimulatedSpec& spec);
  bool offers(std::string_view op) const override;

  // Whether the next loads of a kind fill.
  void set_fill(const std::string& kind, bool fill) { fill_[kind] = fill; }
  bool loaded(const std::string& kind) const;
  const std::shared_ptr<engine::Group>& ad_view() const { return view_; }
  const std::shared_ptr<engine::Group>& banner() const { return banner_; }
  const SimulatedSpec& spec() const { return spec_; }
  // The ad on screen is tapped through, or closed by its "X".
  void click();
  void close();

  static constexpr double kVideoSeconds = 3;

 protected:
  nlohmann::json invoke(std::string_view op, const nlohmann::json& args, Listener listener) override;

 private:
  void report(const std::string& kind, const std::string& status, const std::string& info = "");
  void load(const std::string& kind);
  // A full-screen ad, or a cached banner at the top or bottom edge.
  void show(const std::string& kind, bool bottom = false);
  void load_banner(const std::string& kind, const nlohmann::json& args);
  void start(const nlohmann::json& options, Listener listener);
  void draw_banner(const std::string& kind, bool bottom);
  // The kind an operation works on: its own, or the one its first argument names.
  std::string kind_of(const SimulatedOp& op, const nlohmann::json& args) const;
  void count_down();
  std::shared_ptr<engine::Text> label(engine::Group* parent, const std::string& text, double size, double x,
                                      double y);

  game::Game& game_;
  const SimulatedSpec& spec_;
  std::map<std::string, bool> fill_;
  std::map<std::string, bool> loaded_;
  std::shared_ptr<engine::Group> view_;
  std::string showing_;  // the kind on screen
  int seconds_left_ = 0;
  std::shared_ptr<engine::Group> banner_;
  std::string banner_kind_;
  bool impressions_ = false;
  Listener listener_;                // set by Start: the events' receiver
  std::vector<std::string> cached_;  // set by Start: the kinds loaded again after each show
};

// In a debug run on a phone profile, installs the simulated plugin of every network that has one and
// has no plugin installed yet.
void install_simulated_networks(game::Game& game);
// The simulated plugins' specs, one per network, made on first use.
const std::vector<SimulatedSpec>& simulated_network_specs();

}  // namespace lib_ads::adapters
