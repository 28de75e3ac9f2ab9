#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/debug_log.h"

namespace engine {
class Engine;
}
namespace shell {
class Utils;
}

namespace lib_ads {

// The module every ad module shares: ad actions towards analytics, the flags that choose the native
// plugins and carry consent to the networks, the test devices, and the per-installation advertising id
// kept in "adid.json".
class LibAdsUtils {
 public:
  static constexpr const char* ADID_FILENAME = "adid.json";

  // The settings are read now (store, logging switch, debug consent flags) and at each call (debug).
  LibAdsUtils(engine::Engine& engine, shell::Utils& utils, const nlohmann::json& settings);

  // Forwards whitelisted ad actions of a record {category, action, label} to analytics.
  void log(const nlohmann::json& record);
  // The test devices of a store (the build's store when absent); "amazon" and "huawei" use "play"'s.
  std::optional<std::vector<std::string>> get_test_devices(std::optional<std::string> store = {}) const;

  // The saved id; null when the file's record has no id; false when there is no readable record.
  nlohmann::json load_adid();
  // Does nothing when id is not a text.
  void save_adid(const nlohmann::json& id, const nlohmann::json& uuid = nullptr);
  void delete_adid();
  // Debug builds: prints an enablement record with every network on for "play" and "amazon".
  void get_lib_ads_config_json() const;

  // Hashed ids of test devices per store. No particular devices are known to this build: the lists are
  // empty.
  std::map<std::string, std::vector<std::string>> TEST_DEVICES = {{"play", {}}, {"itunes", {}}};
  std::optional<std::string> ADID;
  bool use_android_plugins = false;
  bool gdpr_request = false;
  bool gdpr_consent = false;
  bool vungle_restrict_device_id = true;

 private:
  engine::Engine& engine_;
  shell::Utils& utils_;
  const nlohmann::json& settings_;
  shell::DebugLog debug_;
  std::string target_platform_;
  bool logging_disabled_ = false;
};

}  // namespace lib_ads
