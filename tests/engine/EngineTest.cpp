/*
 * Exercises the engine's main loop from outside: advance cuts time into fixed frames, and each
 * frame serves posted work and frame listeners. The tests also follow the system events from start
 * to exit, the stop after an uncaught exception, and how the configuration picks a screen and
 * platform. The last one starts real processes and runs frames until they have been collected.
 * Each engine gets its own temporary directory, declared first so that it outlives the engine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "support/TestPaths.h"

namespace {

// The fixed epoch and seed keep runs repeatable.
engine::EngineConfig headless(const testing_support::TempDir& dir) {
  engine::EngineConfig c;
  c.documents = dir.path();
  c.epoch = 1700000000;
  c.seed = 7;
  return c;
}

TEST(Engine, AdvanceRunsWholeFramesAndCarriesTheRemainder) {
  testing_support::TempDir dir;
  engine::Engine e(headless(dir));
  int frames = 0;
  e.events().addFrameListener([&](double dt) {
    ++frames;
    EXPECT_NEAR(dt, 1000.0 / 60, 1e-9);
  });
  e.advance(1000);
  EXPECT_EQ(frames, 60);
  // 10 ms is less than a frame of 16.67 ms, so it is only stored. The next 10 ms make 20, which
  // pays for one frame and leaves about 3.33.
  e.advance(10);
  EXPECT_EQ(frames, 60);
  e.advance(10);  // 20 ms carried: one more frame
  EXPECT_EQ(frames, 61);
  // The clock counts the frames that ran, not the time asked for: 61 frames are 1016.67 ms
  // although 1020 were passed in.
  EXPECT_NEAR(e.clock().nowMs(), 61 * 1000.0 / 60, 1e-6);
}

TEST(Engine, PostedWorkRunsAtTheNextFrameInOrder) {
  testing_support::TempDir dir;
  engine::Engine e(headless(dir));
  std::vector<int> order;
  e.post([&] {
    order.push_back(1);
    // Work posted while the queue is being served waits for the following frame, so a task that
    // posts itself again can't hold up the current one.
    e.post([&] { order.push_back(3); });
  });
  e.post([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  e.advance(e.frameMs());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  e.advance(e.frameMs());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Engine, SystemEventsInOrderAndResumeMovesTheEpoch) {
  testing_support::TempDir dir;
  engine::Engine e(headless(dir));
  std::vector<std::string> seen;
  e.events().addEventListener("system", [&](const nlohmann::json& ev) { seen.push_back(ev["type"]); });
  e.start();
  e.suspend();
  const auto before = e.clock().epochSeconds();
  e.resume(86400);
  e.exit();
  // A second exit raises no second event.
  e.exit();
  EXPECT_EQ(seen, (std::vector<std::string>{"applicationStart", "applicationSuspend", "applicationResume",
                                            "applicationExit"}));
  EXPECT_EQ(e.clock().epochSeconds() - before, 86400);
  EXPECT_TRUE(e.exitRequested());
}

TEST(Engine, AnUnhandledErrorStopsTheLoop) {
  testing_support::TempDir dir;
  engine::Engine e(headless(dir));
  int frames = 0;
  e.events().addFrameListener([&](double) {
    if (++frames == 3) throw std::runtime_error("escaped");
  });
  // One second would be 60 frames; the exception in the third ends the loop there, and its message
  // is kept as the fatal error.
  e.advance(1000);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(e.exitRequested());
  ASSERT_TRUE(e.errors().fatalError());
  EXPECT_EQ(e.errors().fatalError()->message, "escaped");
}

TEST(Engine, ScaleAndProfileShapeTheScreen) {
  testing_support::TempDir dir;
  auto c = headless(dir);
  c.scale = 2;
  c.device = "ios";
  engine::Engine e(c);
  EXPECT_EQ(e.screen().pixelWidth(), 1560);  // the 19.5:9 phone at scale 2
  EXPECT_EQ(e.screen().imageSuffix(), "-hd");
  EXPECT_EQ(e.system().platform(), "ios");
  EXPECT_GT(e.screen().safeInsets().left, 0);
  // An unknown device name is no error: the engine falls back to the simulator profile.
  c.device = "nonsense";
  c.scale = 1;
  engine::Engine fallback(c);
  EXPECT_TRUE(fallback.system().isSimulator());
  EXPECT_EQ(fallback.screen().imageSuffix(), "");
}

// Processes whose parent is this one, zombies included.
std::vector<int> child_processes() {
  std::vector<int> out;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // A process may end between the listing and this read, and some entries have no stat file at
    // all; both are skipped.
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold blanks, so read after its closing parenthesis.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    int ppid = 0;
    // Entries such as "self" also reach this point, but they report this process's own parent.
    // Only numeric names pass the ppid test, so stoi doesn't throw.
    if (rest >> state >> ppid && ppid == ::getpid()) out.push_back(std::stoi(entry.path().filename()));
  }
  return out;
}

TEST(Engine, OpenedUrlsLeaveNoChildProcessBehind) {
  testing_support::TempDir dir;
  engine::Engine engine(headless(dir));
  engine.system().setHeadless(false);
  engine.system().setOpener({"true"});  // an opener that ends at once
  // Starts from zero children, so whatever is found later comes from the openers.
  ASSERT_TRUE(child_processes().empty());
  for (const char* url : {"https://a.example/1", "https://a.example/2", "market://details?id=x"})
    EXPECT_TRUE(engine.system().openURL(url));
  // The openers end on their own; the loop collects them.
  for (int frame = 0; frame < 500 && !child_processes().empty(); ++frame) {
    // The openers run in real time, which engine frames don't wait for. The limit of 500 rounds is
    // about five seconds. An ended child stays in /proc until it is waited for, so an empty list
    // means it was collected.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    engine.frame(engine.frameMs());
  }
  EXPECT_TRUE(child_processes().empty());
  EXPECT_EQ(engine.system().openedUrls().size(), 3u);
}

}  // namespace
