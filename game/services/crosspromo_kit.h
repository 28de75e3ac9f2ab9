// What the cross-promotion and more-games modules share: the names and checks of the images they
// download into the documents directory, the reading of server answers and stored lists, and the
// controls of their full-screen layers.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Display.h"
#include "engine/Tweens.h"

namespace engine {
class Log;
class Input;
class Screen;
class System;
struct KeyEvent;
}  // namespace engine

namespace shell {
class UiEffects;
struct ScreenOrigin;
}  // namespace shell

namespace services {

// The area the device shows, in content coordinates: the content area less the screen origin offsets.
struct VisibleArea {
  double left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
  double centerX = 240, centerY = 160;  // the content area's centre
  bool portrait() const { return width < height; }
};
VisibleArea visible_area(const shell::ScreenOrigin& origin);

// The part of an address after its last "/" (the whole address when it has none).
std::string last_segment(std::string_view address);

// The name under which the image of an address is kept in the documents directory: the address's last
// segment behind a digest of the whole address, so that two addresses that end alike keep two files and
// no address can name one of the program's own files. Nothing when the segment is not a plain name
// ending in ".png".
std::optional<std::string> image_file_name(std::string_view address);

// A list as the program's files hold it: an array as it is, or an object whose keys "1", "2", ... are
// the positions of its entries (other keys are left out); anything else gives an empty list.
nlohmann::json numbered_list(const nlohmann::json& value);

// A list of apps shows at most this many, whatever the service lists: the carousel's row of dots (one
// every 15) stays inside the narrowest visible area (480 wide), and few icons go to the documents.
inline constexpr std::size_t kMaxListedApps = 30;
// Cuts an array of entries to its first kMaxListedApps, with a log line naming what (`what`) was cut.
void keep_first_apps(nlohmann::json& entries, engine::Log& log, std::string_view what);

// Whether the stage finds an image to draw for a path of the documents directory: its "-hd" twin at
// the content scale that picks it, or the file itself. The stage remembers a missing file as missing, so
// the views ask first.
bool shown_image_exists(const engine::Screen& screen, const std::string& path);

// The back key of a full-screen layer: "back" on Android and in the desktop simulator, where "q" and
// Escape stand for it too.
bool is_layer_back_key(const engine::System& system, const engine::KeyEvent& event);

// One touch phase of a control that acts on a tap: "began" takes the touch focus; "ended" or "cancelled"
// while the control holds it releases the focus and, when the point lies inside the control's bounds on
// screen (edges included), runs act.
void press_control(engine::Input& input, std::weak_ptr<engine::DisplayObject>& focused,
                   const engine::ObjectPtr& control, const engine::TouchEvent& event,
                   const std::function<void()>& act);

// The press bounce of a control: 80, 70 and 60 ms to 0.9, 1.1 and 1, the horizontal scales taken from
// its present one (a mirrored control stays mirrored), in its main tween slot; done runs a frame later.
void press_bounce(shell::UiEffects& effects, const engine::ObjectPtr& control, std::function<void()> done);

// A button's pop-in: from scale 0.01 to 1.1, 0.9 and 1 in 150, 70 and 60 ms, in its main tween slot; it
// also makes the button visible.
void pop_in(shell::UiEffects& effects, const engine::ObjectPtr& button);

// A button's exit: down to scale 0.01 in 150 ms, then hidden. The caller keeps the tween in the button's
// main tween slot.
engine::Tween shrink_away(engine::Tweens& tweens, const engine::ObjectPtr& button);

}  // namespace services
