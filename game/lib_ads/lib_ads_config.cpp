/*
 * Holds, as one JSON text, the table that tells for each store which ad networks are enabled.
 */
#include "game/lib_ads/lib_ads_config.h"

namespace lib_ads {

// Which adapter modules each store may load: only true counts, false and a missing network are the same.
const char* enablement_text() {
  // The raw string runs to the closing `)json"`, and what lies between must stay plain JSON: no
  // comments and no trailing commas. For example, "ironsource" is on for "itunes" but missing, and
  // so off, for "play".
  return R"json({
  "play": {"zelmor": true},
  "itunes": {"zelmor": true, "ironsource": true},
  "amazon": {"zelmor": true, "adcolony": true, "admob": true, "applovin": false, "avocarrot": false, "chartboost": false, "fyber": false, "inmobi": false, "ironsource": false, "kidoz": false, "mobvista": false, "mytarget": false, "onemobile": false, "smaato": false, "startapp": false, "superawesome": false, "unityads": false, "vungle": false},
  "play_orig": {"zelmor": true, "adcolony": false, "admob": true, "applovin": false, "chartboost": false, "inmobi": true, "ironsource": true, "kidoz": true, "superawesome": true, "unityads": true, "vungle": true},
  "itunes_orig": {"zelmor": true, "adcolony": false, "admob": true, "applovin": false, "chartboost": false, "inmobi": true, "ironsource": true, "kidoz": true, "mobvista": false, "mytarget": false, "superawesome": true, "unityads": true, "vungle": true}
})json";
}

}  // namespace lib_ads
