/*
 * Supplies a whole ad settings document as one JSON literal, so a run with neither a service
 * answer nor a cached one still has interstitial lists to work from. The top level holds general
 * fields, and `s` maps a store to its list of ad entries, here eight for "play" and five for
 * "itunes". Nothing is parsed here: the caller gets plain text and has to turn it into JSON. An
 * edit that breaks the JSON syntax therefore still compiles and shows up when the text is parsed.
 */
#include "game/lib_ads/lib_ads_settings.h"

namespace lib_ads {

// The ad settings in force when neither the ad-settings service nor its cached answer gives any.
const char* default_settings_text() {
  // The raw literal ends at its closing parenthesis followed by json and a quote, so the quotes
  // inside need no escaping, but that sequence must not occur in the text. The storage is static:
  // the pointer stays valid for the whole run and must not be freed. Some numbers are texts (`pr`)
  // and others bare (`fpe`), so a reader has to accept both. `p` does not identify an entry:
  // chartboost stands at `pr` 1 and 3 in both lists.
  return R"json({
  "c": "-- Default Country --",
  "cc": "00",
  "eu": "0",
  "d": "2018-05-16",
  "ts": "2018-05-17 12:34:30",
  "a": "verdigo",
  "u": "1",
  "uh": "6",
  "h": "new_customer,play_button",
  "tba": "60",
  "s": {
    "play": [
      {"pr": "1", "p": "chartboost", "pid": "b7e40d9a2f6c81e53a1b7d42", "sid": "e8d1574a09c6b3f2d7e0a5c91b46f83d02a7c5e9", "tid": "21", "ty": "interstitial", "we": "3", "fpe": 1, "v": "17", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "2", "p": "applovin", "pid": "pre-set", "sid": "", "tid": "", "ty": "interstitial", "we": "1", "fpe": 0, "v": "17", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "3", "p": "chartboost", "pid": "b7e40d9a2f6c81e53a1b7d42", "sid": "e8d1574a09c6b3f2d7e0a5c91b46f83d02a7c5e9", "tid": "21", "ty": "interstitial", "we": "3", "fpe": 1, "v": "17", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "4", "p": "unityads", "pid": "5903182", "sid": "video", "tid": "", "ty": "interstitial_video", "we": "1", "fpe": 0, "v": "17", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "5", "p": "superawesome2", "pid": "58104", "sid": "", "tid": "", "ty": "interstitial", "we": "1", "fpe": 0, "v": "17", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "6", "p": "superawesome2", "pid": "58107", "sid": "", "tid": "", "ty": "interstitial_video", "we": "1", "fpe": 0, "v": "17", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "7", "p": "admob", "pid": "ca-app-pub-8857301464291650/3615084426", "sid": "ca-app-pub-8857301464291650~1203967845", "tid": "", "ty": "interstitial", "we": "1", "fpe": 0, "v": "17", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "8", "p": "ironsource", "pid": "e05b2f19", "sid": "DefaultInterstitial", "tid": "", "ty": "interstitial", "we": "1", "fpe": 0, "v": "17", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0}
    ],
    "itunes": [
      {"pr": "1", "p": "chartboost", "pid": "0d6a2e9b71f4c85a3e1d0b97", "sid": "4f27c0b8d59e16a3d8e04e2b18d6a95c3e70b1f8", "tid": "113", "ty": "interstitial", "we": "1", "fpe": 1, "v": "2", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "2", "p": "admob", "pid": "ca-app-pub-8857301464291650/6094312758", "sid": "ca-app-pub-8857301464291650~4718250361", "tid": "", "ty": "interstitial", "we": "1", "fpe": 0, "v": "2", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "3", "p": "chartboost", "pid": "0d6a2e9b71f4c85a3e1d0b97", "sid": "4f27c0b8d59e16a3d8e04e2b18d6a95c3e70b1f8", "tid": "113", "ty": "interstitial", "we": "1", "fpe": 1, "v": "2", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "4", "p": "applovin", "pid": "pre-set", "sid": "", "tid": "", "ty": "interstitial", "we": "1", "fpe": 0, "v": "2", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0},
      {"pr": "5", "p": "unityads", "pid": "7260954", "sid": "video", "tid": "", "ty": "interstitial_video", "we": "1", "fpe": 0, "v": "2", "t": "60", "s": 0, "f": 0, "par": "", "cap": "1", "mid": 0}
    ]
  }
})json";
}

}  // namespace lib_ads
