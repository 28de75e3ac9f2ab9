#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lib_ads {

// One ad network as the mediation core reaches it. Every member is optional: the core tests a member
// immediately before each call and skips the call when it is empty. Adapters answer through the
// program-wide ad events "interstitial_event", "video_event", "banner_event" and "panel_event" (carrying
// their provider id), later or from inside the call itself; only is_rewarded_video_ready returns a
// result the core uses. A hook argument is the core's own road-map record of the placement, valid for
// the duration of the call; adapters read it and never write it.
struct Adapter {
  using HookCall = std::function<void(const nlohmann::json& hook)>;

  std::function<void(const nlohmann::json& init_params)> init;
  HookCall load_interstitial;
  HookCall load_video;  // a skippable full-screen video served as an interstitial
  HookCall show_interstitial;
  // Whether the adapter still holds the ad its last load answered for; without it the answer counts.
  std::function<bool(const nlohmann::json& hook)> is_interstitial_loaded;
  HookCall show_video;
  HookCall load_rewarded_video;
  HookCall show_rewarded_video;
  std::function<bool(const nlohmann::json& hook)> is_rewarded_video_ready;
  HookCall load_banner;
  HookCall hide_banner;
  HookCall destroy_banner;
  HookCall load_panel;
  HookCall show_panel;
  HookCall hide_panel;
  // The platform's system events: {"type": "applicationStart" | "applicationSuspend" | ...}.
  std::function<void(const nlohmann::json& event)> onSystemEvent;
};

// The adapter modules a run may load, by module name ("lib_ads_" and the provider id). A module is made
// the first time it is loaded and shared by every later load of the run.
class AdapterModules {
 public:
  using Factory = std::function<std::shared_ptr<Adapter>()>;

  static std::string module_name(std::string_view provider_id) {
    return "lib_ads_" + std::string(provider_id);
  }

  // Makes a module loadable (replacing an earlier factory of that name; a module already made stays).
  void define(const std::string& module, Factory factory) { factories_[module] = std::move(factory); }
  bool defined(std::string_view module) const { return factories_.find(module) != factories_.end(); }

  // The module, made on its first load; nullptr when no such module exists.
  std::shared_ptr<Adapter> load(const std::string& module) {
    if (auto it = loaded_.find(module); it != loaded_.end()) return it->second;
    auto it = factories_.find(module);
    if (it == factories_.end() || !it->second) return nullptr;
    auto made = it->second();
    if (made) loaded_[module] = made;
    return made;
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
  std::map<std::string, std::shared_ptr<Adapter>, std::less<>> loaded_;
};

}  // namespace lib_ads
