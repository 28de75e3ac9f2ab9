#pragma once
#include <filesystem>
#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class Engine;
class Renderer;
class DisplayObject;

// Plays a run from outside: touches, keys, alert answers and system events in content coordinates, the
// clock moved on, screenshots and dumps of the display tree. The `--script` command line and the tests
// use it alike.
class Driver {
 public:
  // Moves a run's time on by ms. Headless runs step the engine's virtual clock; a window plays frames
  // in real time.
  using Stepper = std::function<void(double ms)>;

  // Draws screenshots with `renderer`; without a stepper, time is virtual.
  Driver(Engine& engine, Renderer& renderer, Stepper stepper = {});

  // The longest `wait` (and `drag`) of a script: a day of play. A longer time away is `suspend` and
  // `resume SECONDS`, which moves the epoch without playing every frame in between.
  static constexpr double kMaxWaitMs = 86'400'000;

  void wait(double ms);
  void tap(double x, double y);
  void touch(double x, double y);
  void move(double x, double y);
  void release(double x, double y);
  // Touch at (x1, y1), one move a frame for ms towards (x2, y2), release there.
  void drag(double x1, double y1, double x2, double y2, double ms);
  // Key down then up; whether a listener consumed the press.
  bool key(const std::string& name);
  // Answers the open native alert with its 1-based button; false when there is no such button.
  bool alert(int button);
  void suspend();
  void resume(double seconds_away);
  // Screenshots and dumps write regular files only: false when FILE is anything else.
  bool screenshot(const std::filesystem::path& file);
  // {"time_ms", "scene", "overlay", "root"}, every node with its type, name, image or text, position,
  // content bounds, alpha, visibility and children.
  nlohmann::json dump() const;
  bool dump(const std::filesystem::path& file) const;
  // Raises the exit event; the run ends.
  void quit();

  struct ScriptError {
    int line = 0;  // 1-based; 0 for the script as a whole
    std::string message;
  };
  // One script line: a command and its arguments ("#" starts a comment; blank lines do nothing).
  // Returns the error message, if any. `quit` makes finished() true.
  std::optional<std::string> runCommand(const std::string& line);
  // A whole script, up to its end or a quit; stops at the first failing line. A script file that can't
  // be read (missing, not a regular file) is an error of line 0.
  std::optional<ScriptError> runScript(std::istream& script);
  std::optional<ScriptError> runScript(const std::filesystem::path& file);
  bool finished() const { return finished_; }

 private:
  nlohmann::json dump_node(const DisplayObject& obj) const;

  Engine& engine_;
  Renderer& renderer_;
  Stepper stepper_;
  bool finished_ = false;
};

}  // namespace engine
