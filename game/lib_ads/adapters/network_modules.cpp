/*
 * Registers a factory for each ad network adapter under the module name made from its provider id.
 * The factories hold a reference to the game, so the game has to outlive them.
 */
#include "game/lib_ads/adapters/network_modules.h"

#include "game/Game.h"
#include "game/lib_ads/Adapter.h"
#include "game/lib_ads/adapters/lib_ads_adcolony.h"
#include "game/lib_ads/adapters/lib_ads_admob.h"
#include "game/lib_ads/adapters/lib_ads_applovin.h"
#include "game/lib_ads/adapters/lib_ads_appodeal.h"
#include "game/lib_ads/adapters/lib_ads_avocarrot.h"
#include "game/lib_ads/adapters/lib_ads_chartboost.h"
#include "game/lib_ads/adapters/lib_ads_fyber.h"
#include "game/lib_ads/adapters/lib_ads_huawei.h"
#include "game/lib_ads/adapters/lib_ads_inmobi.h"
#include "game/lib_ads/adapters/lib_ads_ironsource.h"
#include "game/lib_ads/adapters/lib_ads_kidoz.h"
#include "game/lib_ads/adapters/lib_ads_mintegral.h"
#include "game/lib_ads/adapters/lib_ads_mobvista.h"
#include "game/lib_ads/adapters/lib_ads_mytarget.h"
#include "game/lib_ads/adapters/lib_ads_onemobile.h"
#include "game/lib_ads/adapters/lib_ads_smaato.h"
#include "game/lib_ads/adapters/lib_ads_startapp.h"
#include "game/lib_ads/adapters/lib_ads_superawesome.h"
#include "game/lib_ads/adapters/lib_ads_unityads.h"
#include "game/lib_ads/adapters/lib_ads_vungle.h"

namespace lib_ads::adapters {

namespace {

// `Network` needs a static `kProvider`, a constructor taking the game and a module() method. The
// adapter has to be owned by a shared_ptr: LibAdsVungle, for one, calls weak_from_this() for its
// timers, which yields an empty pointer for an object without such an owner.
template <class Network>
void define(game::Game& game) {
  game.lib_ads_modules.define(AdapterModules::module_name(Network::kProvider),
                              [&game] { return std::make_shared<Network>(game)->module(); });
}

}  // namespace

// All networks are registered whatever the store or settings. A new adapter needs its include
// above and a line here, or its module name stays undefined.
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
  define<LibAdsAdcolony>(game);
  define<LibAdsAppodeal>(game);
  define<LibAdsHuawei>(game);
  define<LibAdsMintegral>(game);
  define<LibAdsMobvista>(game);
  define<LibAdsOnemobile>(game);
  define<LibAdsVungle>(game);
}

}  // namespace lib_ads::adapters
