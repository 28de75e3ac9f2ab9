#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Display.h"
#include "engine/Events.h"
#include "engine/plugins/Plugins.h"
#include "game/TrunelLib/RecoUtils.h"
#include "game/shell/lib_overlay.h"

namespace engine {
class Engine;
class Screen;
}  // namespace engine

namespace shell {

// The developer tools of utils: small number and list functions, layout aids, memory and frame-rate
// monitors and screenshots. Nothing in the game calls them; developers do, by hand.
namespace dev {

// y plus the vertical screen origin, plus `ads_offset` (50 when absent) while `showAds` is on.
double calcY(double y, double origin_y, const nlohmann::json& settings);
double calcYBottom(double y, double origin_y);
inline bool testNetworkConnection() { return true; }
// "H:MM:SS": 3725 gives "1:02:05".
std::string formatTime(std::int64_t seconds);
// The local time's offset from UTC at the given moment, in seconds.
std::int64_t get_timezone(std::int64_t epoch_seconds);
std::vector<double> polygon2outline(const std::vector<engine::Point>& points);
// One point a pair; an odd last number is ignored.
std::vector<engine::Point> outline2polygon(const std::vector<double>& flat);
// Standard Base64, worked in slices of 384 bytes (384 characters when decoding); nothing for bad text.
std::string base64_encode(std::string_view text);
std::optional<std::string> base64_decode(std::string_view text);
// Whether an element of the list equals the value; false when either is absent (null).
bool in_array(const nlohmann::json& value, const nlohmann::json& list);
inline int get_direction(double n) { return n < 0 ? -1 : 1; }
int random_sign(std::mt19937& random);
// A random whole number from min to max other than `excluded`; nothing when the range holds no such
// number (empty, or only the excluded value).
std::optional<int> different_random(std::mt19937& random, int min, int max, std::optional<int> excluded);
// From 1 to max (other than excluded).
inline std::optional<int> different_random(std::mt19937& random, int max, std::optional<int> excluded = {}) {
  return different_random(random, 1, max, excluded);
}
// The list shuffled in place, every order equally likely; returns it.
template <class T>
std::vector<T>& shuffle_array(std::mt19937& random, std::vector<T>& list) {
  TrunelLib::RecoUtils::shuffle(list, random);
  return list;
}
double get_left_safe_offset(const engine::Screen& screen);
double get_right_safe_offset(const engine::Screen& screen);
inline double get_safe_origin(double origin_x, double safe_offset) { return origin_x + safe_offset; }

// Shortens a text from its end until it is no wider than `width`, keeping its left edge, centre or right
// edge (align "left", "center", "right") where it was; at most 101 characters go. When anything went, the
// suffix is appended.
void trim_new_text(engine::Text& text, double width, const std::string& suffix = "",
                   const std::string& align = "left");

// The memory line: "| MEM: <script> - high: <peak> | TEX: <texture> - high: <peak> |", the script figures
// to 8 decimals and the texture figures to 6, led by the prefix.
std::string memory_line(double script, double script_peak, double texture, double texture_peak,
                        const std::string& prefix = "");
// The process's resident memory in kilobytes (/proc/self/statm); 0 where it can't be read.
double resident_kilobytes();

}  // namespace dev

class DevTools;

// The frame-rate meter: "FPS: <rate> (min: <lowest of the last 30>)" in a small yellow text.
class PerformanceOutput {
 public:
  PerformanceOutput(engine::Engine& engine, engine::Group& parent);
  ~PerformanceOutput();
  PerformanceOutput(const PerformanceOutput&) = delete;
  PerformanceOutput& operator=(const PerformanceOutput&) = delete;

  const std::shared_ptr<engine::Group>& group() const { return group_; }
  const std::shared_ptr<engine::Text>& framerate() const { return framerate_; }
  // One frame of dt_ms: its rate, rounded down, joins the ring of the last 30.
  void frame(double dt_ms);

 private:
  engine::Engine& engine_;
  std::shared_ptr<engine::Group> group_;
  std::shared_ptr<engine::Text> framerate_;
  engine::ListenerId listener_ = 0;
  std::vector<int> ring_;
  std::size_t next_ = 0;
};

class Utils;

struct PolygonOptions {
  engine::Color color{1, 0, 0, 1};
  std::shared_ptr<engine::Group> group;  // the points in its coordinates, the line inside it
  bool terminal = false;                 // dump the points after each one
  std::string filename;                  // save the flat list as filename + ".json" after each one
};

struct ThumbMaskOptions {
  std::optional<double> scale, scale_x, scale_y;
  double offset_x = 0, offset_y = 0;
};

class DevTools {
 public:
  // capture: saves the screen as drawn (object null) or one object by itself as an image file (PNG, or
  // JPEG for ".jpg"), through the run's renderer; none where there is no renderer.
  using Capture = std::function<bool(const engine::DisplayObject* object, const std::filesystem::path&)>;
  DevTools(engine::Engine& engine, const nlohmann::json& settings, const ScreenOrigin& origin, Utils& utils);
  ~DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  void set_capture(Capture capture) { capture_ = std::move(capture); }
  // Texture memory in bytes, from the renderer; 0 without one.
  void set_texture_bytes(std::function<double()> bytes) { texture_bytes_ = std::move(bytes); }

  // The visible area: the content area widened by the screen origins.
  engine::Bounds visible() const;

  // Lines every step across the visible area, labelled; returns their group.
  std::shared_ptr<engine::Group> grid(double step_x = 20, double step_y = 20);
  // A 480 x 320 blue outline on the content area.
  std::shared_ptr<engine::Rect> safe_frame();
  // Measures, updates the peaks, prints and returns the memory line.
  std::string memUsage(const std::string& prefix = "");
  void monitorMem(bool stop = false);
  void displayMemUsage(bool stop = false);
  bool mem_running() const { return mem_running_; }
  void show_loading(bool show);
  // A strip across the top of the visible area; each touch saves a numbered ".jpg" into the documents:
  // mode 1 the screen, 2 the current scene's view, 3 the whole stage.
  std::shared_ptr<engine::Rect> screenshotButton(int mode = 1);
  // The platform's activity indicator on or off.
  void loading_screen(bool on);
  // Debug builds only (false otherwise): the object follows the finger that holds it, with its
  // coordinates (plus the offsets) shown and logged.
  bool show_coords(const std::shared_ptr<engine::DisplayObject>& object, double x_offset = 0,
                   double y_offset = 0);
  // Takes every touch of the program from now on: where each ends is a point, joined to the last by a
  // line.
  void create_polygon(PolygonOptions options = {});
  const std::vector<engine::Point>& polygon_points() const { return polygon_.points; }
  // Saves each animation of a skeleton resource into the documents as prefix + name + ".json", their
  // names as "_" + prefix + "animation_list.json" and their events as "_" + prefix +
  // "animation_events.json"; with an output name, also the skeleton without its animations.
  void skeleton_export_animations(const std::string& skeleton, const std::string& output = "",
                                  const std::string& prefix = "anim_");
  void print_timers();
  // Every running timer with its fields, between rules of hyphens.
  void list_timers();
  // The third analytics back end: started only when its game and secret keys are set; `log` sends one
  // event (kind "design" by default) while it runs.
  bool init_gameanalytics(const std::string& scene_library);
  bool log(const nlohmann::json& event, const std::string& kind = "design");
  // Masks the object with the image base_name + ".png" (+ "-hd.png" on dense screens, at half its
  // scale); the object's data "original_scale" tells which.
  void set_thumb_mask(engine::DisplayObject& object, const std::string& base_name,
                      ThumbMaskOptions options = {});
  // A line through the points x1, y1, x2, y2, ...
  std::shared_ptr<engine::Line> draw_outline(const std::vector<double>& flat);
  // The placeholder banner, only while the settings keys `simulateAds` and `showAds` are both on.
  std::shared_ptr<engine::DisplayObject> simulateAds(engine::TouchListener listener = {}, bool black = false);
  void removeSimulateAds();
  const std::shared_ptr<engine::DisplayObject>& ad() const { return ad_; }

  // The frame-rate meter: the running one, or a new one.
  PerformanceOutput& fps();
  void destroy_fps();

 private:
  void measure();
  std::string debug_prefix() const;

  engine::Engine& engine_;
  const nlohmann::json& settings_;
  const ScreenOrigin& origin_;
  Utils& utils_;
  Capture capture_;
  std::function<double()> texture_bytes_;
  double script_mem_ = 0, texture_mem_ = 0, script_peak_ = 0, texture_peak_ = 0;
  engine::ListenerId monitor_ = 0;
  bool mem_running_ = false;
  struct MemPanel {
    std::shared_ptr<engine::Group> group;
    std::vector<std::shared_ptr<engine::Text>> values;  // MEM, MEM high, TEX, TEX high
    engine::ListenerId listener = 0;
  };
  std::optional<MemPanel> panel_;
  std::shared_ptr<engine::Text> loading_img_;
  int screenshot_counter_ = 1;
  std::unique_ptr<PerformanceOutput> fps_;
  std::shared_ptr<engine::DisplayObject> ad_;
  std::shared_ptr<engine::Text> coord_name_, coord_x_, coord_y_;
  struct Polygon {
    PolygonOptions options;
    std::vector<engine::Point> points;
    std::shared_ptr<engine::Line> line;
    engine::ListenerId listener = 0;
  };
  Polygon polygon_;
  std::shared_ptr<engine::NativePlugin> gameanalytics_;
};

}  // namespace shell
