/*
 * Runs the house-ads network on a headless engine, usually against a local server, and records
 * what comes out of it. ZelmorRun builds the engine, the game and the network in that order and
 * sorts the output into raised events, logged actions and printed lines. Answers arrive in real
 * time, not engine time, so a test calls init, then a load, then run_until, which moves both
 * clocks, before it reads the lists. query_value picks single fields out of the requests the
 * server logged.
 */
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/Game.h"
#include "game/lib_ads/lib_ads_zelmor.h"
#include "game/services/parental_gate.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/utils.h"
#include "support/EngineFixture.h"
#include "support/StandinServer.h"

namespace zelmor_test {

// A query value of a logged request line, percent-decoded as the server reads it.
inline std::string query_value(const std::string& line, const std::string& key) {
  // The separator and the equals sign are part of the search, so asking for "a" does not stop at
  // "aaid=".
  for (const std::string sep : {"?", "&"}) {
    const auto at = line.find(sep + key + "=");
    if (at == std::string::npos) continue;
    const auto from = at + sep.size() + key.size() + 1;
    // The value ends at the next & or at the space after the address; with neither, substr stops
    // at the end of the line.
    const std::string raw = line.substr(from, line.find_first_of("& ", from) - from);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      // "%41" becomes "A" and skips two more characters; a % with fewer than two after it is
      // copied as it stands.
      if (raw[i] == '%' && i + 2 < raw.size()) {
        value += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        value += raw[i];
      }
    }
    return value;
  }
  // Tells an absent key from one sent with an empty value.
  return "<none>";
}

// A headless run with the game and the house-ads network pointed at a stand-in server, recording the
// ad events it raises.
class ZelmorRun {
 public:
  explicit ZelmorRun(testing_support::StandinServer* server, double scale = 1, bool debug = true,
                     bool full_surface = true,
                     std::optional<std::string> adid = std::string("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"))
      : harness(options(server, scale)) {
    game = std::make_unique<game::Game>(harness.engine(), "play");
    game->zelmor_settings["debug"] = debug;
    // What the letterbox sets at the main entry: the whole surface is visible.
    if (full_surface)
      game->screen_origin = {harness.engine().screen().screenOriginX(),
                             harness.engine().screen().screenOriginY()};
    for (const char* name : {"ZelmorAdsEvent", "interstitial_event", "lib_ads_event"})
      harness.engine().events().addEventListener(name, [this, name](const nlohmann::json& e) {
        events.push_back(e);
        events.back()["_raised"] = name;
      });
    harness.engine().log().setTap([this](std::string_view line) { lines.emplace_back(line); });
    lib_ads::ZelmorContext ctx{harness.engine(),
                               game->zelmor_settings,
                               game->KEY_EVENT_BLOCKED,
                               game->lib_object,
                               *game->parental_gate,
                               game->screen_origin,
                               game->utils.getSuffix().suffix,
                               [this](const nlohmann::json& r) { logged.push_back(r.value("action", "")); },
                               adid};
    zelmor = std::make_unique<lib_ads::LibAdsZelmor>(ctx);
  }
  ~ZelmorRun() {
    // Reset in the body, because the three lists are declared later and would otherwise be
    // destroyed before the network and the game that write to them.
    zelmor.reset();
    game.reset();
  }

  // Runs frames until pred holds (the network answers in real time, so each frame also waits a little).
  bool run_until(const std::function<bool()>& pred, int frames = 600) {
    // 600 frames are ten seconds of engine time and at least 1.8 seconds of real time. A predicate
    // that stays false simply runs the given number of frames.
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      harness.wait(1000.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return pred();
  }
  // The last event raised under a name with the given field value.
  const nlohmann::json* last(const std::string& raised, const std::string& key,
                             const std::string& value) const {
    // The pointer goes into events, so it holds only until the next event is raised. Where the
    // field is present it must be a string, since value() throws on another type.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if ((*it)["_raised"] == raised && it->value(key, "") == value) return &*it;
    return nullptr;
  }
  std::vector<std::string> statuses() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e["_raised"] == "ZelmorAdsEvent") out.push_back(e.value("status", ""));
    return out;
  }
  bool settled() const {
    // Stays true after the first answer, so a test of a second load has to wait on something else,
    // such as the length of statuses().
    return last("ZelmorAdsEvent", "status", "loaded") || last("ZelmorAdsEvent", "status", "noads");
  }
  std::filesystem::path cache() const { return harness.documents() / "xpcache"; }

  testing_support::EngineHarness harness;
  std::unique_ptr<game::Game> game;
  std::unique_ptr<lib_ads::LibAdsZelmor> zelmor;
  std::vector<nlohmann::json> events;
  std::vector<std::string> logged;
  std::vector<std::string> lines;

 private:
  static testing_support::EngineOptions options(testing_support::StandinServer* server, double scale) {
    testing_support::EngineOptions o;
    o.scale = scale;
    o.debug = true;
    if (server) o.services = server->url();
    return o;
  }
};

inline const nlohmann::json kHook = {{"pid", "verdigo_xp"}, {"sid", "verdigo_xp"}};

}  // namespace zelmor_test
