// The peak memory of a whole session that visits every scene: the title, the hub with its daily bonus, the
// sticker album with its coin shop and earn-more overlays, the garden shed to its finished popup, one
// scripted order of each mini-game (the greenhouse's pipe puzzle and the orchard's conveyor included),
// and back to the title. Each measurement is a fresh child process (this program with --session MODE), so
// the figure is the session's own peak resident set (VmHWM), the program's code and libraries included.
// Modes: "drawn", headless with every frame drawn by the offscreen renderer at the design size; "loop",
// headless with nothing drawn (no texture is ever made); "window", the app's window renderer at its scale,
// every frame drawn and shown, with the sound device open. Without a display server the window opens on
// SDL's dummy drivers (software rendering into a framebuffer nobody sees, a sound device nobody hears).
// The session runs on the virtual clock in every mode. Time per iteration is the child's run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "GameRun.h"
#include "Orders.h"
#include "game/scripts/FirstScreenScene.h"
#include "game/scripts/other/FarmPuzzleScene.h"
#include "game/scripts/other/GardenShedScene.h"

extern char** environ;

namespace {

using orders::MiniGame;
using scripts::other::GardenShedScene;

// The peak resident set of this process so far, in kB (0 when /proc does not tell).
long peak_rss_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// Every loose tool of the shed put onto its silhouette, as the tests' finger does; the finished popup's
// Done once its coin has landed.
std::optional<std::string> put_the_tools_away(GameRun& run) {
  auto& d = run.driver();
  auto& shed = *dynamic_cast<GardenShedScene*>(run.engine().scenes().getScene(GardenShedScene::kName));
  d.wait(3000);  // the tools have fallen
  for (const auto& tool : shed.items) {
    if (!tool->itemObj) continue;
    const auto& slot = shed.layout().slots[static_cast<std::size_t>(tool->index - 1)];
    tool->group->toFront();
    d.touch(tool->group->x, tool->group->y);
    d.move(slot.x, slot.y + 20);
    d.release(slot.x, slot.y + 20);
    d.wait(50);
  }
  if (shed.placeCount != 10) return "the shed: " + std::to_string(shed.placeCount) + " tools placed";
  return run.play("wait 6000\ntap 240 223\nwait 1000\nexpect-scene scripts.TakeAnOrderScene\n");
}

// The session, step after step; the first error, or nothing.
std::optional<std::string> play_session(GameRun& run) {
  // The album from the title: the hub and its bonus on the way, a sticker bought in the coin shop, the
  // earn-more overlay for one too dear. The back key closes the overlay, then leaves the album.
  if (auto error = run.play(fixture_play("album/buy_sticker.script"))) return "the album: " + *error;
  if (auto error =
          run.play("key back\nwait 700\nkey back\nwait 400\nexpect-scene scripts.TakeAnOrderScene\n"))
    return "from the album: " + *error;
  // The bonus opens over the hub again: the first day's coins taken on its button, their coin flying to
  // the counter.
  if (auto error = run.play("wait 300\ntap 72 182\nwait 1500\n")) return "the bonus: " + *error;
  if (run.game().global.bonusCollected != 1) return "the bonus was not taken";
  // The rake's order leads to the garden shed.
  run.engine().scenes().gotoScene(GardenShedScene::kName, {.effect = "crossFade", .time = 250});
  if (auto error = put_the_tools_away(run)) return error;
  for (const auto& [game, item] :
       {std::pair{MiniGame::Garden, "cabbage"}, std::pair{MiniGame::Flower, "tulips"},
        std::pair{MiniGame::Greenhouse, "pepper"}, std::pair{MiniGame::Orchard, "pear"}})
    if (auto error = orders::play(run, game, item)) return error;
  return run.play("key back\nwait 500\nexpect-scene scripts.FirstScreenScene\n");
}

// The child: plays the session and prints its figures as "KEY VALUE" lines.
int session_child(const std::string& mode) {
  const bool window = mode == "window";
  // No display server: SDL's dummy drivers, so that the window and the sound device still open (and the
  // sounds load as in a played session).
  if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  const Frames frames = window ? Frames::Window : mode == "drawn" ? Frames::Drawn : Frames::Undrawn;
  // Coins enough for the decorations every order sells, too few for the album's barn.
  GameRun run("session", {.scale = window ? 0.0 : 1.0, .frames = frames, .coins = 20});
  if (!run.ready()) {
    std::cerr << "session: no window: " << SDL_GetError() << "\n";
    return 1;
  }
  std::set<std::string> scenes;
  run.engine().events().addFrameListener([&](double) {
    for (const char* which : {"current", "overlay"})
      if (auto name = run.engine().scenes().getSceneName(which); !name.empty()) scenes.insert(name);
  });
  if (auto error = play_session(run)) {
    std::cerr << "session: " << *error << "\n";
    return 1;
  }
  std::cout << "peak_rss_kb " << peak_rss_kb() << "\nvirtual_s " << run.nowMs() / 1000 << "\nscenes "
            << scenes.size() << "\n";
  if (window) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(run.renderer().sdl(), &info);
    const char* audio = SDL_GetCurrentAudioDriver();
    std::cout << "display video " << SDL_GetCurrentVideoDriver() << ", " << info.name << " renderer "
              << run.engine().screen().pixelWidth() << "x" << run.engine().screen().pixelHeight()
              << ", audio " << (audio ? audio : "none") << "\n";
  }
  std::cerr << "session scenes:";
  for (const auto& name : scenes) std::cerr << " " << name;
  std::cerr << "\n";
  return 0;
}

// Runs this program as a session child; its printed lines, or nothing when it failed.
std::optional<std::string> run_child(const std::string& mode) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string flag = "--session", arg = mode;
  char* argv[] = {self.data(), flag.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string printed;
  char buffer[512];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, n);
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return printed;
}

void BM_SessionPeakMemory(benchmark::State& state, const char* mode) {
  std::map<std::string, std::string> figures;
  for (auto _ : state) {
    const auto printed = run_child(mode);
    if (!printed) {
      state.SkipWithError("the session failed (its error is above)");
      return;
    }
    std::istringstream lines(*printed);
    for (std::string key, value; lines >> key && std::getline(lines >> std::ws, value);) figures[key] = value;
  }
  state.counters["peak_rss_MB"] = std::strtod(figures["peak_rss_kb"].c_str(), nullptr) / 1024;
  state.counters["virtual_s"] = std::strtod(figures["virtual_s"].c_str(), nullptr);
  state.counters["scenes"] = std::strtod(figures["scenes"].c_str(), nullptr);
  state.SetLabel(figures.count("display") ? figures["display"] : "offscreen 704x360");
}
BENCHMARK_CAPTURE(BM_SessionPeakMemory, headless_drawn, "drawn")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SessionPeakMemory, headless_loop_only, "loop")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SessionPeakMemory, window, "window")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--session") == 0) return session_child(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
