#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Window.h"
#include "support/TestPaths.h"

namespace {

TEST(KeyName, EscapeAndBackspaceAreTheBackKeyAndQStaysItself) {
  EXPECT_EQ(engine::key_name(SDLK_ESCAPE), "back");
  EXPECT_EQ(engine::key_name(SDLK_BACKSPACE), "back");
  EXPECT_EQ(engine::key_name(SDLK_AC_BACK), "back");
  // The simulator's shell takes "q" as the back key itself; raising "back" too would press it twice.
  EXPECT_EQ(engine::key_name(SDLK_q), "q");
  EXPECT_EQ(engine::key_name(SDLK_SPACE), "space");
}

// A window on SDL's dummy video driver, fed with synthetic events.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    engine::EngineConfig config;
    config.headless = false;
    config.documents = docs.path();
    config.resources = docs.path();
    config.epoch = 1'700'000'000;
    engine = std::make_unique<engine::Engine>(config);
    window = std::make_unique<engine::WindowRunner>(*engine, "Plantivo test");
    if (!window->open()) GTEST_SKIP() << "no dummy video driver";
    engine->events().addEventListener("system",
                                      [this](const nlohmann::json& e) { system.push_back(e["type"]); });
  }
  void TearDown() override {
    window.reset();
    engine.reset();
  }

  static void push_window(Uint8 event, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = w;
    e.window.data2 = h;
    SDL_PushEvent(&e);
  }
  static void push_mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
  }

  testing_support::TempDir docs;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::WindowRunner> window;
  std::vector<std::string> system;
};

TEST_F(WindowTest, OpensAtTwiceTheDesignAreaAndKeepsTheLetterboxWhenResized) {
  auto& screen = engine->screen();
  EXPECT_EQ(screen.pixelWidth(), 1408);
  EXPECT_EQ(screen.pixelHeight(), 720);
  // Buttons along the edges of the visible area, laid out once at start as the game lays its own.
  const double left = screen.screenOriginX(), top = screen.screenOriginY();
  const double right = left + screen.actualContentWidth(), bottom = top + screen.actualContentHeight();
  struct Pad {
    const char* name;
    double x, y;
  };
  const Pad pads[] = {{"home", left + 20, top + 20},
                      {"close", right - 20, top + 20},
                      {"coins", right - 20, bottom - 20},
                      {"stickers", left + 20, bottom - 20}};
  std::vector<std::string> touched;
  for (const auto& pad : pads) {
    auto rect = engine->stage().newRect(nullptr, pad.x, pad.y, 30, 30);
    rect->addTouchListener([&touched, name = pad.name](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchPhase::Began) touched.push_back(name);
      return true;
    });
  }
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{960, 960}, {900, 700}, {1600, 900}, {3000, 1000}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    push_window(SDL_WINDOWEVENT_SIZE_CHANGED, w, h);
    window->runFor(1);
    EXPECT_EQ(screen.pixelWidth(), w);
    // The visible area of the start stays, scaled whole into the window between bars.
    EXPECT_DOUBLE_EQ(screen.screenOriginX(), left);
    EXPECT_DOUBLE_EQ(screen.screenOriginY(), top);
    const double s = screen.contentScale();
    EXPECT_DOUBLE_EQ(s, std::min(w / (right - left), h / (bottom - top)));
    touched.clear();
    for (const auto& pad : pads) {
      const double px = screen.contentOriginPixelX() + pad.x * s,
                   py = screen.contentOriginPixelY() + pad.y * s;
      EXPECT_GE(px - 15 * s, -1e-6) << pad.name;
      EXPECT_LE(px + 15 * s, w + 1e-6) << pad.name;
      EXPECT_GE(py - 15 * s, -1e-6) << pad.name;
      EXPECT_LE(py + 15 * s, h + 1e-6) << pad.name;
      push_mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(px), static_cast<int>(py));
      push_mouse(SDL_MOUSEBUTTONUP, static_cast<int>(px), static_cast<int>(py));
      window->runFor(1);
    }
    EXPECT_EQ(touched, (std::vector<std::string>{"home", "close", "coins", "stickers"}));
  }
}

TEST_F(WindowTest, TheMouseIsTheFingerInContentCoordinates) {
  auto pad = engine->stage().newRect(nullptr, 240, 160, 480, 320);
  std::vector<std::pair<engine::TouchPhase, engine::Point>> seen;
  pad->addTouchListener([&](const engine::TouchEvent& e) {
    seen.push_back({e.phase, {e.x, e.y}});
    return true;
  });
  // Window pixel -> content: x / 2.25 + origin (1408 / 2.25 = 625.8 content units wide, centred on 480).
  const double s = engine->screen().contentScale();
  const int px = static_cast<int>((240 - engine->screen().screenOriginX()) * s);
  push_mouse(SDL_MOUSEBUTTONDOWN, px, 360);
  push_mouse(SDL_MOUSEMOTION, px + 45, 360);
  push_mouse(SDL_MOUSEBUTTONUP, px + 45, 360);
  push_mouse(SDL_MOUSEMOTION, px + 90, 360);  // no finger down: no touch
  window->runFor(1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, engine::TouchPhase::Began);
  EXPECT_NEAR(seen[0].second.x, 240, 0.5);
  EXPECT_NEAR(seen[0].second.y, 160, 0.5);
  EXPECT_EQ(seen[1].first, engine::TouchPhase::Moved);
  EXPECT_NEAR(seen[1].second.x, 260, 0.5);
  EXPECT_EQ(seen[2].first, engine::TouchPhase::Ended);
}

TEST_F(WindowTest, LosingFocusCancelsTheTouch) {
  auto pad = engine->stage().newRect(nullptr, 240, 160, 480, 320);
  std::vector<engine::TouchPhase> seen;
  pad->addTouchListener([&](const engine::TouchEvent& e) {
    seen.push_back(e.phase);
    return true;
  });
  push_mouse(SDL_MOUSEBUTTONDOWN, 700, 360);
  push_window(SDL_WINDOWEVENT_FOCUS_LOST);
  push_mouse(SDL_MOUSEBUTTONUP, 700, 360);
  window->runFor(1);
  EXPECT_EQ(seen,
            (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Cancelled}));
}

TEST_F(WindowTest, DrawsAFrameOnlyWhenSomethingDrawnChangedOrTheWindowShowsAgain) {
  auto ball = engine->stage().newCircle(nullptr, 100, 100, 20);
  int ticks = 0;
  const auto ticking = engine->timers().performWithDelay(1, std::function<void()>([&] { ++ticks; }), 0);
  const auto frames = [&] { return window->renderer().stats().frames; };
  window->runFor(1);
  const auto first = frames();
  struct Case {
    const char* what;
    std::function<void()> change;
    std::uint64_t drawn;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, 0},
      {"an object moved", [&] { ball->x += 5; }, 1},
      {"an object added", [&] { engine->stage().newRect(nullptr, 300, 100, 10, 10); }, 1},
      {"the window exposed", [] { push_window(SDL_WINDOWEVENT_EXPOSED); }, 1},
      {"the window resized", [] { push_window(SDL_WINDOWEVENT_SIZE_CHANGED, 1200, 700); }, 1},
      {"nothing again", [] {}, 0},
  };
  auto before = first;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const int ticked = ticks;
    window->runFor(1);
    window->runFor(1);
    EXPECT_EQ(frames() - before, c.drawn);
    EXPECT_GT(ticks, ticked);  // the loop's timers run whether a frame is drawn or not
    before = frames();
  }
}

TEST_F(WindowTest, MinimisingSuspendsRestoringResumesAndClosingExits) {
  push_window(SDL_WINDOWEVENT_MINIMIZED);
  push_window(SDL_WINDOWEVENT_RESTORED);
  window->runFor(1);
  EXPECT_EQ(system, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->run();  // returns once the window is closed
  EXPECT_EQ(system.back(), "applicationExit");
  EXPECT_TRUE(engine->exitRequested());
}

}  // namespace
