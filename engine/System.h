#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Screen.h"

namespace engine {

// What the running system reports about itself. The desktop build is the desktop simulator; a device
// profile makes it report a device of that platform instead.
struct DeviceProfile {
  std::string name = "simulator";  // the profile's own name: simulator, android, ios, windows, winphone
  std::string environment = "simulator";  // "simulator" or "device"
  std::string platform = "linux";         // "android", "ios", "winphone", "win32", "linux"
  std::string platformVersion = "";
  int androidApiLevel = 0;  // 0 off Android
  std::vector<std::string> grantedPermissions;
  std::string appName;  // the game sets its own name and package
  std::string packageName;
  // The program's version and build, as the program gives them.
  std::string appVersionString;
  std::string build;
  std::string model = "Desktop";
  std::string language = "en";  // ISO 639-1
  std::string locale = "en_US";
  std::vector<std::string> preferredLanguages = {"en"};
  Insets safeInsets;
  // The screen's shape as a pixel size at scale 1 (the window or surface is this times the scale);
  // the simulator's is the design area.
  int screenWidth = 704, screenHeight = 360;
  int displayDpi = 96;  // the screen's pixels per inch at scale 1
  std::string architecture = "x86_64";
  bool isSimulator() const { return environment == "simulator"; }
};

// What the renderer reports of itself for the system information.
struct GraphicsInfo {
  int maxTextureSize = 0;
  int maxTextureUnits = 0;
  double textureMemoryUsed = 0;  // bytes
};

// One item of system information: its name and its value as text ("" where the platform has none).
using SystemInfoItem = std::pair<std::string, std::string>;

// The known profiles; false for an unknown name.
bool device_profile(const std::string& name, DeviceProfile& out);

// A variable of the desktop's environment, or nothing when it is unset.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
// The process's own environment.
Environment process_environment();

struct DesktopLocale {
  std::string language;                // "fr"
  std::string locale;                  // "fr_FR", or the language alone when no country is named
  std::vector<std::string> preferred;  // LANGUAGE's list, else the language alone
};
// The desktop's locale from the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names one
// ("fr_FR.UTF-8", "de", "pt_BR:en"); "C", "POSIX" and malformed values name none. Nothing when none
// does.
std::optional<DesktopLocale> desktop_locale(const Environment& environment);
// The device reports the desktop's language and locale (it keeps its own when the desktop names none).
void apply_desktop_locale(DeviceProfile& profile, const Environment& environment);

class System {
 public:
  explicit System(DeviceProfile profile) : profile_(std::move(profile)) {}
  ~System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  const DeviceProfile& info() const { return profile_; }
  DeviceProfile& mutableInfo() { return profile_; }
  bool isSimulator() const { return profile_.isSimulator(); }
  const std::string& platform() const { return profile_.platform; }
  // The 26 items of system information a device reports (application, device, textures, the Android
  // display and the iOS identifiers); the screen gives the display's size.
  std::vector<SystemInfoItem> infoItems(const Screen& screen) const;
  // Where the texture items come from: the run's renderer, once there is one.
  void setGraphicsInfo(std::function<GraphicsInfo()> info) { graphics_info_ = std::move(info); }

  // Opening a URL allows https and the store schemes; the desktop opener starts without a shell, and a
  // headless run only records the request. Returns whether the URL was accepted.
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  void setHeadless(bool h) { headless_ = h; }
  // The desktop's opener: a program and the arguments before the URL ("xdg-open").
  void setOpener(std::vector<std::string> command) { opener_ = std::move(command); }
  // Collects the openers that have ended, so that none stays behind as a zombie process. Called once a
  // frame (cheap when none runs) and by openURL.
  void reapOpeners();

  // The Android system-UI visibility last asked for ("immersiveSticky", ...) and the iOS badge.
  void setSystemUiVisibility(const std::string& mode) { ui_visibility_ = mode; }
  const std::string& systemUiVisibility() const { return ui_visibility_; }
  void setBadge(int n) { badge_ = n; }
  int badge() const { return badge_; }
  // The busy indicator a download may show while it runs.
  void setActivityIndicator(bool shown) { activity_indicator_ = shown; }
  bool activityIndicator() const { return activity_indicator_; }

 private:
  DeviceProfile profile_;
  std::function<GraphicsInfo()> graphics_info_;
  bool headless_ = true;
  std::vector<std::string> opened_;
  std::vector<std::string> opener_ = {"xdg-open"};
  std::vector<int> openers_;  // process ids of openers still running
  std::string ui_visibility_ = "default";
  int badge_ = 0;
  bool activity_indicator_ = false;
};

// The schemes a URL may open with: https and the stores' own.
bool is_openable_url(const std::string& url);

}  // namespace engine
