#include "engine/System.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>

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
    p.screenWidth = 800;  // 20:9
    p.grantedPermissions = {"android.permission.INTERNET"};
  } else if (name == "ios") {
    p.platform = "ios";
    p.platformVersion = "17.2";
    p.model = "iPhone15,2";
    p.safeInsets = {0, 44, 21, 44};
    p.screenWidth = 780;  // 19.5:9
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
  } else {
    return false;
  }
  out = p;
  return true;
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
  if (headless_ || opener_.empty()) return true;
  reapOpeners();
  // The desktop's opener, started directly: the URL is one argument, never parsed by a shell.
  std::vector<char*> argv;
  for (auto& arg : opener_) argv.push_back(arg.data());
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
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace engine
