/*
 * Free functions that keep no state of their own: what lasts, such as the pressed control or a
 * running tween, stays with the caller. image_file_name turns an address into a file name, and
 * shown_image_exists tells whether a stored path can be drawn. numbered_list brings lists into
 * array form, the form keep_first_apps shortens in place. The rest measures the visible area and
 * handles keys, presses and button animations.
 */
#include "game/services/crosspromo_kit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/System.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/ui_effects.h"

namespace services {

namespace {

// FNV-1a: stable across runs and builds, which the file names must be.
std::uint64_t digest(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  // Bytes are taken unsigned: a signed char above 127 would be sign-extended and change the
  // digest. The multiplication wraps modulo 2^64, as FNV-1a expects.
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

constexpr std::string_view kPng = ".png";

}  // namespace

// An origin x of -44 on a 480 wide content area gives width 568, left -44 and right 524, around
// the unchanged centre 240.
VisibleArea visible_area(const shell::ScreenOrigin& origin) {
  VisibleArea a;
  a.width = engine::Screen::kContentWidth - 2 * origin.x;
  a.height = engine::Screen::kContentHeight - 2 * origin.y;
  a.centerX = engine::Screen::kContentWidth / 2;
  a.centerY = engine::Screen::kContentHeight / 2;
  a.left = a.centerX - a.width / 2;
  a.right = a.centerX + a.width / 2;
  a.top = a.centerY - a.height / 2;
  a.bottom = a.centerY + a.height / 2;
  return a;
}

std::string last_segment(std::string_view address) {
  const auto slash = address.rfind('/');
  return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::optional<std::string> image_file_name(std::string_view address) {
  const std::string segment = last_segment(address);
  // An address ending in "/", a bare ".png" and a name ending in ".PNG" are all refused.
  if (!engine::Files::isSingleName(segment) || segment.size() <= kPng.size() || !segment.ends_with(kPng))
    return std::nullopt;
  // Sixteen hex digits, the underscore and the closing zero take 18 of the 20 bytes.
  char prefix[20];
  std::snprintf(prefix, sizeof prefix, "%016llx_", static_cast<unsigned long long>(digest(address)));
  return prefix + segment;
}

bool shown_image_exists(const engine::Screen& screen, const std::string& path) {
  // With the suffix "-hd", "a.png" is looked for as "a-hd.png" first; without a suffix only the
  // path itself counts.
  const std::string suffix = screen.imageSuffix();
  return (!suffix.empty() && path.ends_with(kPng) &&
          engine::Files::exists(path.substr(0, path.size() - kPng.size()) + suffix + std::string(kPng))) ||
         engine::Files::exists(path);
}

nlohmann::json numbered_list(const nlohmann::json& value) {
  if (value.is_array()) return value;
  nlohmann::json list = nlohmann::json::array();
  if (!value.is_object()) return list;
  std::vector<std::pair<unsigned long, const nlohmann::json*>> numbered;
  for (const auto& [key, entry] : value.items()) {
    // Nine digits fit even a 32-bit unsigned long, so stoul cannot overflow.
    if (key.empty() || key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos) continue;
    const unsigned long position = std::stoul(key);
    if (position > 0) numbered.emplace_back(position, &entry);
  }
  // Sorted by number, since as text "10" comes before "2". Gaps close up, and keys of equal value
  // such as "1" and "01" come out in no fixed order.
  std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [position, entry] : numbered) list.push_back(*entry);
  return list;
}

void keep_first_apps(nlohmann::json& entries, engine::Log& log, std::string_view what) {
  if (!entries.is_array() || entries.size() <= kMaxListedApps) return;
  log.print(std::string(what) + " lists " + std::to_string(entries.size()) + " apps; only the first " +
            std::to_string(kMaxListedApps) + " are kept");
  entries.erase(entries.begin() + kMaxListedApps, entries.end());
}

bool is_layer_back_key(const engine::System& system, const engine::KeyEvent& event) {
  const bool simulator = system.isSimulator();
  return (event.keyName == "back" && (simulator || system.platform() == "android")) ||
         (simulator && (event.keyName == "q" || event.keyName == "escape"));
}

void press_control(engine::Input& input, std::weak_ptr<engine::DisplayObject>& focused,
                   const engine::ObjectPtr& control, const engine::TouchEvent& event,
                   const std::function<void()>& act) {
  if (event.phase == engine::TouchPhase::Began) {
    focused = control;
    input.setFocus(control.get(), event.id);
    return;
  }
  if (event.phase == engine::TouchPhase::Moved || focused.lock() != control) return;
  // The hold is dropped before act runs, so act starts with the focus free and may set a new one.
  focused.reset();
  input.setFocus(nullptr, event.id);
  if (control->contentBounds().contains(event.x, event.y)) act();
}

void press_bounce(shell::UiEffects& effects, const engine::ObjectPtr& control, std::function<void()> done) {
  // A mirrored control at -1 goes through -0.9 and -1.1 back to -1.
  const double sx = control->xScale;
  shell::UiEffects::BounceParams bounce;
  bounce.name = "transition";
  bounce.times = {80, 70, 60};
  bounce.scales = {0.9, 1.1, 1};
  bounce.scales_x = std::vector<double>{0.9 * sx, 1.1 * sx, sx};
  bounce.callback = std::move(done);
  effects.bounce(control, std::move(bounce));
}

void pop_in(shell::UiEffects& effects, const engine::ObjectPtr& button) {
  button->xScale = button->yScale = 0.01;
  shell::UiEffects::BounceParams bounce;
  bounce.name = "transition";
  bounce.times = {150, 70, 60};
  bounce.scales = {1.1, 0.9, 1};
  effects.bounce(button, std::move(bounce));
}

// The bare pointer in the completion adds no owner to the button; hiding it removes the speck
// still left at scale 0.01.
engine::Tween shrink_away(engine::Tweens& tweens, const engine::ObjectPtr& button) {
  engine::TweenOptions shrink;
  shrink.time = 150;
  // A completion runs only while the tween's object lives.
  shrink.onComplete = [b = button.get()] { b->isVisible = false; };
  return tweens.to(button, {.xScale = 0.01, .yScale = 0.01}, shrink);
}

}  // namespace services
