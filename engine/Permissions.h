#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Alerts;
class System;

// An Android runtime-permission request as the program words it.
struct PermissionRequest {
  std::vector<std::string> permissions;
  std::string urgency;  // "Low", "Normal", "Critical"
  std::string rationaleTitle, rationaleDescription;
  std::string settingsRedirectTitle, settingsRedirectDescription;
};

// The platform's answer: what the app holds afterwards and whether the platform will ask again.
struct PermissionAnswer {
  std::vector<std::string> grantedAppPermissions;
  bool neverAskAgain = false;
};

// The Android permission request, drawn as a native alert: "Allow" grants, "Don't allow" refuses, and
// "Don't ask again" refuses for good, after which a request shows only the settings-redirect notice.
// A grant joins the device's granted permissions for the rest of the run.
class Permissions {
 public:
  using Listener = std::function<void(const PermissionAnswer&)>;
  static constexpr int kAllow = 1, kDeny = 2, kNeverAskAgain = 3;

  Permissions(System& system, Alerts& alerts) : system_(system), alerts_(alerts) {}

  bool granted(const std::string& permission) const;
  void request(const PermissionRequest& request, Listener listener);

 private:
  System& system_;
  Alerts& alerts_;
  std::map<std::string, bool, std::less<>> refused_for_good_;
};

}  // namespace engine
