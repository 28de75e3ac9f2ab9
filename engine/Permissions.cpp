/*
 * Answers permission requests through alerts, adding grants to the system's list and remembering
 * refusals for good for as long as this object lives.
 */
#include "engine/Permissions.h"

#include <algorithm>

#include "engine/Alerts.h"
#include "engine/System.h"

namespace engine {

bool Permissions::granted(const std::string& permission) const {
  const auto& held = system_.info().grantedPermissions;
  return std::find(held.begin(), held.end(), permission) != held.end();
}

void Permissions::request(const PermissionRequest& request, Listener listener) {
  // One permission refused for good is enough to block the whole request.
  const bool refused_for_good =
      std::any_of(request.permissions.begin(), request.permissions.end(),
                  [this](const std::string& p) { return refused_for_good_.count(p); });
  // The request is captured by copy, so the answer doesn't depend on the caller's object still
  // existing.
  auto answer = [this, request, listener = std::move(listener)](int button, bool blocked) {
    PermissionAnswer a;
    if (!blocked && button == kAllow) {
      auto& held = system_.mutableInfo().grantedPermissions;
      for (const auto& p : request.permissions)
        if (!granted(p)) held.push_back(p);
    }
    if (blocked || button == kNeverAskAgain) {
      for (const auto& p : request.permissions) refused_for_good_[p] = true;
      a.neverAskAgain = true;
    }
    // Holds everything granted so far, not just what this request asked for.
    a.grantedAppPermissions = system_.info().grantedPermissions;
    if (listener) listener(a);
  };
  if (refused_for_good) {
    alerts_.show(request.settingsRedirectTitle, request.settingsRedirectDescription, {"OK"},
                 [answer](int index) { answer(index, true); });
    return;
  }
  alerts_.show(request.rationaleTitle, request.rationaleDescription,
               {"Allow", "Don't allow", "Don't ask again"}, [answer](int index) { answer(index, false); });
}

}  // namespace engine
