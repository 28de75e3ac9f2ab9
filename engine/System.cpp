/*
 * Supplies device facts and opens URLs. device_profile fills in a named platform's values,
 * apply_desktop_locale overwrites the language fields with what the desktop's environment
 * variables say, and infoItems turns the profile, the screen and the graphics info into name and
 * text pairs. openURL checks the scheme, records the URL and, unless headless or without an
 * opener, starts the desktop's opener as a child process; reapOpeners collects those that have
 * ended, on the next open and in the destructor.
 */
#include "engine/System.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

// POSIX leaves this declaration to the program; the opener is started with the same environment.
extern char** environ;

namespace engine {

bool device_profile(const std::string& name, DeviceProfile& out) {
  DeviceProfile p;
  p.name = name;
  if (name == "simulator") {
    out = p;
    return true;
  }
  p.environment = "device";
  if (name == "android") {
    p.platform = "android";
    p.platformVersion = "13";
    p.androidApiLevel = 33;
    p.model = "Pixel 7";
    // The ratios noted beside the widths go with a height of 360: 800 / 360 = 20 / 9.
    p.screenWidth = 800;  // 20:9
    p.displayDpi = 420;
    p.architecture = "arm64-v8a";
    p.grantedPermissions = {"android.permission.INTERNET"};
  } else if (name == "ios") {
    p.platform = "ios";
    p.platformVersion = "17.2";
    p.model = "iPhone15,2";
    p.safeInsets = {0, 44, 21, 44};
    p.screenWidth = 780;  // 19.5:9
    p.displayDpi = 460;
    p.architecture = "arm64";
  } else if (name == "windows") {
    p.platform = "win32";
    p.platformVersion = "10.0";
    p.model = "PC";
    p.screenWidth = 640;  // 16:9
  } else if (name == "winphone") {
    p.platform = "winphone";
    p.platformVersion = "8.1";
    p.model = "Lumia";
    p.screenWidth = 600;  // 15:9
    p.displayDpi = 330;
    p.architecture = "ARM";
  } else {
    // out is untouched for an unknown name, since the work was done on p.
    return false;
  }
  out = p;
  return true;
}

Environment process_environment() {
  // A variable set to nothing comes back as "" and an unset one as nullopt.
  return [](const std::string& name) -> std::optional<std::string> {
    // The one read of the process environment: the desktop's locale.
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
  };
}

namespace {

// True for an empty string; parse_locale checks the length first. The cast matters, as isalpha is
// undefined for negative char values.
bool all_letters(std::string_view s) {
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// "fr_FR.UTF-8@euro" -> ("fr", "FR"); nothing for "C", "POSIX" or anything not shaped like a locale.
std::optional<std::pair<std::string, std::string>> parse_locale(std::string_view value) {
  value = value.substr(0, value.find_first_of(".@"));
  const auto sep = value.find_first_of("_-");
  std::string language(value.substr(0, sep));
  std::string country(sep == std::string_view::npos ? std::string_view{} : value.substr(sep + 1));
  if (language.size() < 2 || language.size() > 3 || !all_letters(language)) return std::nullopt;
  // A separator needs a country after it: "fr" passes, "fr_" doesn't. "es_419" passes, as digits
  // are allowed, and "zh_Hant_TW" fails, its country part being "Hant_TW".
  if (sep != std::string_view::npos && (country.empty() || country.size() > 3)) return std::nullopt;
  for (char c : country)
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  for (auto& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::pair{language, country};
}

}  // namespace

std::optional<DesktopLocale> desktop_locale(const Environment& environment) {
  if (!environment) return std::nullopt;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = environment(name);
    if (!value) continue;
    // LANGUAGE is a list of preferences ("pt_BR:en"); the others name one locale.
    DesktopLocale out;
    std::string_view rest = *value;
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      if (auto parsed = parse_locale(rest.substr(0, colon))) {
        // The first entry that parses sets language and locale; later ones just add to the list.
        // "pt_BR:en" gives language "pt", locale "pt_BR" and preferred "pt", "en".
        if (out.preferred.empty()) {
          out.language = parsed->first;
          out.locale = parsed->second.empty() ? parsed->first : parsed->first + "_" + parsed->second;
        }
        out.preferred.push_back(parsed->first);
      }
      if (colon == std::string_view::npos || std::string_view(name) != "LANGUAGE") break;
      rest.remove_prefix(colon + 1);
    }
    // A variable with nothing usable passes the search on: LC_ALL=C and LANG=fr_FR.UTF-8 give
    // "fr_FR".
    if (!out.preferred.empty()) return out;
  }
  return std::nullopt;
}

void apply_desktop_locale(DeviceProfile& profile, const Environment& environment) {
  auto desktop = desktop_locale(environment);
  // With no locale found the profile keeps the language it came with.
  if (!desktop) return;
  profile.language = desktop->language;
  profile.locale = desktop->locale;
  profile.preferredLanguages = desktop->preferred;
}

namespace {

std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Android's name for a density bucket.
std::string density_name(int dpi) {
  // Each limit is inclusive: 420 dpi is above 320 and within 480, so "xxhdpi".
  if (dpi <= 120) return "ldpi";
  if (dpi <= 160) return "mdpi";
  if (dpi <= 240) return "hdpi";
  if (dpi <= 320) return "xhdpi";
  if (dpi <= 480) return "xxhdpi";
  return "xxxhdpi";
}

std::string target_store(const std::string& platform) {
  if (platform == "android") return "google";
  if (platform == "ios") return "apple";
  if (platform == "winphone" || platform == "win32") return "windows";
  return "none";
}

}  // namespace

// Every platform gets the same names in the same order; values that belong to another platform are
// empty strings.
std::vector<SystemInfoItem> System::infoItems(const Screen& screen) const {
  const auto& p = profile_;
  const GraphicsInfo g = graphics_info_ ? graphics_info_() : GraphicsInfo{};
  const bool android = p.platform == "android", ios = p.platform == "ios";
  const auto android_only = [android](std::string v) { return android ? v : std::string(); };
  const auto ios_only = [ios](std::string v) { return ios ? v : std::string(); };
  // A double, so the inch values keep their fraction: 800 pixels at 420 dpi give 1.90476, where
  // integers would give 1.
  const double dpi = p.displayDpi;
  return {
      {"appName", p.appName},
      {"appVersionString", p.appVersionString},
      {"build", p.build},
      {"androidAppVersionCode", android_only(p.build)},
      {"androidAppPackageName", android_only(p.packageName)},
      {"targetAppStore", target_store(p.platform)},
      {"environment", p.environment},
      {"platformName", p.platform},
      {"platformVersion", p.platformVersion},
      {"version", "1.0"},
      {"model", p.model},
      {"name", p.model},
      {"deviceID", p.name + "-" + p.model},
      {"architectureInfo", p.architecture},
      {"maxTextureSize", std::to_string(g.maxTextureSize)},
      {"maxTextureUnits", std::to_string(g.maxTextureUnits)},
      {"textureMemoryUsed", number_text(g.textureMemoryUsed)},
      {"androidDisplayApproximateDpi", android_only(std::to_string(p.displayDpi))},
      {"androidDisplayDensityName", android_only(density_name(p.displayDpi))},
      {"androidDisplayXDpi", android_only(number_text(dpi))},
      {"androidDisplayYDpi", android_only(number_text(dpi))},
      {"androidDisplayWidthInInches", android_only(number_text(screen.pixelWidth() / dpi))},
      {"androidDisplayHeightInInches", android_only(number_text(screen.pixelHeight() / dpi))},
      {"iosAdvertisingIdentifier", ios_only("")},
      {"iosAdvertisingTrackingEnabled", ios_only("false")},
      {"iosIdentifierForVendor", ios_only(p.name + "-" + p.model)},
  };
}

bool is_openable_url(const std::string& url) {
  static constexpr std::array<std::string_view, 6> kSchemes = {
      "https://", "market://", "itms-apps://", "amzn://", "appmarket://", "ms-windows-store:"};
  for (auto s : kSchemes)
    if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) return true;
  return false;
}

System::~System() { reapOpeners(); }

bool System::openURL(const std::string& url) {
  if (!is_openable_url(url)) return false;
  opened_.push_back(url);
  // True means the URL was accepted and recorded, whether or not an opener is started.
  if (headless_ || opener_.empty()) return true;
  // Children that ended since the last call stay as zombies until waited for.
  reapOpeners();
  // The desktop's opener, started directly: the URL is one argument, never parsed by a shell.
  std::vector<char*> argv;
  for (auto& arg : opener_) argv.push_back(arg.data());
  // argv takes pointers to writable characters, so the URL is copied; the copy and opener_ must
  // stay alive until the spawn returns.
  std::string target = url;
  argv.push_back(target.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) openers_.push_back(pid);
  return true;
}

void System::reapOpeners() {
  // Never waits: the opener hands the URL on and ends; one still running is looked at again later.
  std::erase_if(openers_, [](int pid) {
    int status = 0;
    // waitpid gives 0 for a child still running, which is kept; its pid or -1 drops the entry.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace engine
