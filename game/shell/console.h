#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/System.h"

namespace engine {
class Clock;
class Group;
class Log;
class Screen;
class Stage;
class Text;
}  // namespace engine

namespace shell {

struct ConsoleOptions {
  std::optional<double> height;
  std::optional<std::array<float, 3>> font_color;
  std::optional<double> font_size;
  bool terminal = false;  // also write each line to the log output
};

// The on-screen console: a stack of text lines drawn over everything, the newest at the bottom of the
// visible screen, the oldest scrolling off the top.
class Console {
 public:
  using Colour = std::array<float, 3>;
  using Options = ConsoleOptions;

  Console(engine::Stage& stage, const engine::Screen& screen, engine::Log& log, const engine::Clock& clock);

  void start(const Options& options = {});
  void stop();
  void print(std::string_view text, std::optional<Colour> colour = {});
  // While enabled: a header, one line "name: value" per item of the platform's system information
  // (engine::System::infoItems), and a closing line.
  void info(const std::vector<engine::SystemInfoItem>& items);

  bool enabled = false;
  Colour font_color = {0, 1, 0};
  double font_size = 8;
  bool terminal = false;
  double console_height;

  const std::shared_ptr<engine::Group>& group() const { return group_; }
  const std::vector<std::shared_ptr<engine::Text>>& lines() const { return lines_; }

 private:
  double line_height(const engine::Text& line) const;

  engine::Stage& stage_;
  engine::Log& log_;
  const engine::Clock& clock_;
  // The visible screen, taken once.
  double left_, top_, bottom_, width_;
  std::shared_ptr<engine::Group> group_;
  std::vector<std::shared_ptr<engine::Text>> lines_;
};

}  // namespace shell
