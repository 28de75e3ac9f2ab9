#include "game/services/device_plugins.h"

#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/crypto/SystemRandom.h"
#include "engine/plugins/Plugins.h"
#include "game/Game.h"
#include "game/services/lib_notification.h"
#include "game/services/lib_singular.h"
#include "game/shell/fields.h"
#include "game/shell/settings.h"

using nlohmann::json;

namespace services {

namespace {

// Arguments as printed: credentials among them are hidden.
json printable(const json& value) {
  if (value.is_array()) {
    json out = json::array();
    for (const auto& v : value) out.push_back(printable(v));
    return out;
  }
  if (!value.is_object()) return value;
  json out = json::object();
  for (const auto& [key, v] : value.items())
    out[key] = shell::is_secret_setting(key) ? json("(hidden)") : printable(v);
  return out;
}

// Offers a fixed set of operations, prints each call and answers a running id (or true).
class PrintingPlugin : public engine::NativePlugin {
 public:
  PrintingPlugin(std::string name, std::set<std::string, std::less<>> ops, engine::Log& log)
      : name_(std::move(name)), ops_(std::move(ops)), log_(log) {}
  bool offers(std::string_view op) const override { return ops_.count(op) > 0; }

 protected:
  json invoke(std::string_view op, const json& args, Listener) override {
    log_.print(name_ + ": " + std::string(op) + " " + printable(args).dump());
    return ++calls_;
  }

 private:
  std::string name_;
  std::set<std::string, std::less<>> ops_;
  engine::Log& log_;
  int calls_ = 0;
};

// The native utility: "get_random_UUID" answers a fresh version-4 UUID from the system's random source,
// as a device makes it; "SetDebugMode" is taken.
class NativeUtilsPlugin : public engine::NativePlugin {
 public:
  bool offers(std::string_view op) const override { return op == "get_random_UUID" || op == "SetDebugMode"; }

 protected:
  json invoke(std::string_view op, const json&, Listener) override {
    if (op != "get_random_UUID") return nullptr;
    return engine::random_uuid();
  }
};

// The consent plugin of the editions that ask for consent: prints each call, starts with success on the
// next loop turn for a user under the GDPR, and counts consent as given once its form has been shown.
class ConsentStandIn : public PrintingPlugin {
 public:
  explicit ConsentStandIn(engine::Engine& engine)
      : PrintingPlugin(std::string(engine::plugin_names::kConsent),
                       {"set_debug_mode", "init", "is_subject_to_gdpr", "consent_given",
                        "all_consents_accepted", "display_consent"},
                       engine.log()),
        engine_(engine) {}

 protected:
  json invoke(std::string_view op, const json& args, Listener listener) override {
    PrintingPlugin::invoke(op, args, listener);
    if (op == "init" && listener) engine_.post([listener] { listener({{"result", "success"}}); });
    if (op == "display_consent") consent_ = true;
    if (op == "is_subject_to_gdpr") return true;
    if (op == "consent_given" || op == "all_consents_accepted") return consent_;
    return nullptr;
  }

 private:
  engine::Engine& engine_;
  bool consent_ = false;
};

void install(game::Game& game, std::string_view name, std::set<std::string, std::less<>> ops) {
  if (game.plugins.find(name)) return;
  game.plugins.install(std::string(name), std::make_shared<PrintingPlugin>(std::string(name), std::move(ops),
                                                                           game.engine.log()));
}

}  // namespace

void install_device_plugins(game::Game& game) {
  const auto& system = game.engine.system();
  if (system.isSimulator()) return;
  namespace n = notification_ops;
  namespace a = attribution_ops;
  if (system.platform() == "android")
    install(game, engine::plugin_names::kLocalNotifications,
            {n::kSetDebugMode, n::kSetExactMode, n::kSchedule, n::kCancelAll, n::kClear});
  if (system.platform() == "ios")
    install(game, engine::plugin_names::kIosNotifications, {n::kScheduleIos, n::kCancelIos});
  install(game, engine::plugin_names::kAttribution,
          {a::kSetDebugMode, a::kInit, a::kLogEvent, a::kLogImpression, a::kGetLimitDataSharing});
  if (shell::is_true(game.zelmor_settings, "show_cmp") && !game.plugins.find(engine::plugin_names::kConsent))
    game.plugins.install(std::string(engine::plugin_names::kConsent),
                         std::make_shared<ConsentStandIn>(game.engine));
  if (!game.plugins.find(engine::plugin_names::kNativeUtils))
    game.plugins.install(std::string(engine::plugin_names::kNativeUtils),
                         std::make_shared<NativeUtilsPlugin>());
}

}  // namespace services
