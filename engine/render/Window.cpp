/*
 * Drives the engine from SDL: open() sets up video, window and renderer, then run() or runFor()
 * repeats turn() until the engine exits or the time is up. Each turn passes the queued events to
 * handle(), which turns them into touches, keys, suspends and exits, then steps the engine by the
 * measured time and draws. handle() and turn() share the suspended flag, the redraw flag and the
 * last frame's counter value, so both must run on the same thread.
 */
#include "engine/render/Window.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "engine/Engine.h"

namespace engine {

namespace {
// The longest step the clock takes in one frame: a stalled frame (a dragged window, a debugger) must not
// make every timer fire at once.
constexpr double kMaxFrameMs = 100;
}  // namespace

std::optional<std::string> key_name(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return "back";
    default:
      break;
  }
  std::string name = SDL_GetKeyName(key);
  if (name.empty()) return std::nullopt;
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // the bytes of non-ASCII key names can be.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

WindowRunner::WindowRunner(Engine& engine, std::string title) : engine_(engine), title_(std::move(title)) {}

// The renderer goes before the window it draws to, and both before the video subsystem shuts down.
// Left to the members' own destructors, they would be freed after SDL_QuitSubSystem.
WindowRunner::~WindowRunner() {
  renderer_.reset();
  window_.reset();
  if (video_ready_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowRunner::open() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine_.log().print(std::string("WINDOW: no display: ") + SDL_GetError());
    return false;
  }
  // Set before the window is made, so the destructor balances the init even when a later step
  // fails.
  video_ready_ = true;
  Screen& screen = engine_.screen();
  window_.reset(SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 screen.pixelWidth(), screen.pixelHeight(), SDL_WINDOW_RESIZABLE));
  if (!window_) {
    engine_.log().print(std::string("WINDOW: can't open a window: ") + SDL_GetError());
    return false;
  }
  renderer_ = Renderer::forWindow(window_.get(), screen, engine_.files(), engine_.log());
  if (!renderer_) return false;
  int w = 0, h = 0;
  // The window system may grant another size than the one asked for, so the real one is read back.
  SDL_GetWindowSize(window_.get(), &w, &h);
  screen.setPixelSize(w, h);
  // The clock starts here, which keeps the time spent opening out of the first frame.
  last_ = SDL_GetPerformanceCounter();
  return true;
}

bool WindowRunner::visible() const {
  // SDL has no current driver until video is initialised, so an unopened runner counts as not
  // visible.
  const char* driver = video_ready_ ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen";
}

void WindowRunner::handle(const SDL_Event& e) {
  // What the window showed may be gone once it is exposed, shown again or resized: drawn anew.
  if (e.type == SDL_WINDOWEVENT &&
      (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
       e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
    redraw_ = true;
  Screen& screen = engine_.screen();
  switch (e.type) {
    case SDL_QUIT:
      engine_.exit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          screen.fitPixelSize(e.window.data1, e.window.data2);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // A repeated minimise event must not restart the time away or suspend the engine twice.
          if (!suspended_) {
            suspended_ = true;
            suspended_at_ = SDL_GetPerformanceCounter();
            engine_.input().cancelAll();
            engine_.suspend();
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          // Shown events also come for a window that was never minimised; those must not resume
          // the engine.
          if (suspended_) {
            suspended_ = false;
            const Uint64 now = SDL_GetPerformanceCounter();
            // resume() gets seconds, unlike frame(), which gets milliseconds: 25,000,000 ticks at
            // 10,000,000 a second give 2.5.
            engine_.resume(double(now - suspended_at_) / SDL_GetPerformanceFrequency());
            // The time away is not a frame's time.
            last_ = now;
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The touch is cancelled, so motion and release are ignored until the next press.
          mouse_down_ = false;
          engine_.input().cancelAll();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          engine_.exit();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        mouse_down_ = true;
        engine_.input().touch(TouchPhase::Began, screen.toContentX(e.button.x),
                              screen.toContentY(e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouse_down_)
        engine_.input().touch(TouchPhase::Moved, screen.toContentX(e.motion.x),
                              screen.toContentY(e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouse_down_) {
        mouse_down_ = false;
        engine_.input().touch(TouchPhase::Ended, screen.toContentX(e.button.x),
                              screen.toContentY(e.button.y));
      }
      break;
    case SDL_TEXTINPUT:
      engine_.input().typeText(e.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // While a text field holds the keyboard, keys edit it; only Escape stays the back key.
      if (engine_.input().keyboardFocus() && e.key.keysym.sym != SDLK_ESCAPE) {
        // Releases are dropped here, and printable characters arrive through SDL_TEXTINPUT
        // instead.
        if (e.type != SDL_KEYDOWN) break;
        if (e.key.keysym.sym == SDLK_BACKSPACE) engine_.input().typeKey("deleteBack");
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
          engine_.input().typeKey("enter");
        break;
      }
      // A held key raises a single Down, not one for each auto-repeat.
      if (e.key.repeat) break;
      if (auto name = key_name(e.key.keysym.sym))
        engine_.events().dispatchKey({*name, e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up});
      break;
    default:
      break;
  }
}

bool WindowRunner::turn() {
  // Without a successful open() the run ends at once.
  if (!renderer_) return false;
  const double frame_ms = engine_.frameMs();
  SDL_Event e;
  if (suspended_) {
    // Nothing runs while minimised; wait for the window to come back.
    if (SDL_WaitEventTimeout(&e, 100)) handle(e);
  }
  while (SDL_PollEvent(&e)) handle(e);
  // Checked before the frame so that closing the window doesn't step the engine once more, and
  // again after it because the frame itself may ask to exit.
  if (engine_.exitRequested()) return false;
  if (suspended_) return true;

  const Uint64 now = SDL_GetPerformanceCounter();
  // A 250 ms stall is passed on as 100 ms; the other 150 ms are lost to the engine, since last_
  // moves to now regardless.
  const double dt = std::min(kMaxFrameMs, double(now - last_) * 1000.0 / SDL_GetPerformanceFrequency());
  last_ = now;
  engine_.frame(dt);
  if (engine_.exitRequested()) return false;
  // A frame that would look like the one on show is neither drawn nor presented.
  if (std::exchange(redraw_, false)) {
    renderer_->draw(engine_.stage());
    renderer_->present();
  } else if (renderer_->drawIfChanged(engine_.stage())) {
    renderer_->present();
  }

  // Pace to the frame rate where vsync does not already.
  const double spent = double(SDL_GetPerformanceCounter() - now) * 1000.0 / SDL_GetPerformanceFrequency();
  // The wait is cut to whole milliseconds: with a 20 ms frame and 6.5 ms spent it is 13. Time that
  // present() blocks for vsync already counts as spent.
  if (spent < frame_ms) SDL_Delay(static_cast<Uint32>(frame_ms - spent));
  return true;
}

void WindowRunner::run() {
  while (turn()) {
  }
}

void WindowRunner::runFor(double ms) {
  const Uint64 start = SDL_GetPerformanceCounter();
  // The time is checked only between turns, so the last turn may run past ms, and time spent
  // minimised counts too. With ms at zero or below, no turn runs.
  while (double(SDL_GetPerformanceCounter() - start) * 1000.0 / SDL_GetPerformanceFrequency() < ms) {
    if (!turn()) return;
  }
}

}  // namespace engine
