// Lets the player pick a social network and posts a message with the app's download link through the
// platform's sharing popup. Texts come from the built-in string table.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/TrunelLib/FileHelper.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

class SocialHelper {
 public:
  // Str: the built-in string table; the flags are the game state's platform flags.
  SocialHelper(engine::Engine& engine, const nlohmann::json& Str, bool isAndroid, bool isIphoneOs)
      : engine_(engine), Str_(Str), isAndroid_(isAndroid), isIphoneOs_(isIphoneOs) {}

  // The picker: Facebook, Twitter, Sina Weibo, Tencent Weibo, or ok to close.
  void share(const std::string& message, const std::optional<std::string>& image = std::nullopt,
             BaseDir baseDir = BaseDir::Temporary);
  // service: "facebook", "twitter", "sinaWeibo" or "tencentWeibo". The image goes with the post on iOS
  // only; a service the platform cannot serve gets the cantSendMsg alert.
  void postMessage(const std::string& service, const std::string& message,
                   const std::optional<std::string>& image = std::nullopt,
                   BaseDir baseDir = BaseDir::Temporary);

 private:
  std::string text(const std::string& key) const;
  std::string downloadUrl() const;
  engine::Engine& engine_;
  const nlohmann::json& Str_;
  bool isAndroid_, isIphoneOs_;
};

}  // namespace TrunelLib
