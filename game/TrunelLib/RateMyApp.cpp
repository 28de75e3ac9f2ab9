/*
 * Counts calls to checkNotify in the profile and opens a three-button prompt at multiples of the
 * limit until refused is set. Choosing to rate goes through rate(), which hands a popup request to
 * the native popups plugin if there is one. Rating and declining set the same flag, so either ends
 * the prompts.
 */
#include "game/TrunelLib/RateMyApp.h"

#include "engine/Engine.h"
#include "engine/plugins/Plugins.h"
#include "game/TrunelLib/Profile.h"

namespace TrunelLib {

namespace {
// An attribute that is not a number counts as 0, so get<int> is not asked to convert a text, which
// would throw.
int whole(const nlohmann::json& value) { return value.is_number() ? value.get<int>() : 0; }
}  // namespace

RateMyApp::RateMyApp(engine::Engine& engine, Profile& profile, std::string iOsAppId)
    : refused(whole(profile.loadAttribute("M.refused", 0))),
      checkCount(whole(profile.loadAttribute("M.checkCount", 0))),
      engine_(engine),
      profile_(profile),
      iOsAppId_(std::move(iOsAppId)) {}

void RateMyApp::rate() {
  const auto popups = engine_.plugins().find(engine::plugin_names::kNativePopups);
  if (!popups) {
    engine_.log().print("RateMyApp: no rate popup on this platform");
    return;
  }
  popups->call(
      "showPopup",
      nlohmann::json::array(
          {"rateApp",
           {{"iOSAppId", iOsAppId_}, {"supportedAndroidStores", {"google", "samsung", "amazon", "nook"}}}}));
}

void RateMyApp::checkNotify(const std::string& title, const std::string& message, const Options& options) {
  ++checkCount;
  profile_.saveAttribute("M.checkCount", checkCount);
  const int limit = options.limit.value_or(kDefaultLimit);
  engine_.log().print("M.checkCount, limit, " + std::to_string(checkCount) + " " + std::to_string(limit));
  // The test for limit <= 0 must stand before the remainder, which would otherwise divide by zero.
  // With a limit of 5, counts 5, 10 and 15 prompt.
  if (refused != 0 || limit <= 0 || checkCount % limit != 0) return;
  // The handler captures this, so the object has to outlive the open alert.
  engine_.alerts().show(title, message, {"Rate It Now", "Remind Me Later", "No, Thanks"}, [this](int button) {
    if (button != 1 && button != 3) return;  // reminded (or dismissed): again after limit checks
    if (button == 1) rate();
    refused = 1;
    profile_.saveAttribute("M.refused", refused);
  });
}

}  // namespace TrunelLib
