// What the game asks of the ad mediation core: whether an interstitial of a hook will show now, and
// showing it. The core raises "interstitialClose" when a shown interstitial has closed.
#pragma once

#include <string>

namespace shell {

class AdsCore {
 public:
  virtual ~AdsCore() = default;
  virtual bool check_will_show_interstitial(const std::string& hook) = 0;
  virtual bool show_interstitial(const std::string& hook) = 0;
};

// Stands in until the ad core is loaded: no interstitial ever shows.
class AdsCoreStandIn : public AdsCore {
 public:
  bool check_will_show_interstitial(const std::string&) override { return false; }
  bool show_interstitial(const std::string&) override { return false; }
};

}  // namespace shell
