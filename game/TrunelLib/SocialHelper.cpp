/*
 * Shows a picker of four networks and passes the chosen one to postMessage, which asks the native
 * popup plugin whether it can post, then either opens the popup or explains the failure in an
 * alert. Wording looked up by key goes through text, which tries the game's string table before
 * the defaults kept here.
 */
#include "game/TrunelLib/SocialHelper.h"

#include <array>

#include "engine/Engine.h"
#include "engine/plugins/Plugins.h"

namespace TrunelLib {

namespace {
// In the order of the picker's buttons, which count from 1: button 2 reads index 1, "twitter".
// Reordering one list means reordering the other.
constexpr std::array<const char*, 4> kServices = {"facebook", "twitter", "sinaWeibo", "tencentWeibo"};

// The texts the string table may not hold.
const nlohmann::json& defaultTexts() {
  static const nlohmann::json texts = {
      {"socialSharing", "Share"},
      {"ok", "OK"},
      {"downloadUrlI", "https://apps.apple.com/app/id1000000001"},
      {"downloadUrlA", "https://play.google.com/store/apps/details?id=com.zelmor.verdigo"},
      {"cantSendMsg", "Cannot send message"},
      {"setupService", "Please set up your ${serviceName} account in the settings."},
      {"facebook", "Facebook"},
      {"twitter", "Twitter"},
      {"sinaWeibo", "Sina Weibo"},
      {"tencentWeibo", "Tencent Weibo"}};
  return texts;
}
}  // namespace

// An entry that is missing or not a string falls through to the next table, and a key found in
// neither comes back unchanged.
std::string SocialHelper::text(const std::string& key) const {
  for (const nlohmann::json* table : {&Str_, &defaultTexts()}) {
    const auto it = table->is_object() ? table->find(key) : table->end();
    if (it != table->end() && it->is_string()) return it->get<std::string>();
  }
  return key;
}

std::string SocialHelper::downloadUrl() const { return text(isAndroid_ ? "downloadUrlA" : "downloadUrlI"); }

void SocialHelper::share(const std::string& message, const std::optional<std::string>& image,
                         BaseDir baseDir) {
  engine_.log().print("message, url: " + message + " " + downloadUrl());
  // The callback owns copies of the message and image but uses this, so the helper must live until
  // the alert is answered. Button 5, the ok button, fails the range test and posts nothing.
  engine_.alerts().show(text("socialSharing"), "",
                        {"Facebook", "Twitter", "新浪微博", "腾讯微博", text("ok")},
                        [this, message, image, baseDir](int button) {
                          if (button >= 1 && button <= 4)
                            postMessage(kServices[button - 1], message, image, baseDir);
                        });
}

void SocialHelper::postMessage(const std::string& service, const std::string& message,
                               const std::optional<std::string>& image, BaseDir baseDir) {
  const std::string url = downloadUrl();
  const auto popups = engine_.plugins().find(engine::plugin_names::kNativePopups);
  // Android is asked about sharing in general, though the options below still name the chosen
  // service.
  const std::string asked = isAndroid_ ? "share" : service;
  // An answer other than a JSON true counts as unavailable, as does a missing plugin.
  const bool canShow = popups && popups->call("canShowPopup", nlohmann::json::array({"social", asked})) ==
                                     nlohmann::json(true);
  if (!canShow) {
    std::string body = text("setupService");
    const std::string placeholder = "${serviceName}";
    if (const auto at = body.find(placeholder); at != std::string::npos)
      body.replace(at, placeholder.size(), text(service));
    engine_.alerts().show(text("cantSendMsg"), body, {text("ok")}, {});
    return;
  }
  nlohmann::json options = {
      {"service", service}, {"message", message}, {"url", nlohmann::json::array({url})}};
  if (image && isIphoneOs_) {
    const auto path = FileHelper::pathFor(engine_.files(), *image, baseDir);
    // When no path is found, the post goes out without its image.
    if (path) options["image"] = {{"filename", *image}, {"baseDir", path->parent_path().string()}};
  }
  auto* log = &engine_.log();
  // Only the log is captured, so this callback does not need the helper to be alive.
  popups->call("showPopup", nlohmann::json::array({"social", options}), [log](const nlohmann::json& event) {
    for (const char* field : {"name", "type", "action", "limitReached"})
      log->print(std::string(field) + ": " + (event.contains(field) ? event[field].dump() : "nil"));
  });
}

}  // namespace TrunelLib
