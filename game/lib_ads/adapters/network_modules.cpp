#include "game/lib_ads/adapters/network_modules.h"

#include "game/Game.h"
#include "game/lib_ads/adapters/lib_ads_admob.h"
#include "game/lib_ads/adapters/lib_ads_chartboost.h"
#include "game/lib_ads/adapters/lib_ads_fyber.h"
#include "game/lib_ads/adapters/lib_ads_ironsource.h"

namespace lib_ads::adapters {

namespace {

template <class Network>
void define(game::Game& game) {
  game.lib_ads_modules.define(AdapterModules::module_name(Network::kProvider),
                              [&game] { return std::make_shared<Network>(game)->module(); });
}

}  // namespace

void define_network_modules(game::Game& game) {
  define<LibAdsAdmob>(game);
  define<LibAdsChartboost>(game);
  define<LibAdsFyber>(game);
  define<LibAdsIronsource>(game);
}

}  // namespace lib_ads::adapters
