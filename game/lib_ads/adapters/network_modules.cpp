#include "game/lib_ads/adapters/network_modules.h"

#include "game/Game.h"
#include "game/lib_ads/adapters/lib_ads_admob.h"
#include "game/lib_ads/adapters/lib_ads_applovin.h"
#include "game/lib_ads/adapters/lib_ads_avocarrot.h"
#include "game/lib_ads/adapters/lib_ads_chartboost.h"
#include "game/lib_ads/adapters/lib_ads_fyber.h"
#include "game/lib_ads/adapters/lib_ads_inmobi.h"
#include "game/lib_ads/adapters/lib_ads_ironsource.h"
#include "game/lib_ads/adapters/lib_ads_kidoz.h"
#include "game/lib_ads/adapters/lib_ads_mytarget.h"
#include "game/lib_ads/adapters/lib_ads_smaato.h"
#include "game/lib_ads/adapters/lib_ads_startapp.h"
#include "game/lib_ads/adapters/lib_ads_superawesome.h"
#include "game/lib_ads/adapters/lib_ads_unityads.h"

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
  define<LibAdsApplovin>(game);
  define<LibAdsAvocarrot>(game);
  define<LibAdsInmobi>(game);
  define<LibAdsKidoz>(game);
  define<LibAdsMytarget>(game);
  define<LibAdsSmaato>(game);
  define<LibAdsStartapp>(game);
  define<LibAdsSuperawesome>(game);
  define<LibAdsUnityads>(game);
}

}  // namespace lib_ads::adapters
