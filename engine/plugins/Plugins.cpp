#include "engine/plugins/Plugins.h"

namespace engine {

nlohmann::json NativePlugin::call(std::string_view op, const nlohmann::json& args, Listener listener) {
  if (!offers(op)) return nullptr;
  // A lone argument is the same as a list of one; no arguments at all the same as an empty list.
  if (args.is_array()) return invoke(op, args, std::move(listener));
  return invoke(op, args.is_null() ? nlohmann::json::array() : nlohmann::json::array({args}),
                std::move(listener));
}

void NativePlugin::raise(const std::string& name, const nlohmann::json& payload) const {
  if (raiser_) raiser_(name, payload);
}

std::string plugin_names::ad_network(std::string_view provider_id) {
  return "ads." + std::string(provider_id);
}

void PluginRegistry::install(std::string name, std::shared_ptr<NativePlugin> plugin) {
  if (!plugin) {
    uninstall(name);
    return;
  }
  plugin->attach(raiser_);
  plugins_[std::move(name)] = std::move(plugin);
}

void PluginRegistry::uninstall(std::string_view name) {
  if (auto it = plugins_.find(name); it != plugins_.end()) plugins_.erase(it);
}

std::shared_ptr<NativePlugin> PluginRegistry::find(std::string_view name) const {
  auto it = plugins_.find(name);
  return it == plugins_.end() ? nullptr : it->second;
}

}  // namespace engine
