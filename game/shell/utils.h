#pragma once
#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/analytics.h"
#include "game/shell/debug_log.h"
#include "game/shell/error_handler.h"
#include "game/shell/platform.h"
#include "game/shell/rate_dialog.h"

namespace engine {
class DisplayObject;
}

namespace shell {

class Console;
class LibLanguages;

// The shared utility module: JSON tables and the session in the documents directory, table and screen
// helpers, the analytics facade, the error handler and the rate dialog; the localisation module links
// its text functions in when it is loaded.
class Utils {
 public:
  Utils(const Platform& platform, const nlohmann::json& settings, nlohmann::json& session, Console& console);
  Utils(const Utils&) = delete;
  Utils& operator=(const Utils&) = delete;

  // Files: JSON tables in the documents directory (loadTable and fileExists may look elsewhere).
  bool saveTable(const nlohmann::json& table, std::string_view file_name);
  std::optional<nlohmann::json> loadTable(std::string_view file_name,
                                          const std::optional<std::filesystem::path>& directory = {});
  // Throws std::invalid_argument("fileName is missing") for an empty name: a programming error.
  bool fileExists(std::string_view file_name, const std::optional<std::filesystem::path>& directory = {});
  void saveSession();

  static nlohmann::json copy_table(const nlohmann::json& value);
  // Debug dump, one line per entry; values of secret keys are not shown.
  void print_r(const nlohmann::json& value, std::optional<std::string_view> label = std::nullopt);

  // Screen.
  double get_safe_offset(std::string_view orientation = {}) const;
  double get_safe_width() const;
  struct Suffix {
    std::string suffix;  // "" or "-hd"
    double scale;        // 1 or 0.5
    double measured;     // the content scale, rounded to 10 places
  };
  Suffix getSuffix() const;
  static void set_max_width(engine::DisplayObject* object, double max_width,
                            std::optional<double> max_height = {});
  static std::array<double, 4> rgb2unit(const nlohmann::json& colour);

  // Analytics facade.
  bool init_google_analytics() { return analytics_.init_google_analytics(); }
  bool init_firebase_analytics() { return analytics_.init_firebase_analytics(); }
  bool logEvent(const nlohmann::json& category, const nlohmann::json& action,
                const nlohmann::json& label = nullptr) {
    return analytics_.logEvent(category, action, label);
  }
  bool logScreen(const nlohmann::json& screen_name) { return analytics_.logScreen(screen_name); }

  // Error handler.
  void handleErrors(bool remove = false) { errors_.handleErrors(remove); }
  ErrorHandler& error_handler() { return errors_; }

  // Rate dialog.
  bool rateDialog() { return rate_.rateDialog(); }
  bool& showRateDialog() { return rate_.showRateDialog; }
  RateDialog& rate_dialog() { return rate_; }

  // The localisation module's functions, present once it is loaded.
  LibLanguages* languages() const { return languages_; }
  void link_languages(LibLanguages* languages) { languages_ = languages; }

 private:
  std::filesystem::path path_in(std::string_view file_name,
                                const std::optional<std::filesystem::path>& directory) const;

  Platform platform_;
  const nlohmann::json& settings_;
  nlohmann::json& session_;
  DebugLog debug_;
  Analytics analytics_;
  ErrorHandler errors_;
  RateDialog rate_;
  LibLanguages* languages_ = nullptr;
};

}  // namespace shell
