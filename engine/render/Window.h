#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class Engine;

// The name of the key event a keyboard key raises: Escape and Backspace are the back key, other keys go by
// their lower-case names ("q", "a", "space", ...). Nothing for keys without a name.
std::optional<std::string> key_name(SDL_Keycode key);

// Runs an engine in a desktop window in real time: the mouse is the finger, the window keeps the
// letterbox when resized, minimising suspends and restoring resumes, closing exits. A frame in which
// nothing drawn changed is neither drawn nor presented; otherwise only what changed is drawn and shown.
class WindowRunner {
 public:
  WindowRunner(Engine& engine, std::string title);
  ~WindowRunner();
  WindowRunner(const WindowRunner&) = delete;
  WindowRunner& operator=(const WindowRunner&) = delete;

  // Opens the window at the screen's pixel size; false (logged) when there is no display to open it on.
  bool open();
  // After open(): whether the window can be seen. SDL's "dummy" and "offscreen" drivers, which it falls
  // back on without a display server, open windows nobody sees.
  bool visible() const;
  Renderer& renderer() { return *renderer_; }

  // Frames at the engine's rate until the engine asks to exit.
  void run();
  // Frames for ms of real time (a script's wait in a window); stops early when the engine exits.
  void runFor(double ms);

 private:
  // One loop turn: events, a frame of the engine, drawing, pacing. Returns false once the run ends.
  bool turn();
  void handle(const SDL_Event& e);

  Engine& engine_;
  std::string title_;
  bool video_ready_ = false;
  sdl::Window window_;
  std::unique_ptr<Renderer> renderer_;
  Uint64 last_ = 0;
  bool suspended_ = false;
  Uint64 suspended_at_ = 0;
  bool mouse_down_ = false;
  bool redraw_ = true;  // the next frame is drawn whether anything in it changed or not
};

}  // namespace engine
