// The ad settings the service may send, at their worst: an answer of 190,000 hooks (12 MB), every other
// one of a network this build has not, read as outside JSON and parsed into the road map. Both must stay
// linear in the hooks; they run when such an answer arrives (its cache keeps only the hooks a start can
// use, so later starts read a few dozen).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_v2.h"

namespace {

using nlohmann::json;

constexpr int kHooks = 190'000;

json alternating_document() {
  json hooks = json::array();
  for (int i = 0; i < kHooks; ++i)
    hooks.push_back({{"p", i % 2 ? "gone" : "zelmor"},
                     {"pid", std::to_string(i)},
                     {"sid", ""},
                     {"tid", ""},
                     {"ty", "interstitial"},
                     {"pr", i + 1},
                     {"cap", "1"},
                     {"mid", 0},
                     {"fpe", 0},
                     {"s", 0},
                     {"v", "5"},
                     {"par", ""}});
  return {{"a", "verdigo"},
          {"uh", "6"},
          {"tba", "60"},
          {"eu", "0"},
          {"h", "minigame_finished"},
          {"s", {{"play", std::move(hooks)}}}};
}

class BenchGame {
 public:
  BenchGame()
      : dir_(std::filesystem::temp_directory_path() / ("plantivo-bench-ads-" + std::to_string(::getpid()))) {
    engine::EngineConfig config;
    config.headless = true;
    config.documents = dir_;
    config.resources = dir_;
    config.device = "android";
    config.epoch = 1'700'000'000;
    config.seed = 1;
    engine_ = std::make_unique<engine::Engine>(config);
    game_ = std::make_unique<game::Game>(*engine_, "play");
  }
  ~BenchGame() {
    game_.reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  lib_ads::LibAdsV2& core() { return game_->load_lib_ads(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::Game> game_;
};

void BM_ReadSettingsAnswer(benchmark::State& state) {
  const std::string text = alternating_document().dump();
  for (auto _ : state) benchmark::DoNotOptimize(engine::parse_json(text));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadSettingsAnswer)->Unit(benchmark::kMillisecond);

void BM_ParseSettingsIntoTheRoadMap(benchmark::State& state) {
  BenchGame game;
  auto& core = game.core();
  const json document = alternating_document();
  for (auto _ : state) {
    core.settings = document;
    core.parse_settings();
  }
  state.counters["kept"] = static_cast<double>(core.road_map["interstitial"]["hooks"].size());
}
BENCHMARK(BM_ParseSettingsIntoTheRoadMap)->Unit(benchmark::kMillisecond);

}  // namespace
