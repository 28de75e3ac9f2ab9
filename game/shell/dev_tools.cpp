/*
 * Gathers development aids: free helpers for layout, time, random picks, encoding and text
 * fitting, and a tool object that draws overlays, measures memory and exports data. Overlays go
 * mostly on the stage's system layer. The memory panel, frame-rate meter, loading text and mock
 * banner are held in members, so asking again replaces or reuses the earlier one, while the grid,
 * safe frame and screenshot strip are handed to the caller to remove. The memory panel owns a
 * frame-rate meter inside its own group, which fixes the order of its teardown.
 */
#include "game/shell/dev_tools.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/Engine.h"
#include "engine/crypto/Base64.h"
#include "engine/text/Utf8.h"
#include "game/shell/fields.h"
#include "game/shell/strings.h"
#include "game/shell/utils.h"

namespace shell {

namespace dev {

// Moves a top-aligned y to the visible top edge and below the banner: y 10 with origin -20 gives
// -10, and 40 when "showAds" is on and "ads_offset" is not set.
double calcY(double y, double origin_y, const nlohmann::json& settings) {
  return y + origin_y + (is_true(settings, "showAds") ? number_or(settings, "ads_offset", 50) : 0);
}

// The mirror of calcY for the bottom edge, without room for a banner: y 300 with origin -20 gives
// 320.
double calcYBottom(double y, double origin_y) { return y - origin_y; }

// Hours are neither padded nor wrapped into days: 3725 gives "1:02:05" and 90000 gives "25:00:00".
// Negative input reads as zero.
std::string formatTime(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

// Seconds east of UTC in the device's time zone at the given moment, so daylight saving is
// included: 3600 for one hour ahead, negative to the west.
std::int64_t get_timezone(std::int64_t epoch_seconds) {
  const std::time_t t = static_cast<std::time_t>(epoch_seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

std::vector<double> polygon2outline(const std::vector<engine::Point>& points) {
  std::vector<double> flat;
  for (const auto& p : points) {
    flat.push_back(p.x);
    flat.push_back(p.y);
  }
  return flat;
}

std::vector<engine::Point> outline2polygon(const std::vector<double>& flat) {
  std::vector<engine::Point> points;
  // A last x without its y is dropped: {1, 2, 3} gives the one point (1, 2). Testing i + 1 rather
  // than size() - 1 keeps an empty list from wrapping round.
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) points.push_back({flat[i], flat[i + 1]});
  return points;
}

std::string base64_encode(std::string_view text) {
  // Slices of 384 bytes encode without padding inside, so the joined slices equal the whole encoding.
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 384) out += engine::base64_encode(text.substr(i, 384));
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  std::string out;
  // 384 characters are 96 whole groups of four, so no group is split between slices. One slice
  // that fails makes the whole result empty rather than partial.
  for (std::size_t i = 0; i < text.size(); i += 384) {
    auto part = engine::base64_decode(text.substr(i, 384));
    if (!part) return std::nullopt;
    out += *part;
  }
  return out;
}

// Null is never found, even in a list that holds null. Elements are compared as JSON values: 1
// equals 1.0 but not "1".
bool in_array(const nlohmann::json& value, const nlohmann::json& list) {
  if (value.is_null() || !list.is_array()) return false;
  return std::find(list.begin(), list.end(), value) != list.end();
}

int random_sign(std::mt19937& random) {
  std::uniform_int_distribution<int> d(1, 100);
  // 1 to 50 gives 1 and 51 to 100 gives -1, so the odds are even.
  return d(random) <= 50 ? 1 : -1;
}

std::optional<int> different_random(std::mt19937& random, int min, int max, std::optional<int> excluded) {
  if (min > max) return std::nullopt;
  // An excluded number outside the range has no effect and must not shrink the count.
  const bool skip = excluded && *excluded >= min && *excluded <= max;
  const long count = static_cast<long>(max) - min + 1 - (skip ? 1 : 0);
  // Happens when the range holds nothing but the excluded number, such as 4 to 4 without 4.
  if (count <= 0) return std::nullopt;
  // A uniform pick among the numbers other than the excluded one: the same odds as drawing again.
  std::uniform_int_distribution<long> d(0, count - 1);
  // Picks from a range one shorter and steps over the gap. For 1 to 5 without 3, d yields 0 to 3
  // and n is 1 to 4; 3 and 4 then become 4 and 5, leaving 1, 2, 4 and 5 equally likely.
  long n = min + d(random);
  if (skip && n >= *excluded) ++n;
  return static_cast<int>(n);
}

double get_left_safe_offset(const engine::Screen& screen) { return std::max(0.0, screen.safeInsets().left); }
double get_right_safe_offset(const engine::Screen& screen) {
  return std::max(0.0, screen.safeInsets().right);
}

// Drops characters from the end until the text fits, then adds the suffix if anything was dropped.
// The width bounds the text without its suffix, which is not measured. The edge or centre named by
// align stays where it was on screen.
void trim_new_text(engine::Text& text, double width, const std::string& suffix, const std::string& align) {
  // Taken before any change, so every later correction is measured against the first position and
  // rounding does not add up.
  const auto start = text.contentBounds();
  auto keep_place = [&] {
    const auto now = text.contentBounds();
    double dx = 0;
    if (align == "center")
      dx = (start.xMin + start.xMax) / 2 - (now.xMin + now.xMax) / 2;
    else if (align == "right")
      dx = start.xMax - now.xMax;
    else
      dx = start.xMin - now.xMin;
    // From content units into the parent's.
    if (const auto* parent = text.parent()) {
      // Converting two points and subtracting removes the parent's own position and leaves its
      // scale: a shift of 10 under a parent scaled by 2 becomes 5.
      const auto a = parent->contentToLocal(0, 0), b = parent->contentToLocal(dx, 0);
      dx = b.x - a.x;
    }
    text.x += dx;
  };
  bool trimmed = false;
  // The absolute scale lets mirrored text be measured too. At most 101 characters are dropped in
  // one call, which also bounds the loop when no text could fit.
  for (int dropped = 0; dropped < 101 && !text.text().empty() && text.width() * std::abs(text.xScale) > width;
       ++dropped) {
    const std::string& s = text.text();
    // Asking for one byte less makes the prefix fall back to the previous character boundary, so a
    // multi-byte character goes as a whole.
    text.setText(std::string(engine::utf8_prefix(s, s.size() - 1)));  // the last character dropped
    keep_place();
    trimmed = true;
  }
  if (trimmed && !suffix.empty()) {
    text.setText(text.text() + suffix);
    keep_place();
  }
}

std::string memory_line(double script, double script_peak, double texture, double texture_peak,
                        const std::string& prefix) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "| MEM: %.8f - high: %.8f | TEX: %.6f - high: %.6f |", script, script_peak,
                texture, texture_peak);
  return prefix + buf;
}

double resident_kilobytes() {
  std::ifstream in("/proc/self/statm");
  // The first two numbers in statm are the total and the resident size, both in pages: 1000
  // resident pages of 4096 bytes give 4000. A file that cannot be read gives 0.
  long size = 0, resident = 0;
  if (!(in >> size >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

}  // namespace dev

// --- the frame-rate meter --------------------------------------------------------------------------

PerformanceOutput::PerformanceOutput(engine::Engine& engine, engine::Group& parent) : engine_(engine) {
  auto& stage = engine.stage();
  group_ = stage.newGroup(&parent);
  group_->name = "fps";
  engine::TextOptions opts;
  opts.text = "0";
  opts.x = 30;
  opts.y = 0;
  opts.fontSize = 8;
  framerate_ = stage.newText(group_.get(), opts);
  framerate_->setFillColor(1, 1, 0);
  // The listener captures this, so the destructor has to remove it before the object goes.
  listener_ = engine.events().addFrameListener(group_, [this](double dt) { frame(dt); });
}

PerformanceOutput::~PerformanceOutput() {
  engine_.events().removeFrameListener(listener_);
  group_->removeSelf();
}

void PerformanceOutput::frame(double dt_ms) {
  // A frame without elapsed time would divide by zero, so it is not counted.
  if (dt_ms <= 0) return;
  // Rounded down, but a whole frame of the virtual clock (1000 / 60 ms) counts as 60, not 59.
  const int rate = static_cast<int>(std::floor(1000.0 / dt_ms + 1e-9));
  // The list grows to 30 rates; from then on each new rate overwrites the slot at next_, which
  // runs round from 0 to 29. The minimum shown thus covers the last 30 counted frames, and a slow
  // frame stops showing after 30 more.
  if (ring_.size() < 30) {
    ring_.push_back(rate);
  } else {
    ring_[next_] = rate;
    next_ = (next_ + 1) % 30;
  }
  const int lowest = *std::min_element(ring_.begin(), ring_.end());
  framerate_->setText("FPS: " + std::to_string(rate) + " (min: " + std::to_string(lowest) + ")");
}

// --- the tools -------------------------------------------------------------------------------------

DevTools::DevTools(engine::Engine& engine, const nlohmann::json& settings, const ScreenOrigin& origin,
                   Utils& utils)
    : engine_(engine), settings_(settings), origin_(origin), utils_(utils) {}

// Stopping both memory displays takes their frame listeners off the engine. Like the polygon's
// touch listener, they capture this and would otherwise be called on a destroyed object.
DevTools::~DevTools() {
  monitorMem(true);
  displayMemUsage(true);
  if (polygon_.listener) engine_.input().removeRuntimeTouchListener(polygon_.listener);
}

// The origin is the visible corner in content units: with origin x -20 and content width 480, the
// area runs from -20 to 500.
engine::Bounds DevTools::visible() const {
  const auto& s = engine_.screen();
  return {origin_.x, origin_.y, s.contentWidth() - origin_.x, s.contentHeight() - origin_.y};
}

std::shared_ptr<engine::Group> DevTools::grid(double step_x, double step_y) {
  auto& stage = engine_.stage();
  const auto area = visible();
  auto group = stage.newGroup(&stage.systemLayer());
  group->name = "grid";
  const double w = engine_.screen().contentWidth(), h = engine_.screen().contentHeight();
  // Draws one line and its label. The flag picks opaque red for a key line or half-transparent
  // white for the others.
  auto line = [&](double x1, double y1, double x2, double y2, bool key, double coordinate, double lx,
                  double ly) {
    auto l = stage.newLine(group.get(), {{x1, y1}, {x2, y2}});
    l->strokeWidth = 1;
    if (key)
      l->setStrokeColor(1, 0, 0, 1);
    else
      l->setStrokeColor(1, 1, 1, 0.5);
    engine::TextOptions label;
    label.text = std::to_string(static_cast<long>(std::lround(coordinate)));
    label.x = lx;
    label.y = ly;
    label.fontSize = 6;
    stage.newText(group.get(), label)->setFillColor(1, 0, 0);
  };
  // Marks the content's edges and middle by exact comparison. With width 480 and origin 0, a step
  // of 40 lands on 240 and gets its red middle line; a step of 50 passes from 200 to 250 and gets
  // none.
  auto is_key = [](double v, double size) { return v == 0 || v == size || v == size / 2; };
  // A step of zero or less draws no lines in that direction, and 100 lines is the limit for a very
  // small step.
  for (int i = 0; i < 100 && step_x > 0; ++i) {
    const double x = area.xMin + i * step_x;
    if (x > area.xMax) break;
    line(x, area.yMin, x, area.yMax, is_key(x, w), x, x, area.yMin);
  }
  for (int i = 0; i < 100 && step_y > 0; ++i) {
    const double y = area.yMin + i * step_y;
    if (y > area.yMax) break;
    line(area.xMin, y, area.xMax, y, is_key(y, h), y, area.xMin, y);
  }
  return group;
}

std::shared_ptr<engine::Rect> DevTools::safe_frame() {
  auto& stage = engine_.stage();
  const auto& s = engine_.screen();
  // The size is fixed at 480 by 320 content units around the centre, whatever the screen; the
  // transparent fill leaves just the outline.
  auto frame = stage.newRect(&stage.systemLayer(), s.contentWidth() / 2, s.contentHeight() / 2, 480, 320);
  frame->name = "safe_frame";
  frame->setFillColor(0, 0, 0, 0);
  frame->strokeWidth = 1;
  frame->setStrokeColor(0, 0, 1, 1);
  return frame;
}

// Refreshes the four figures that memUsage and the panel share. Peaks rise and never fall, and
// they count only the moments when something measured. Without a texture source the texture figure
// is 0.
void DevTools::measure() {
  script_mem_ = dev::resident_kilobytes() / 1000;
  texture_mem_ = (texture_bytes_ ? texture_bytes_() : 0) / 1000000;
  script_peak_ = std::max(script_peak_, script_mem_);
  texture_peak_ = std::max(texture_peak_, texture_mem_);
}

std::string DevTools::memUsage(const std::string& prefix) {
  measure();
  auto line = dev::memory_line(script_mem_, script_peak_, texture_mem_, texture_peak_, prefix);
  engine_.log().print(line);
  return line;
}

// Any earlier listener goes first, so repeated calls do not stack up; 0 stands for none. While it
// runs, a line is logged on every frame.
void DevTools::monitorMem(bool stop) {
  if (monitor_) engine_.events().removeFrameListener(monitor_);
  monitor_ = 0;
  if (!stop) monitor_ = engine_.events().addFrameListener([this](double) { memUsage(); });
}

void DevTools::displayMemUsage(bool stop) {
  if (panel_) {
    // The meter's group is a child of the panel's group, so the meter is ended while that parent
    // still exists.
    destroy_fps();
    engine_.events().removeFrameListener(panel_->listener);
    panel_->group->removeSelf();
    panel_.reset();
  }
  if (stop) {
    mem_running_ = false;
    return;
  }
  auto& stage = engine_.stage();
  const auto area = visible();
  MemPanel panel;
  panel.group = stage.newGroup(&stage.systemLayer());
  panel.group->name = "memory";
  auto box = stage.newRect(panel.group.get(), (area.xMin + area.xMax) / 2, area.yMin + 13, area.width(), 26);
  box->setFillColor(0, 0, 0, 0.5);
  auto text = [&](const std::string& s, double x, double y, engine::TextAlign align) {
    engine::TextOptions o;
    o.text = s;
    o.x = area.xMin + x;
    o.y = area.yMin + y;
    o.fontSize = 8;
    o.align = align;
    auto t = stage.newText(panel.group.get(), o);
    t->anchorX = align == engine::TextAlign::Right ? 1 : 0;
    t->setFillColor(0, 1, 0);
    return t;
  };
  // Fills values in the order current memory, peak memory, current texture, peak texture. The
  // frame listener below writes its figures by the same positions, so both must change together.
  for (auto [row, label] : {std::pair{2.0, "MEM: "}, std::pair{12.0, "TEX: "}}) {
    text(label, label[0] == 'M' ? 3 : 4, row, engine::TextAlign::Left);
    panel.values.push_back(text("0", 90, row, engine::TextAlign::Right));
    text("high: ", 100, row, engine::TextAlign::Left);
    panel.values.push_back(text("0", 190, row, engine::TextAlign::Right));
  }
  // Stored before the listener is added, because the listener reads the texts through panel_.
  panel_ = std::move(panel);
  // A meter opened earlier by fps() is destroyed by this assignment, leaving one meter at a time,
  // now inside the panel.
  fps_ = std::make_unique<PerformanceOutput>(engine_, *panel_->group);
  fps_->group()->x = area.xMin + 230;
  fps_->group()->y = area.yMin + 2;
  // Tied to the panel's group, and its id is kept so that closing the panel can remove it.
  panel_->listener = engine_.events().addFrameListener(panel_->group, [this](double) {
    measure();
    char buf[32];
    const double figures[] = {script_mem_, script_peak_, texture_mem_, texture_peak_};
    for (std::size_t i = 0; i < 4; ++i) {
      std::snprintf(buf, sizeof buf, "%.8f", figures[i]);
      panel_->values[i]->setText(buf);
    }
  });
  mem_running_ = true;
}

void DevTools::show_loading(bool show) {
  // The previous text is removed before a new one is made, so showing twice leaves one on screen
  // and hiding twice does nothing.
  if (loading_img_) loading_img_->removeSelf();
  loading_img_.reset();
  if (!show) return;
  engine::TextOptions o;
  o.text = "Loading...";
  o.font = "FredokaOne-Regular.ttf";
  o.fontSize = 22;
  o.x = engine_.screen().contentWidth() / 2;
  o.y = engine_.screen().contentHeight() / 2;
  o.align = engine::TextAlign::Center;
  loading_img_ = engine_.stage().newText(&engine_.stage().systemLayer(), o);
}

std::shared_ptr<engine::Rect> DevTools::screenshotButton(int mode) {
  auto& stage = engine_.stage();
  const auto area = visible();
  auto strip =
      stage.newRect(&stage.systemLayer(), (area.xMin + area.xMax) / 2, area.yMin + 25, area.width(), 50);
  strip->name = "screenshot_strip";
  strip->alpha = 0.01;
  strip->addTouchListener([this, mode](const engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Began) return true;
    // The counter sets the names of successive shots apart.
    const std::string name = "shots_android_" + std::to_string(screenshot_counter_) + ".jpg";
    // Mode 2 the current scene's view, 3 the whole stage, else the screen as drawn.
    const engine::DisplayObject* object = nullptr;
    if (mode == 2) {
      const auto* scene = engine_.scenes().current();
      object = scene ? scene->view.get() : nullptr;
    } else if (mode == 3) {
      object = &engine_.stage().root();
    }
    // A null object stands for the screen as drawn, so mode 2 without a current scene must skip
    // the capture; it would save the whole screen instead of a scene.
    if (capture_ && (mode != 2 || object)) capture_(object, engine_.files().documentPath(name));
    ++screenshot_counter_;
    engine_.log().print("taking screenshot: " + name);
    return true;
  });
  return strip;
}

void DevTools::loading_screen(bool on) { engine_.alerts().setActivityIndicator(on); }

// Makes an object draggable and shows its position. Returns false, adding no listener, when
// debugging is off or there is no object.
bool DevTools::show_coords(const std::shared_ptr<engine::DisplayObject>& object, double x_offset,
                           double y_offset) {
  if (!is_true(settings_, "debug") || !object) return false;
  // The offsets are kept in the object's data and read at each touch, so they can be changed after
  // this call. They alter the figures shown, not the object's place.
  object->data()["x_offset"] = x_offset;
  object->data()["y_offset"] = y_offset;
  // Shared, so the point noted when a touch begins is still there for the later calls that move
  // the object.
  auto grab = std::make_shared<engine::Point>();
  // The object's own listener: the object lives while it runs.
  object->addTouchListener([this, obj = object.get(), grab](const engine::TouchEvent& e) {
    // Tested again on each touch, so turning debugging off also stops the dragging.
    if (!is_true(settings_, "debug")) return false;
    const double dx = number_or(obj->data(), "x_offset", 0), dy = number_or(obj->data(), "y_offset", 0);
    // Replaces the three text lines. They are members of the tool, so objects share one readout
    // and it shows the last one touched.
    const auto readout = [&] {
      auto& stage = engine_.stage();
      for (auto* t : {&coord_name_, &coord_x_, &coord_y_})
        if (*t) (*t)->removeSelf();
      const std::string id = obj->data().contains("id") ? to_text(obj->data()["id"]) : obj->name;
      const auto text = [&](const std::string& s, double y) {
        auto t = stage.newText(&stage.systemLayer(), {.text = s, .x = 300, .y = y, .fontSize = 8});
        t->setFillColor(1, 0, 0);
        return t;
      };
      coord_name_ = text("id: " + id, 50);
      coord_x_ = text("x: " + to_text(obj->x + dx), 60);
      coord_y_ = text("y: " + to_text(obj->y + dy), 70);
    };
    const engine::Group* parent = obj->parent();
    // The object's x and y are in its parent's units, so the finger's position has to be converted
    // before the two are compared.
    const auto in_parent = [&] {
      return parent ? parent->contentToLocal(e.x, e.y) : engine::Point{e.x, e.y};
    };
    switch (e.phase) {
      case engine::TouchPhase::Began: {
        // Takes the focus so that this touch keeps coming to the object when the finger slides off
        // it; the end or cancel of the touch gives it back.
        engine_.input().setFocus(obj, e.id);
        const auto p = in_parent();
        *grab = {p.x - obj->x, p.y - obj->y};
        readout();
        break;
      }
      case engine::TouchPhase::Moved: {
        const auto p = in_parent();
        // Subtracting the grab point keeps the object from jumping to the finger: taken at 110
        // with x at 100, the grab is 10, and a finger at 150 puts x at 140.
        obj->x = p.x - grab->x;
        obj->y = p.y - grab->y;
        if (coord_x_) coord_x_->setText("x: " + to_text(obj->x + dx));
        if (coord_y_) coord_y_->setText("y: " + to_text(obj->y + dy));
        break;
      }
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Cancelled:
        engine_.input().setFocus(nullptr, e.id);
        engine_.log().print("coords: x = " + to_text(obj->x + dx) + ", y = " + to_text(obj->y + dy));
        readout();
        break;
    }
    return true;
  });
  return true;
}

// Lets the developer tap out a polygon, one corner for each finished touch. Calling it again
// replaces the listener and begins with no points.
void DevTools::create_polygon(PolygonOptions options) {
  if (polygon_.listener) engine_.input().removeRuntimeTouchListener(polygon_.listener);
  polygon_ = Polygon{std::move(options), {}, nullptr, 0};
  polygon_.listener = engine_.input().addRuntimeTouchListener([this](const engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Ended) return true;
    auto& p = polygon_;
    const auto point = p.options.group ? p.options.group->contentToLocal(e.x, e.y) : engine::Point{e.x, e.y};
    p.points.push_back(point);
    // The line exists from the second point on. With a first corner at (100, 50), a third at (130,
    // 90) is appended as (30, 40).
    if (p.line) {
      // Line points are relative to its first point.
      p.line->append({point.x - p.points.front().x, point.y - p.points.front().y});
    } else if (p.points.size() == 2) {
      p.line = engine_.stage().newLine(p.options.group.get(), {p.points[0], p.points[1]});
      p.line->strokeWidth = 1;
      const auto& c = p.options.color;
      p.line->setStrokeColor(c.r, c.g, c.b, c.a);
    }
    // Both outputs below run after every corner, so the log and the file hold the polygon drawn so
    // far. The file is a flat list of x and y, the form outline2polygon reads.
    if (p.options.terminal) {
      nlohmann::json list = nlohmann::json::array();
      for (const auto& q : p.points) list.push_back({{"x", q.x}, {"y", q.y}});
      utils_.print_r(list, "polygon");
    }
    if (!p.options.filename.empty())
      utils_.saveTable(dev::polygon2outline(p.points), p.options.filename + ".json");
    return true;
  });
}

void DevTools::skeleton_export_animations(const std::string& skeleton, const std::string& output,
                                          const std::string& prefix) {
  if (skeleton.empty()) return;
  auto& log = engine_.log();
  const auto text = engine::Files::read(engine_.files().resourcePath(skeleton));
  // Parsing is set not to throw: broken text yields a discarded value, which is no object, so an
  // unreadable file and a malformed one take the same exit below.
  nlohmann::json data = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!data.is_object()) {
    log.print("skeleton_export_animations: can't read the skeleton " + skeleton);
    return;
  }
  // Names come from the file: each must make a plain file name in the documents.
  const auto save = [&](const nlohmann::json& table, const std::string& name) {
    if (!engine::Files::isSingleName(name)) {
      log.print("skeleton_export_animations: refused the file name \"" + name + "\"");
      return;
    }
    utils_.saveTable(table, name);
  };
  const auto* animations = field(data, "animations");
  if (animations && animations->is_object()) {
    nlohmann::json names = nlohmann::json::array(), events = nlohmann::json::array();
    for (const auto& [name, animation] : animations->items()) {
      // With the prefix "hero_", the animation "walk" is saved as "hero_walk.json" and the list of
      // names as "_hero_animation_list.json".
      const std::string file = prefix + name + ".json";
      log.print("EXPORTING ANIMATION: " + file);
      save(animation, file);
      names.push_back(name);
      // Events are gathered across all animations, each with its animation's name. An event that
      // is an object gives its "name", or null if it has none; any other value is kept as it is.
      if (const auto* list = field(animation, "events"); list && list->is_array())
        for (const auto& event : *list)
          events.push_back({{"animation", name},
                            {"event", event.is_object() ? event.value("name", nlohmann::json()) : event}});
    }
    save(names, "_" + prefix + "animation_list.json");
    save(events, "_" + prefix + "animation_events.json");
  }
  if (!output.empty()) {
    // Empties the animations in the loaded data and saves the rest of the skeleton. It has to
    // follow the export, since animations points into the same data.
    data["animations"] = nlohmann::json::object();
    save(data, output);
  }
}

void DevTools::print_timers() {
  if (!is_true(settings_, "debug")) return;
  engine_.log().print("-- TIMERS " + std::string(35, '-'));
  engine_.log().print("timer count: " + std::to_string(engine_.timers().activeCount()));
}

// Prints every timer the engine lists, whether or not debugging is on, unlike print_timers.
void DevTools::list_timers() {
  auto& log = engine_.log();
  const std::string rule(41, '-');
  log.print(rule);
  log.print("-- TIMER LIST " + std::string(27, '-'));
  log.print(rule);
  for (const auto& t : engine_.timers().list()) {
    log.print(std::to_string(t.key) + "\ttimer");
    log.print("\tdelay\t" + to_text(t.delay_ms));
    log.print("\titerations\t" + std::to_string(t.iterations));
    log.print("\tcount\t" + std::to_string(t.count));
    log.print("\tremaining\t" + to_text(t.remaining_ms));
    log.print(std::string("\tpaused\t") + (t.paused ? "true" : "false"));
    log.print(std::string("\towned\t") + (t.owned ? "true" : "false"));
    log.print(rule);
  }
  log.print(rule);
}

// Takes the flat x and y list that create_polygon saves.
std::shared_ptr<engine::Line> DevTools::draw_outline(const std::vector<double>& flat) {
  return engine_.stage().newLine(nullptr, dev::outline2polygon(flat));
}

std::shared_ptr<engine::DisplayObject> DevTools::simulateAds(engine::TouchListener listener, bool black) {
  // Done before the settings are tested, so a call with either setting off still clears an earlier
  // banner and returns null.
  removeSimulateAds();
  if (!is_true(settings_, "simulateAds") || !is_true(settings_, "showAds")) return nullptr;
  auto& stage = engine_.stage();
  const auto area = visible();
  const double centre_x = engine_.screen().contentWidth() / 2;
  if (black) {
    auto bar = stage.newRect(nullptr, centre_x, area.yMin, area.width(), 50);
    bar->setFillColor(0, 0, 0);
    ad_ = bar;
  } else {
    auto banner = stage.newImageRect(nullptr, "zelmor_banner-vertical.png", 360, 50);
    banner->x = centre_x;
    banner->y = area.yMin;
    ad_ = banner;
  }
  // Anchored at the middle of its top edge, the banner hangs down from the visible top. Its height
  // of 50 matches the room calcY leaves by default.
  ad_->anchorX = 0.5;
  ad_->anchorY = 0;
  ad_->name = "simulated_ad";
  if (listener) ad_->addTouchListener(std::move(listener));
  return ad_;
}

void DevTools::removeSimulateAds() {
  if (ad_) ad_->removeSelf();
  ad_.reset();
}

// Returns false when either key is empty or the plugin is not found. Until a call has succeeded,
// log() has no plugin to send to and returns false as well.
bool DevTools::init_gameanalytics(const std::string& scene_library) {
  const std::string game_key = text_or(settings_, "gameanalytics_game_key", "");
  const std::string secret_key = text_or(settings_, "gameanalytics_secret_key", "");
  if (game_key.empty() || secret_key.empty()) return false;
  gameanalytics_ = engine_.plugins().find(engine::plugin_names::kGameAnalytics);
  if (!gameanalytics_) return false;
  nlohmann::json options = {
      {"debug", is_true(settings_, "debug")},
      {"runInSimulator", true},
      // Scene events for the scene library named, the older one for any other choice.
      {"automaticSceneEvents", scene_library == "composer" ? "composer" : "storyboard"},
      {"sendSystemInfo", true},
      {"sendErrors", true},
      {"gameKey", game_key},
      {"secretKey", secret_key},
      {"build", text_or(settings_, "app_version", "")},
  };
  // The vendor identifier is requested for the "itunes" target alone, and there only when its own
  // setting is on.
  if (text_or(settings_, "targetPlatform", "") == "itunes" &&
      is_true(settings_, "ios_use_vendor_identifier_for_gameanalytics"))
    options["useIdentifierForVendor"] = true;
  gameanalytics_->call("init", nlohmann::json::array({options}));
  return true;
}

bool DevTools::log(const nlohmann::json& event, const std::string& kind) {
  // An event must be an object with an "event_id"; anything else is turned down before the plugin
  // is called.
  if (!gameanalytics_ || !event.is_object() || !event.contains("event_id")) return false;
  gameanalytics_->call("newEvent", nlohmann::json::array({kind, event}));
  return true;
}

void DevTools::set_thumb_mask(engine::DisplayObject& object, const std::string& base_name,
                              ThumbMaskOptions options) {
  const double scale = options.scale.value_or(1);
  // Each axis takes its own scale if given, else the common one, else 1.
  double sx = options.scale_x.value_or(scale), sy = options.scale_y.value_or(scale);
  // The larger mask image is shown at half scale, so a requested scale of 0.8 becomes 0.4 and the
  // mask covers the intended area.
  const bool hd = engine_.screen().imageSuffix() == "-hd";
  if (hd) {
    sx *= 0.5;
    sy *= 0.5;
  }
  object.data()["original_scale"] = hd ? 0.5 : 1;
  object.mask = engine_.stage().newMask(base_name + (hd ? "-hd.png" : ".png"));
  object.maskScaleX = sx;
  object.maskScaleY = sy;
  object.maskX = options.offset_x;
  object.maskY = options.offset_y;
}

// Returns the meter that is there, the panel's included, or makes one on the system layer. The
// reference ends with destroy_fps, or when displayMemUsage opens or closes the panel.
PerformanceOutput& DevTools::fps() {
  if (!fps_) fps_ = std::make_unique<PerformanceOutput>(engine_, engine_.stage().systemLayer());
  return *fps_;
}

void DevTools::destroy_fps() { fps_.reset(); }

}  // namespace shell
