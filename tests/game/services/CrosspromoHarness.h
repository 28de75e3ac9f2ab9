#pragma once
// A headless game pointed at the service stand-in, for the cross-promotion and more-games modules: the
// network answers in real time, so waits pump frames with a little real sleep; printed lines are kept
// with the virtual time they were printed at.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/services/crosspromo_kit.h"
#include "game/services/lib_crosspromo_icon.h"
#include "support/StandinServer.h"
#include "tests/game/scripts/GameHarness.h"

namespace crosspromo_test {

// A copy of the stand-in's fixtures, with some files replaced or added.
struct Fixtures {
  explicit Fixtures(const std::map<std::string, std::string>& replace = {}) {
    std::filesystem::copy(testing_support::fixtures_dir() / "standin", dir.path(),
                          std::filesystem::copy_options::recursive);
    for (const auto& [name, text] : replace) {
      std::filesystem::create_directories((dir.path() / name).parent_path());
      std::ofstream(dir.path() / name, std::ios::binary) << text;
    }
  }
  const std::filesystem::path& path() const { return dir.path(); }
  testing_support::TempDir dir;
};

struct RunOptions {
  testing_support::StandinServer* server = nullptr;
  bool debug = true;
  double scale = 1;
  std::string edition = "play";
};

class CrossRun : public scripts_test::GameHarness {
 public:
  explicit CrossRun(RunOptions o = {}) : GameHarness(options(o)), server(o.server) {
    engine().log().setTap([this](std::string_view line) {
      printed.emplace_back(line);
      timed.emplace_back(engine().clock().nowMs(), std::string(line));
    });
    engine().events().addEventListener("analytics_event",
                                       [this](const nlohmann::json& e) { analytics.push_back(e); });
  }
  // The game goes after this run's members: what it prints on its way out is no longer kept.
  ~CrossRun() { engine().log().setTap({}); }

  // Frames until pred holds, each also giving the stand-in a moment of real time.
  bool pump_until(const std::function<bool()>& pred, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      wait(1000.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  }
  // Frames for ms of virtual time, each also giving the stand-in a moment of real time.
  void pump(double ms) {
    const double until = engine().clock().nowMs() + ms - 1;
    pump_until([&] { return engine().clock().nowMs() >= until; }, 100000);
  }
  // The stand-in's request lines that contain part.
  std::vector<std::string> requests(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& line : server->requests())
      if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
  }
  // Waits (pumping) until the stand-in has served n requests containing part.
  bool served(const std::string& part, std::size_t n = 1) {
    return pump_until([&] { return requests(part).size() >= n; });
  }
  // Virtual times of the printed lines that contain part.
  std::vector<double> times_of(const std::string& part) const {
    std::vector<double> out;
    for (const auto& [t, line] : timed)
      if (line.find(part) != std::string::npos) out.push_back(t);
    return out;
  }
  nlohmann::json document(const std::string& name) const {
    std::ifstream in(documents() / name);
    return nlohmann::json::parse(in, nullptr, false);
  }
  void write_document(const std::string& name, const nlohmann::json& value) const {
    std::ofstream(documents() / name) << value.dump();
  }
  // The analytics events of a name.
  std::vector<nlohmann::json> logged(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : analytics)
      if (e.value("log_name", "") == name) out.push_back(e["log_params"]);
    return out;
  }
  // The centre of a node of the display tree, by name.
  std::pair<double, double> centre_of(const std::string& name) const {
    const auto node = testing_support::find_node(dump()["root"], "name", name);
    const auto& b = node["bounds"];
    return {(b["xMin"].get<double>() + b["xMax"].get<double>()) / 2,
            (b["yMin"].get<double>() + b["yMax"].get<double>()) / 2};
  }

  testing_support::StandinServer* server;
  std::vector<std::pair<double, std::string>> timed;
  std::vector<nlohmann::json> analytics;

 private:
  static scripts_test::GameOptions options(const RunOptions& o) {
    scripts_test::GameOptions g;
    g.engine.debug = o.debug;
    g.engine.scale = o.scale;
    g.edition = o.edition;
    if (o.server) g.engine.services = o.server->url();
    return g;
  }
};

// Leaves the documents directory as a finished first visit does: the stand-in's cross-promotion list
// (addresses on `host`) without the program's own app, sorted, stored, and every image of it in use cached.
// `edit` may change the entries first. Answers the stored document.
inline nlohmann::json seed_crosspromo(CrossRun& run, const std::string& host,
                                      const std::function<void(nlohmann::json&)>& edit = {}) {
  const auto fixtures = testing_support::fixtures_dir() / "standin";
  std::string text = engine::Files::read(fixtures / "zelmor_igxp.json").value_or("");
  for (auto at = text.find("{{host}}"); at != std::string::npos; at = text.find("{{host}}", at))
    text.replace(at, 8, host);
  auto document = nlohmann::json::parse(text);
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& e : document["assets_data"])
    if (e["app_sku"] != "com.zelmor.verdigo") entries.push_back(e);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a["position"].template get<int>() < b["position"].template get<int>();
  });
  document["assets_data"] = entries;
  if (edit) edit(document);
  std::ofstream(run.documents() / services::LibCrosspromoIcon::kListFile) << document.dump();
  auto& module = run.game->load_lib_crosspromo_icon();
  for (const auto& e : document["assets_data"])
    for (const std::string& address : {module.icon_address(e), module.creative_address(e)})
      std::filesystem::copy_file(fixtures / "files/crosspromo" / services::last_segment(address),
                                 run.documents() / *services::image_file_name(address),
                                 std::filesystem::copy_options::overwrite_existing);
  return document;
}

// The stand-in's "HOST:PORT", as the answers name it.
inline std::string host_of(const testing_support::StandinServer& server) { return server.url().substr(7); }

}  // namespace crosspromo_test
