// The house banner: a banner for one of the maker's games, whose record (`name`, `url`) comes from the
// service at most once a day and is kept in "lib_ads_banner.json"; its image is found among the
// resources or in the documents, or downloaded once; a tap opens the game's store page behind the
// parental gate.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "engine/net/Http.h"

namespace game {
class Game;
}

namespace lib_ads {

class LibAdsV2;

class HouseBanner {
 public:
  static constexpr const char* kDataFile = "lib_ads_banner.json";
  static constexpr const char* kServicePath = "/lumeno_games/banners.php";
  static constexpr const char* kImageFolder = "/lumeno_games/banners/";
  static constexpr const char* kResourceFolder = "lib_ads/";
  static constexpr double kDataAge = 86400;  // seconds a record serves before it is asked for again
  static constexpr double kLandscapeWidth = 570, kLandscapeHeight = 42;
  static constexpr double kPortraitWidth = 360, kPortraitHeight = 50;

  HouseBanner(game::Game& game, LibAdsV2& core);
  ~HouseBanner();
  HouseBanner(const HouseBanner&) = delete;
  HouseBanner& operator=(const HouseBanner&) = delete;

  // Takes the banner down (with its requests under way); with show, puts it up again from the record,
  // asking the service first when the record is a day old, missing or invalid, or in a debug run: at
  // the top of the screen, or at the bottom with bottom.
  void show(bool show, bool bottom);
  void remove();
  // The banner on screen; null when none is.
  const std::shared_ptr<engine::Image>& banner() const { return banner_; }

  // A record serves when its `name` and `url` are texts and `url` is not empty.
  static bool valid(const nlohmann::json& record);

 private:
  std::optional<nlohmann::json> stored_record() const;
  void request(std::optional<nlohmann::json> held);
  void on_record(const engine::HttpResponse& response, const std::optional<nlohmann::json>& held);
  void display(const nlohmann::json& record);
  void place(const std::string& path, const nlohmann::json& record);
  void on_tap(const std::string& url);
  std::string service_url(const std::string& path) const;
  bool landscape() const;

  game::Game& game_;
  LibAdsV2& core_;
  bool bottom_ = false;
  std::shared_ptr<engine::Image> banner_;
  engine::HttpRequestId request_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lib_ads
