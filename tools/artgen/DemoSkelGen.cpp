// demoskel OUT_DIR: writes the skeletal runtime's demo "sprout" into OUT_DIR (the pack's "data/"): the
// atlas page "sprout.png" and its "-hd" twin, the atlas "sprout.atlas" and the skeleton "sprout.json" with
// the animations "walk", "jump" and "run". The atlas holds a trimmed and a rotated region, as packers make
// them. The skeleton is authored y up, as skeletons loaded with an atlas are (engine/skeleton/FORMAT.md).
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

using artgen::Rgba;
using nlohmann::json;

namespace {

// Page size in base units. The "-hd" page is drawn at twice this, 512 by 256, while the atlas text
// gives the base size.
constexpr int kPageW = 256, kPageH = 128;

// One record drives both the pixels in write_page and the region in atlas_text, which keeps the
// two in step. The size w by h is the one before turning, also for a rotated part.
struct Part {
  const char* name;
  int origW, origH;     // the drawing
  int left, top, w, h;  // the packed pixels in it (trimmed when smaller)
  int x, y;             // where they go in the page
  bool rotated;
  std::function<void(cairo_t*)> draw;  // in the drawing's units
};

const Rgba kGreen = artgen::parseColor("#7cc95a"), kLeaf = artgen::parseColor("#4fa83d"),
           kStem = artgen::parseColor("#a0703c"), kCheek = artgen::parseColor("#f59a9a");

void body(cairo_t* cr) {
  // With half the outline, the shape spans 2.5 to 77.5 across and 4.5 to 91.5 down, just inside
  // the 80 by 92 drawing. A larger radius or line would be cut off.
  artgen::pathEllipse(cr, 40, 48, 36, 42);
  artgen::fillOutline(cr, kGreen, 3);
  artgen::shine(cr, 28, 30, 10, 7);
  for (double x : {28.0, 52.0}) {
    artgen::pathEllipse(cr, x, 44, 4.5, 6);
    artgen::fillOnly(cr, artgen::parseColor("#2d3a2a"));
    artgen::pathEllipse(cr, x - 1.5, 42, 1.5, 1.8);
    artgen::fillOnly(cr, artgen::parseColor("#ffffff"));
  }
  for (double x : {20.0, 60.0}) {
    artgen::pathEllipse(cr, x, 56, 6, 4);
    artgen::fillOnly(cr, kCheek.withAlpha(0.7));
  }
  cairo_new_path(cr);
  // Runs from 27 to 153 degrees. Drawings have y pointing down, so this is the lower part of the
  // circle: a smile.
  cairo_arc(cr, 40, 56, 8, 0.15 * std::numbers::pi, 0.85 * std::numbers::pi);
  artgen::setColor(cr, artgen::parseColor("#2d3a2a"));
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void leaves(cairo_t* cr) {
  // Both leaves grow from (32, 40), at 135 and 45 degrees to the upper left and upper right. Their
  // ink has to stay inside the part's trimmed rectangle, because write_page clips the rest.
  artgen::pathLeaf(cr, 32, 40, 30, 9, -0.75 * std::numbers::pi);
  artgen::fillOutline(cr, kLeaf, 2.5);
  artgen::pathLeaf(cr, 32, 40, 30, 9, -0.25 * std::numbers::pi);
  artgen::fillOutline(cr, kLeaf.lighter(0.15), 2.5);
}

void leg(cairo_t* cr) {
  artgen::pathRoundRect(cr, 7, 0, 8, 42, 4);
  artgen::fillOutline(cr, kStem, 2);
  artgen::pathEllipse(cr, 11, 45, 10, 5.5);
  artgen::fillOutline(cr, kStem.darker(0.8), 2);
}

void arm(cairo_t* cr) {
  // Angle 0 points the arm to the right; the left arm reuses it, turned by 180 degrees in the
  // skin.
  artgen::pathLeaf(cr, 2, 9, 36, 7, 0);
  artgen::fillOutline(cr, kLeaf, 2);
}

const std::vector<Part>& parts() {
  // The page rectangles must not overlap. Here they keep at least 4 units between them: the body
  // ends at x 82 and the leaves start at 86. The leg is stored turned, so it takes 52 by 22 on the
  // page, from (86, 46) to (138, 68).
  static const std::vector<Part> all = {
      {"body", 80, 92, 0, 0, 80, 92, 2, 2, false, body},
      {"leaves", 64, 44, 2, 2, 60, 40, 86, 2, false, leaves},  // trimmed
      {"leg", 22, 52, 0, 0, 22, 52, 86, 46, true, leg},        // stored turned
      {"arm", 40, 18, 0, 0, 40, 18, 150, 2, false, arm},
  };
  return all;
}

bool write_page(const std::filesystem::path& file, double scale) {
  const int pw = static_cast<int>(kPageW * scale), ph = static_cast<int>(kPageH * scale);
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(page);
  for (const Part& p : parts()) {
    cairo_surface_t* drawing = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(p.origW * scale), static_cast<int>(p.origH * scale));
    cairo_t* dc = cairo_create(drawing);
    // Part coordinates stay in base units; the scale makes the surface finer, so the "-hd" page is
    // drawn afresh instead of being enlarged.
    cairo_scale(dc, scale, scale);
    p.draw(dc);
    cairo_destroy(dc);
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    // Size of the region as it lies on the page: turning swaps the leg's 22 by 52 to 52 by 22.
    const int w = p.rotated ? p.h : p.w, h = p.rotated ? p.w : p.h;
    cairo_rectangle(cr, p.x, p.y, w, h);
    // Limits painting to the part's own rectangle. For a trimmed part this drops the border of the
    // drawing that is not packed.
    cairo_clip(cr);
    if (p.rotated) {
      // Turned 90 degrees clockwise: the drawing's left edge runs along the page rectangle's top.
      cairo_translate(cr, p.x + p.h, p.y);
      // A drawing point (u, v) lands at (p.x + p.h - v, p.y + u), so the leg's top left corner
      // goes to (138, 46) and its bottom right to (86, 68). This branch doesn't use left and top,
      // so a rotated part has to be untrimmed.
      cairo_rotate(cr, std::numbers::pi / 2);
    } else {
      // Shifts the whole drawing so that its packed corner meets the page position: the leaves go
      // to (84, 0), and their pixel area from (2, 2) starts at (86, 2).
      cairo_translate(cr, p.x - p.left, p.y - p.top);
    }
    // The drawing already has its pixels at the page's scale. Undoing the scale here maps them one
    // to one; otherwise the "-hd" parts would come out twice too large.
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_surface(cr, drawing, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(drawing);
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(page, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(page);
  return ok;
}

std::string atlas_text() {
  std::string t = "sprout.png\nsize: " + std::to_string(kPageW) + ", " + std::to_string(kPageH) +
                  "\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
  auto pair = [](int a, int b) { return std::to_string(a) + ", " + std::to_string(b); };
  // Positions and sizes are in base units and before turning, with the rotate flag telling the
  // reader to swap them. The vertical offset counts from the bottom of the drawing, not the top:
  // for the leaves 44 - 2 - 40 = 2.
  for (const Part& p : parts()) {
    t += std::string(p.name) + "\n  rotate: " + (p.rotated ? "true" : "false") + "\n  xy: " + pair(p.x, p.y) +
         "\n  size: " + pair(p.w, p.h) + "\n  orig: " + pair(p.origW, p.origH) +
         "\n  offset: " + pair(p.left, p.origH - p.top - p.h) + "\n";
  }
  return t;
}

json keys(std::initializer_list<std::pair<double, double>> list, const char* value) {
  json a = json::array();
  // The pair {0, 22} with "angle" becomes an object with time 0 and angle 22.
  for (const auto& [time, v] : list) a.push_back({{"time", time}, {value, v}});
  return a;
}

json lift(std::initializer_list<std::pair<double, double>> list) {
  json a = json::array();
  // Translation keys that move only vertically; x is written as 0 throughout.
  for (const auto& [time, y] : list) a.push_back({{"time", time}, {"x", 0}, {"y", y}});
  return a;
}

// Legs swinging by amp degrees, the body bobbing and leaning, over one stride of d seconds.
json stride(double d, double amp, double bob, double lean) {
  json b;
  // The first and last keys are equal, so the cycle repeats without a jump: a walk of 1 second
  // swings 22, -22, 22. Each arm moves with the leg of the opposite side, as in a natural gait.
  b["leg_l"]["rotate"] = keys({{0, amp}, {d / 2, -amp}, {d, amp}}, "angle");
  b["leg_r"]["rotate"] = keys({{0, -amp}, {d / 2, amp}, {d, -amp}}, "angle");
  b["arm_l"]["rotate"] = keys({{0, -amp}, {d / 2, amp}, {d, -amp}}, "angle");
  b["arm_r"]["rotate"] = keys({{0, amp}, {d / 2, -amp}, {d, amp}}, "angle");
  // Two bobs to a stride, one for each step. They peak at a quarter and three quarters, halfway
  // between the extremes of the leg swing.
  b["hip"]["translate"] = lift({{0, 0}, {d / 4, bob}, {d / 2, 0}, {3 * d / 4, bob}, {d, 0}});
  // Equal keys at both ends hold a constant lean for the whole stride.
  b["body"]["rotate"] = keys({{0, lean}, {d, lean}}, "angle");
  return b;
}

json skeleton() {
  json bones = json::array();
  auto bone = [&](const char* name, const char* parent, double x, double y) {
    json b = {{"name", name}, {"x", x},      {"y", y},     {"rotation", 0},
              {"scaleX", 1},  {"scaleY", 1}, {"length", 0}};
    if (parent) b["parent"] = parent;
    bones.push_back(b);
  };
  // A parent comes before its children, and positions are relative to the parent. At rest the
  // leaves sit at 46 + 0 + 84 = 130 above the root. Moving the hip carries the legs as well as the
  // body, while leaning the body leaves the legs alone.
  bone("root", nullptr, 0, 0);
  bone("hip", "root", 0, 46);
  bone("body", "hip", 0, 0);
  bone("leaves", "body", 0, 84);
  bone("leg_l", "hip", -14, 6);
  bone("leg_r", "hip", 14, 6);
  bone("arm_l", "body", -32, 40);
  bone("arm_r", "body", 32, 40);
  json slots = json::array();
  // Left and right limbs have their own slots and bones but share one "leg" and one "arm" region
  // of the atlas.
  for (const auto& [slot, b, a] :
       std::vector<std::tuple<const char*, const char*, const char*>>{{"leg_l", "leg_l", "leg"},
                                                                      {"leg_r", "leg_r", "leg"},
                                                                      {"arm_l", "arm_l", "arm"},
                                                                      {"body", "body", "body"},
                                                                      {"leaves", "leaves", "leaves"},
                                                                      {"arm_r", "arm_r", "arm"}})
    slots.push_back({{"name", slot}, {"bone", b}, {"attachment", a}});
  // Width and height are those of the untrimmed drawing, so the leaves give 64 by 44 although 60
  // by 40 are packed. The path must match a region name in the atlas.
  auto att = [](const char* path, double x, double y, double w, double h, double rotation = 0) {
    return json{{"path", path}, {"x", x}, {"y", y}, {"rotation", rotation}, {"width", w}, {"height", h}};
  };
  json skin;
  skin["leg_l"]["leg"] = att("leg", 0, -24, 22, 52);
  skin["leg_r"]["leg"] = att("leg", 0, -24, 22, 52);
  skin["body"]["body"] = att("body", 0, 40, 80, 92);
  skin["leaves"]["leaves"] = att("leaves", 0, 14, 64, 44);
  skin["arm_l"]["arm"] = att("arm", -18, 0, 40, 18, 180);
  skin["arm_r"]["arm"] = att("arm", 18, 0, 40, 18);

  json animations;
  animations["walk"] = {{"duration", 1.0}, {"bones", stride(1.0, 22, 5, -4)}};
  // The footsteps fall at 0 and 0.5, the two extremes of the leg swing in a stride of 1 second;
  // changing the duration means moving the second one as well.
  animations["walk"]["events"] = {{{"time", 0}, {"name", "footstep"}, {"string", "left"}},
                                  {{"time", 0.5}, {"name", "footstep"}, {"int", 2}, {"string", "right"}}};
  animations["run"] = {{"duration", 0.6}, {"bones", stride(0.6, 40, 9, -12)}};
  json jump;
  // Moves the root, and so all the bones: a crouch of 8 at 0.2, the top at 70, back on the ground
  // at 1.0, then still until 1.2. The "takeoff" and "landing" events below use the same 0.2 and
  // 1.0 and have to move with these keys.
  jump["root"]["translate"] = lift({{0, 0}, {0.2, -8}, {0.6, 70}, {1.0, 0}, {1.2, 0}});
  jump["arm_l"]["rotate"] = keys({{0, 0}, {0.2, 20}, {0.6, -70}, {1.0, 0}, {1.2, 0}}, "angle");
  jump["arm_r"]["rotate"] = keys({{0, 0}, {0.2, -20}, {0.6, 70}, {1.0, 0}, {1.2, 0}}, "angle");
  jump["leg_l"]["rotate"] = keys({{0, 0}, {0.6, -25}, {1.0, 0}}, "angle");
  jump["leg_r"]["rotate"] = keys({{0, 0}, {0.6, 25}, {1.0, 0}}, "angle");
  animations["jump"] = {{"duration", 1.2}, {"bones", jump}};
  animations["jump"]["events"] = {{{"time", 0.2}, {"name", "takeoff"}},
                                  {{"time", 1.0}, {"name", "landing"}, {"float", 0.75}}};
  return {{"skeleton", {{"name", "sprout"}, {"width", 90}, {"height", 150}}},
          {"bones", bones},
          {"slots", slots},
          {"skins", {{"default", skin}}},
          {"events",
           {{"footstep", {{"int", 1}, {"float", 0.5}, {"string", ""}}},
            {"takeoff", {{"int", 0}, {"float", 1}}},
            {"landing", {{"int", 3}, {"float", 0.25}, {"string", "soft"}}}}},
          {"animations", animations}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: demoskel OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  // Both pages must be written before the atlas and skeleton are, so a failure here returns 1
  // without writing text that refers to a missing page.
  if (!write_page(out / "sprout.png", 1) || !write_page(out / "sprout-hd.png", 2)) {
    std::cerr << "demoskel: can't write the atlas page\n";
    return 1;
  }
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before the next one is started.
  std::ofstream(out / "sprout.atlas") << atlas_text();
  std::ofstream(out / "sprout.json") << skeleton().dump(1);
  return 0;
}
