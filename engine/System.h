#pragma once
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
  bool isSimulator() const { return environment == "simulator"; }
};

// The known profiles; false for an unknown name.
bool device_profile(const std::string& name, DeviceProfile& out);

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
