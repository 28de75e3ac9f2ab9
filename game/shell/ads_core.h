// What the game asks of the ad mediation core: whether an interstitial of a hook will show now, and
// showing it; holding the banners back and asking them back. The core raises "interstitialClose" when a
// shown interstitial has closed.
#pragma once

#include <string>

namespace shell {

class AdsCore {
 public:
  virtual ~AdsCore() = default;
  virtual bool check_will_show_interstitial(const std::string& hook) = 0;
  virtual bool show_interstitial(const std::string& hook) = 0;
  // Sets keep_banner_hidden and hides the banners.
  virtual void hide_banner() = 0;
  // False, changing nothing, while banners are not enabled or the first-open delay has not passed;
  // otherwise clears keep_banner_hidden and shows the banners.
  virtual bool show_banner() = 0;

  // While true the core's own banner rotation shows nothing.
  bool keep_banner_hidden = false;
};

// Stands in until the ad core is loaded: no interstitial or banner ever shows.
class AdsCoreStandIn : public AdsCore {
 public:
  bool check_will_show_interstitial(const std::string&) override { return false; }
  bool show_interstitial(const std::string&) override { return false; }
  void hide_banner() override {}
  bool show_banner() override { return false; }
};

}  // namespace shell
