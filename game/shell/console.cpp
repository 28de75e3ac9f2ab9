/*
 * Draws a scrolling text console in one group on the system layer. Lines are stacked downwards
 * inside the group and never move there; print shifts the whole group up so that the newest line
 * ends at the bottom of the screen, then removes what has passed the console's top. Nothing is
 * printed before start or after stop.
 */
#include "game/shell/console.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Stage.h"
#include "engine/text/SystemFonts.h"

namespace shell {

// The origin is negative when the screen shows more than the content area: with content height 320
// and origin -20, top is -20, bottom 340 and the console height 360.
Console::Console(engine::Stage& stage, const engine::Screen& screen, engine::Log& log,
                 const engine::Clock& clock)
    : console_height(screen.contentHeight() - 2 * screen.screenOriginY()),
      stage_(stage),
      log_(log),
      clock_(clock),
      left_(screen.screenOriginX()),
      top_(screen.screenOriginY()),
      bottom_(screen.contentHeight() - screen.screenOriginY()),
      width_(screen.contentWidth() - 2 * screen.screenOriginX()) {}

void Console::start(const Options& options) {
  // Starting again first clears the old group and lines. Options left out keep the values of the
  // previous start.
  stop();
  if (options.height) console_height = *options.height;
  if (options.font_color) font_color = *options.font_color;
  if (options.font_size) font_size = *options.font_size;
  if (options.terminal) terminal = true;
  // Developer overlays sit above the scenes and native alerts alike.
  group_ = stage_.newGroup(&stage_.systemLayer());
  group_->name = "console";
  lines_.clear();
  enabled = true;
}

void Console::stop() {
  enabled = false;
  for (auto& line : lines_) line->removeSelf();
  lines_.clear();
  if (group_) group_->removeSelf();
  group_.reset();
}

void Console::print(std::string_view text, std::optional<Colour> colour) {
  if (!enabled || !group_) return;
  if (terminal) log_.print("> (" + std::to_string(clock_.epochSeconds()) + "): " + std::string(text));

  engine::TextOptions opts;
  opts.text = "> " + std::string(text);
  opts.width = width_;
  opts.font = engine::kBoldSystemFont;
  opts.fontSize = font_size;
  auto line = stage_.newText(group_.get(), opts);
  const Colour c = colour.value_or(font_color);
  line->setFillColor(c[0], c[1], c[2]);
  line->anchorX = 0;
  line->anchorY = 0;
  line->x = left_;
  // Positions are in the group's own units, so the new row goes right under the last one whatever
  // the group's shift.
  line->y = lines_.empty() ? top_ : lines_.back()->y + line_height(*lines_.back());
  lines_.push_back(line);

  group_->toFront();
  // With top 0, bottom 320 and rows of 10, the third line has y 20, so the group moves to 290 and
  // the line ends at 320.
  group_->y = bottom_ - (line->y + line_height(*line));

  const double console_top = bottom_ - console_height;
  // A line goes once its top edge is above the console. Continuing the example with a console
  // height of 25, the top is 295: the first line, at 290, is removed and the one at 300 stays.
  auto gone = std::remove_if(lines_.begin(), lines_.end(), [&](const std::shared_ptr<engine::Text>& l) {
    if (group_->y + l->y >= console_top) return false;
    l->removeSelf();
    return true;
  });
  lines_.erase(gone, lines_.end());
}

void Console::info(const std::vector<engine::SystemInfoItem>& items) {
  if (!enabled) return;
  print("-- SYS INFO " + std::string(45, '-'));
  for (const auto& [name, value] : items) print(name + ": " + value);
  print(std::string(57, '-'));
}

double Console::line_height(const engine::Text& line) const {
  // A text the display has not measured yet still takes a row of the console.
  return line.height() > 0 ? line.height() : font_size * 1.25;
}

}  // namespace shell
