/*
 * Takes the house interstitial through loading and showing, with one answer function playing its
 * whole server. The answers are set before the adapter starts, as a request made without them gets
 * a network error. Frames run after the load and after the show because answers arrive at a poll.
 */
#include "HouseAds.h"

#include "game/lib_ads/lib_ads_zelmor.h"
#include "game/services/crosspromo_kit.h"

namespace fuzz {

void run_house_ad(FuzzRun& run, std::string creative, std::string layout_template) {
  run.answer([creative = std::move(creative), layout_template = std::move(layout_template),
              fallback = fixture("standin/files/xp/berry_icon.png")](
                 const std::string& url) -> std::optional<std::string> {
    if (url.ends_with(".png")) {
      // A missing fixture reads as empty, so an unknown image name gets the berry icon.
      const std::string image = fixture("standin/files/xp/" + services::last_segment(url));
      return image.empty() ? fallback : image;
    }
    if (url.find("tpl=") != std::string::npos) return layout_template;
    if (url.find("cn=") != std::string::npos || url.find("ref=ref") != std::string::npos)
      return std::string(R"({"success": true})");
    return creative;
  });
  auto& game = run.game();
  const auto adapter =
      game.lib_ads_modules.load(lib_ads::AdapterModules::module_name(lib_ads::LibAdsZelmor::kProvider));
  const nlohmann::json hook = {{"pid", "verdigo_xp"}, {"sid", "verdigo_xp"}};
  adapter->init({{"pid", "verdigo_xp"}});
  adapter->load_interstitial(hook);
  run.frames(30);
  adapter->show_interstitial(hook);
  run.frames(60);
}

}  // namespace fuzz
