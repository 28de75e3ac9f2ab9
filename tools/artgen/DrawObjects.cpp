// Tools and things: watering can, shovel, scissors, bags, spray, pump, mower, valve, lamp, fan, pots,
// pipes, water jets, shed furniture, webs, bouquet decorations, puffs.
#include <algorithm>
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

const Rgba kMetal{0.62, 0.67, 0.74, 1};
const Rgba kWood{0.72, 0.48, 0.25, 1};
const Rgba kWater{0.45, 0.78, 1, 0.9};

double lineOf(double w, double h) { return std::max(1.0, std::min(w, h) * 0.04); }

void wateringCan(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#3aa0e8");
  double lw = lineOf(w, h);
  // Spout to the lower left, handle over the top, as the can is held by its handle.
  pathPolygon(cr, {w * 0.35, h * 0.62, w * 0.06, h * 0.3, w * 0.12, h * 0.24, w * 0.4, h * 0.5});
  fillOutline(cr, c.darker(0.85), lw);
  pathRoundRect(cr, w * 0.02, h * 0.16, w * 0.14, h * 0.14, w * 0.03);
  fillOutline(cr, c.darker(0.85), lw);
  cairo_new_path(cr);
  cairo_arc(cr, w * 0.62, h * 0.4, w * 0.25, M_PI * 1.05, M_PI * 1.95);
  setColor(cr, c.darker(0.7));
  cairo_set_line_width(cr, h * 0.08);
  cairo_stroke(cr);
  pathRoundRect(cr, w * 0.35, h * 0.38, w * 0.55, h * 0.55, w * 0.1);
  fillOutline(cr, c, lw);
  pathRoundRect(cr, w * 0.4, h * 0.45, w * 0.12, h * 0.35, w * 0.05);
  fillOnly(cr, {1, 1, 1, 0.35});
}

// A shovel turned by "tilt" degrees (0: the grip up, the blade down; positive turns the blade to the
// left), as large as its box holds once turned, so neither the grip nor the blade's tip is cut. "blade"
// widens the blade, for a shovel whose load covers most of it.
void shovel(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h);
  const double tilt = p.num("tilt", -35) * M_PI / 180, k = p.num("blade", 1);
  // The outline's outermost points, in shovel lengths: the grip's corners, the blade's corners and tip.
  const double outline[][2] = {{-0.18, -0.98},    {0.18, -0.98},    {-0.18, -0.86},    {0.18, -0.86},
                               {-0.25 * k, 0.15}, {0.25 * k, 0.15}, {-0.26 * k, 0.45}, {0.26 * k, 0.45},
                               {-0.18 * k, 0.75}, {0.18 * k, 0.75}, {0, 0.95}};
  double left = 0, right = 0, top = 0, bottom = 0;
  for (const auto& [x, y] : outline) {
    const double tx = x * std::cos(tilt) - y * std::sin(tilt), ty = x * std::sin(tilt) + y * std::cos(tilt);
    left = std::min(left, tx), right = std::max(right, tx);
    top = std::min(top, ty), bottom = std::max(bottom, ty);
  }
  const double L = std::min((w - 2 * lw) / (right - left), (h - 2 * lw) / (bottom - top));
  cairo_save(cr);
  cairo_translate(cr, w / 2 - (left + right) / 2 * L, h / 2 - (top + bottom) / 2 * L);
  cairo_rotate(cr, tilt);
  pathRoundRect(cr, -L * 0.05, -L * 0.95, L * 0.1, L * 1.1, L * 0.04);
  fillOutline(cr, kWood, lw);
  pathRoundRect(cr, -L * 0.18, -L * 0.98, L * 0.36, L * 0.12, L * 0.05);
  fillOutline(cr, kWood.darker(0.8), lw);
  const double b = L * k;
  cairo_move_to(cr, -b * 0.25, L * 0.15);
  cairo_line_to(cr, b * 0.25, L * 0.15);
  cairo_curve_to(cr, b * 0.27, L * 0.55, b * 0.15, L * 0.8, 0, L * 0.95);
  cairo_curve_to(cr, -b * 0.15, L * 0.8, -b * 0.27, L * 0.55, -b * 0.25, L * 0.15);
  cairo_close_path(cr);
  fillOutline(cr, p.color("color", "#9aa6b4"), lw);
  cairo_restore(cr);
}

// One blade of the scissors: a handle ring and a blade; "part" 1 is the upper, 2 the lower blade.
void scissorsBlade(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h);
  bool upper = p.integer("part", 1) == 1;
  Rgba handle = p.color("color", upper ? "#ff5a5a" : "#ff8a3d");
  pathPolygon(cr, {w * 0.05, h * 0.45, w * 0.6, h * 0.3, w * 0.62, h * 0.6, w * 0.05, h * 0.55});
  fillOutline(cr, kMetal, lw);
  pathEllipse(cr, w * 0.78, h * 0.5, w * 0.18, h * 0.35);
  fillOutline(cr, handle, lw);
  pathEllipse(cr, w * 0.78, h * 0.5, w * 0.09, h * 0.17);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// A paper seed bag with the seeds' picture; "kind" picks the picture and "color" the paper.
void seedBag(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#f2d38a");
  double lw = lineOf(w, h);
  pathPolygon(cr, {w * 0.1, h * 0.12, w * 0.9, h * 0.12, w * 0.86, h * 0.97, w * 0.14, h * 0.97});
  fillOutline(cr, c, lw);
  for (int i = 0; i < 6; ++i)
    pathPolygon(cr, {w * (0.1 + i * 0.133), h * 0.12, w * (0.167 + i * 0.133), h * 0.03,
                     w * (0.233 + i * 0.133), h * 0.12});
  fillOutline(cr, c.darker(0.9), lw * 0.7);
  pathRoundRect(cr, w * 0.2, h * 0.32, w * 0.6, h * 0.5, w * 0.08);
  fillOnly(cr, {1, 1, 1, 0.9});
  Params picture = p.has("picture") ? Params(nlohmann::json{{"color", p.str("picture")}}) : Params();
  drawProduce(cr, p.str("kind", "daisy"), w / 2, h * 0.57, std::min(w * 0.55, h * 0.45), picture);
}

// A small heap of seeds (also a particle when small).
void seeds(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#c9a05a");
  int n = p.integer("count", 5);
  const double spots[][2] = {{0.5, 0.5},   {0.3, 0.62}, {0.7, 0.62}, {0.4, 0.35},
                             {0.62, 0.38}, {0.5, 0.75}, {0.22, 0.42}};
  for (int i = 0; i < n && i < 7; ++i) {
    cairo_save(cr);
    cairo_translate(cr, w * spots[i][0], h * spots[i][1]);
    cairo_rotate(cr, i * 0.9);
    pathEllipse(cr, 0, 0, std::max(0.8, w * 0.14), std::max(0.6, h * 0.09));
    fillOutline(cr, c, std::max(0.5, w * 0.03));
    cairo_restore(cr);
  }
}

void sack(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#c8a46e");
  double lw = lineOf(w, h);
  cairo_move_to(cr, w * 0.2, h * 0.15);
  cairo_curve_to(cr, w * 0.05, h * 0.5, w * 0.05, h * 0.95, w * 0.5, h * 0.95);
  cairo_curve_to(cr, w * 0.95, h * 0.95, w * 0.95, h * 0.5, w * 0.8, h * 0.15);
  cairo_close_path(cr);
  fillOutline(cr, c, lw);
  pathRoundRect(cr, w * 0.15, h * 0.05, w * 0.7, h * 0.14, h * 0.05);
  fillOutline(cr, c.darker(0.85), lw);
  drawText(cr, p.str("text", ""), w / 2, h * 0.6, w * 0.55, h * 0.25, {0.3, 0.6, 0.2, 1}, {1, 1, 1, 1}, 0);
  if (p.str("text").empty()) {
    pathLeaf(cr, w * 0.4, h * 0.7, w * 0.3, w * 0.1, -0.8);
    fillOnly(cr, {0.3, 0.65, 0.2, 1});
  }
}

// The spray bottle; sheet frames squeeze the trigger on frame 2.
void sprayBottle(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h);
  bool squeezed = p.integer("frame", 1) == 2;
  pathRoundRect(cr, w * 0.2, h * 0.38, w * 0.65, h * 0.6, w * 0.15);
  fillOutline(cr, p.color("color", "#4fc3f7"), lw);
  pathRoundRect(cr, w * 0.32, h * 0.26, w * 0.4, h * 0.14, 2);
  fillOutline(cr, {0.95, 0.95, 0.95, 1}, lw);
  pathPolygon(cr, {w * 0.25, h * 0.08, w * 0.8, h * 0.08, w * 0.8, h * 0.27, w * 0.25, h * 0.22});
  fillOutline(cr, {1, 0.45, 0.35, 1}, lw);
  pathRoundRect(cr, w * 0.02, h * 0.1, w * 0.25, h * 0.07, 2);
  fillOutline(cr, {1, 0.45, 0.35, 1}, lw);
  pathPolygon(cr, {w * 0.35, h * 0.22, w * (squeezed ? 0.3 : 0.2), h * 0.38, w * (squeezed ? 0.36 : 0.26),
                   h * 0.4, w * 0.45, h * 0.24});
  fillOutline(cr, {1, 0.45, 0.35, 1}, lw);
}

// A cloud of spray mist.
void mist(cairo_t* cr, const Params& p, double w, double h) {
  for (int i = 0; i < 9; ++i) {
    double a = i * 2.4;
    pathEllipse(cr, w * (0.5 + 0.3 * std::cos(a) * (i % 3) / 2), h * (0.5 + 0.3 * std::sin(a) * (i % 3) / 2),
                w * 0.12, h * 0.12);
  }
  fillOnly(cr, p.color("color", "#d8f2ffcc"));
}

// The garden pump: part "body" (post with spout), "handle", or the "water" sheet of the pump's splash.
void pump(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h);
  const std::string part = p.str("part", "body");
  Rgba c = p.color("color", "#3c8d5a");
  if (part == "handle") {
    pathRoundRect(cr, lw, h * 0.35, w - 2 * lw, h * 0.3, h * 0.15);
    fillOutline(cr, c.darker(0.8), lw);
    pathEllipse(cr, w * 0.17, h * 0.5, w * 0.1, h * 0.22);
    fillOutline(cr, kMetal, lw);
    return;
  }
  if (part == "water") {
    int frame = p.integer("frame", 1);
    for (int i = 0; i < 3; ++i) {
      double y = h * (0.2 + 0.3 * i) + (frame == 2 ? h * 0.12 : 0);
      pathEllipse(cr, w * (0.4 + 0.1 * (i % 2)), y, w * 0.14, h * 0.14);
    }
    fillOnly(cr, kWater);
    return;
  }
  pathRoundRect(cr, w * 0.3, h * 0.1, w * 0.4, h * 0.9, w * 0.08);
  fillOutline(cr, c, lw);
  pathPolygon(cr, {w * 0.3, h * 0.3, w * 0.05, h * 0.35, w * 0.05, h * 0.45, w * 0.3, h * 0.42});
  fillOutline(cr, c.darker(0.85), lw);
  pathRoundRect(cr, w * 0.22, h * 0.02, w * 0.56, h * 0.1, 2);
  fillOutline(cr, c.darker(0.7), lw);
  pathRoundRect(cr, w * 0.2, h * 0.9, w * 0.6, h * 0.1, 2);
  fillOutline(cr, c.darker(0.7), lw);
}

void mower(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h);
  Rgba c = p.color("color", "#e84a3a");
  // Handle up to the right (the grip), deck and wheels at the lower left.
  cairo_move_to(cr, w * 0.9, h * 0.12);
  cairo_line_to(cr, w * 0.45, h * 0.6);
  setColor(cr, {0.3, 0.3, 0.32, 1});
  cairo_set_line_width(cr, std::max(2.0, w * 0.04));
  cairo_stroke(cr);
  pathRoundRect(cr, w * 0.82, h * 0.05, w * 0.16, h * 0.08, 3);
  fillOutline(cr, {0.2, 0.2, 0.2, 1}, lw);
  pathRoundRect(cr, w * 0.05, h * 0.55, w * 0.55, h * 0.3, h * 0.1);
  fillOutline(cr, c, lw);
  pathRoundRect(cr, w * 0.2, h * 0.47, w * 0.25, h * 0.12, 3);
  fillOutline(cr, c.darker(0.8), lw);
  for (double x : {0.15, 0.5}) {
    pathEllipse(cr, w * x, h * 0.86, h * 0.1, h * 0.1);
    fillOutline(cr, {0.2, 0.2, 0.22, 1}, lw);
  }
}

// The greenhouse valve wheel; sheet frames turn it.
void valve(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h);
  int frame = p.integer("frame", 1);
  pathRoundRect(cr, w * 0.3, h * 0.55, w * 0.4, h * 0.45, 2);
  fillOutline(cr, kMetal.darker(0.85), lw);
  double r = std::min(w * 0.45, h * 0.8);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h * 0.42);
  cairo_scale(cr, 1, 0.45);
  pathEllipse(cr, 0, 0, r, r);
  setColor(cr, p.color("color", "#e84a3a"));
  cairo_set_line_width(cr, r * 0.22);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    double a = i * M_PI / 3 + (frame - 1) * M_PI / 9;
    cairo_move_to(cr, -std::cos(a) * r, -std::sin(a) * r);
    cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
  }
  cairo_set_line_width(cr, r * 0.14);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A greenhouse lamp: part 1 the shade (fixed), 2 the cord, 3 the light cone.
void lamp(cairo_t* cr, const Params& p, double w, double h) {
  int part = p.integer("part", 1);
  double lw = lineOf(w, h);
  if (part == 3) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.5, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.5, 0);
    pathPolygon(cr, {w * 0.35, 0, w * 0.65, 0, w, h, 0, h});
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  } else if (part == 2) {
    cairo_rectangle(cr, w * 0.4, 0, w * 0.2, h);
    fillOnly(cr, {0.3, 0.3, 0.3, 1});
  } else {
    cairo_move_to(cr, w * 0.3, lw);
    cairo_line_to(cr, w * 0.7, lw);
    cairo_line_to(cr, w - lw, h - lw);
    cairo_line_to(cr, lw, h - lw);
    cairo_close_path(cr);
    fillOutline(cr, p.color("color", "#3c8d5a"), lw);
  }
}

// The greenhouse fan: part 1 the blades (turning about 3/7 of the height), 2 the hub, 3 the stand.
void fan(cairo_t* cr, const Params& p, double w, double h) {
  int part = p.integer("part", 1);
  double lw = lineOf(w, h);
  if (part == 1) {
    double cx = w / 2, cy = h * 3 / 7, r = std::min(w, h) * 0.45;
    for (int i = 0; i < 4; ++i) {
      pathLeaf(cr, cx, cy, r, r * 0.3, i * M_PI / 2 + 0.3);
      fillOutline(cr, p.color("color", "#8fd3f4"), lw);
    }
    pathEllipse(cr, cx, cy, r * 0.15, r * 0.15);
    fillOutline(cr, kMetal, lw);
  } else if (part == 2) {
    pathEllipse(cr, w / 2, h / 2, w / 2 - lw, h / 2 - lw);
    setColor(cr, kMetal.darker(0.8));
    cairo_set_line_width(cr, lw * 1.5);
    cairo_stroke(cr);
  } else {
    pathPolygon(cr, {w * 0.4, 0, w * 0.6, 0, w * 0.8, h, w * 0.2, h});
    fillOutline(cr, kMetal.darker(0.8), lw);
  }
}

// A plant's stake: as wide as its image, warm wood with a dark outline and a red cap, so that it shows on
// both sides of the stem in front of it, against the soil and against the pale wall behind the back row.
void stick(cairo_t* cr, const Params& p, double w, double h) {
  const double lw = std::max(1.0, w * 0.2);
  pathPolygon(cr, {lw / 2, w * 0.5, w - lw / 2, w * 0.5, w - lw / 2, h * 0.92, w * 0.5, h - lw / 2, lw / 2,
                   h * 0.92});
  setColor(cr, p.color("color", "#eeb460"));
  cairo_fill_preserve(cr);
  setColor(cr, {0.42, 0.24, 0.1, 1});
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
  for (double y : {0.35, 0.6}) {
    cairo_rectangle(cr, lw / 2, h * y, w - lw, std::max(1.0, h * 0.025));
    fillOnly(cr, {0.42, 0.24, 0.1, 1});
  }
  pathEllipse(cr, w / 2, w * 0.5, w / 2 - lw / 2, w / 2 - lw / 2);
  fillOutline(cr, {0.92, 0.25, 0.2, 1}, lw);
}

void pot(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#e07a45");
  double lw = lineOf(w, h);
  pathPolygon(cr, {w * 0.12, h * 0.25, w * 0.88, h * 0.25, w * 0.75, h - lw, w * 0.25, h - lw});
  fillOutline(cr, c, lw);
  pathRoundRect(cr, lw, lw, w - 2 * lw, h * 0.27, h * 0.06);
  fillOutline(cr, c.lighter(0.15), lw);
  if (p.has("band")) {
    cairo_rectangle(cr, w * 0.17, h * 0.5, w * 0.66, h * 0.12);
    fillOnly(cr, p.color("band", "#ffffff"));
  }
}

// Where the valve goes: its wheel and stub traced in bright yellow with a dark edge, the valve's size
// (the inner two thirds of the box), over a soft glow filling the box, so that the place shows over the
// pipe of its cell, whether that pipe is still to come or already set.
void valvePlace(cairo_t* cr, double w, double h) {
  cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::min(w, h) / 2);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.6, 0.95);
  cairo_pattern_add_color_stop_rgba(glow, 0.6, 1, 0.9, 0.3, 0.75);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.2, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  const double s = std::min(w, h) * 0.68, x = (w - s) / 2, y = (h - s) / 2;
  const double line = std::max(1.5, s * 0.09);
  auto trace = [&] {
    pathRoundRect(cr, x + s * 0.36, y + s * 0.56, s * 0.28, s * 0.32, 2);
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x + s / 2, y + s * 0.42);
    cairo_scale(cr, 1, 0.5);
    cairo_arc(cr, 0, 0, s * 0.34, 0, 2 * M_PI);
    cairo_restore(cr);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  trace();
  setColor(cr, {0.75, 0.35, 0.05, 1});
  cairo_set_line_width(cr, line * 1.8);
  cairo_stroke(cr);
  trace();
  setColor(cr, {1, 0.9, 0.15, 1});
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
}

// A pipe piece on a 56 x 56 cell: kind "elbow" (right, down), "cross", "straight" (left, right),
// "tee" (left, right, down), "valve" (a wheel on a short stub); "broken" leaves a gap for the repair.
void pipe(cairo_t* cr, const Params& p, double w, double h) {
  const std::string kind = p.str("kind", "straight");
  Rgba c = p.color("color", "#5aa6e0");
  double t = std::min(w, h) * 0.32;
  double lw = lineOf(w, h);
  if (kind == "valve") {
    Params q(nlohmann::json{{"color", "#e84a3a"}});
    cairo_save(cr);
    valve(cr, q, w, h);
    cairo_restore(cr);
    return;
  }
  if (kind == "valve_place") return valvePlace(cr, w, h);
  auto arm = [&](double dx, double dy) {
    double x0 = w / 2 - t / 2, y0 = h / 2 - t / 2;
    if (dx > 0) cairo_rectangle(cr, w / 2, y0, w / 2, t);
    if (dx < 0) cairo_rectangle(cr, 0, y0, w / 2, t);
    if (dy > 0) cairo_rectangle(cr, x0, h / 2, t, h / 2);
    if (dy < 0) cairo_rectangle(cr, x0, 0, t, h / 2);
  };
  if (kind == "elbow") {
    arm(1, 0), arm(0, 1);
  } else if (kind == "cross") {
    arm(1, 0), arm(-1, 0), arm(0, 1), arm(0, -1);
  } else if (kind == "tee") {
    arm(1, 0), arm(-1, 0), arm(0, 1);
  } else if (kind == "irrigation") {
    cairo_rectangle(cr, 0, h / 2 - t / 2, w, t);
  } else {
    arm(1, 0), arm(-1, 0);
  }
  pathRoundRect(cr, w / 2 - t * 0.6, h / 2 - t * 0.6, t * 1.2, t * 1.2, t * 0.2);
  fillOutline(cr, c, lw);
  // Collars at the open ends.
  if (kind != "irrigation") {
    auto collar = [&](double x, double y, bool vertical) {
      if (vertical)
        pathRoundRect(cr, x - t * 0.65, y, t * 1.3, t * 0.35, 2);
      else
        pathRoundRect(cr, x, y - t * 0.65, t * 0.35, t * 1.3, 2);
      fillOutline(cr, c.darker(0.8), lw);
    };
    bool right = true, left = kind == "cross" || kind == "tee" || kind == "straight";
    bool down = kind == "elbow" || kind == "cross" || kind == "tee", up = kind == "cross";
    if (right) collar(w - t * 0.35, h / 2, false);
    if (left) collar(0, h / 2, false);
    if (down) collar(w / 2, h - t * 0.35, true);
    if (up) collar(w / 2, 0, true);
  }
}

// A water jet of the greenhouse irrigation; sheet frames grow the fountain.
void jet(cairo_t* cr, const Params& p, double w, double h) {
  int frame = p.integer("frame", 1);
  double k = 0.6 + 0.2 * frame;
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, w / 2, h);
    cairo_curve_to(cr, w / 2 + i * w * 0.05, h * (1 - k), w / 2 + i * w * 0.2, h * (1 - k),
                   w / 2 + i * w * 0.22 * k, h * 0.6);
  }
  setColor(cr, p.color("color", "#7fd0ffdd"));
  cairo_set_line_width(cr, std::max(1.5, w * 0.05));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void barrel(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h);
  cairo_move_to(cr, w * 0.15, h * 0.05);
  cairo_curve_to(cr, w * 0.02, h * 0.4, w * 0.02, h * 0.6, w * 0.15, h * 0.95);
  cairo_line_to(cr, w * 0.85, h * 0.95);
  cairo_curve_to(cr, w * 0.98, h * 0.6, w * 0.98, h * 0.4, w * 0.85, h * 0.05);
  cairo_close_path(cr);
  fillOutline(cr, p.color("color", "#b5783f"), lw);
  for (double y : {0.2, 0.8}) {
    cairo_rectangle(cr, w * 0.07, h * y - h * 0.03, w * 0.86, h * 0.06);
    fillOnly(cr, kMetal.darker(0.8));
  }
}

void workbench(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h);
  Rgba c = p.color("color", "#a86d3a");
  pathRoundRect(cr, 0, h * 0.05, w, h * 0.16, 3);
  fillOutline(cr, c, lw);
  for (double x : {0.06, 0.86}) {
    cairo_rectangle(cr, w * x, h * 0.2, w * 0.08, h * 0.8);
    fillOutline(cr, c.darker(0.85), lw);
  }
  cairo_rectangle(cr, w * 0.1, h * 0.65, w * 0.8, h * 0.07);
  fillOutline(cr, c.darker(0.85), lw);
}

// The tool cupboard: part "back" the open case with shelves over a drawer base ("body": the case's
// height, the rest below it is the base), "door_l"/"door_r" with "open" set or not. A door is drawn in
// its "door" box [x, y, w, h] of the image (default the whole image), so that doors placed off the
// case's centre still meet in its middle and cover its front.
void cupboard(cairo_t* cr, const Params& p, double w, double h) {
  const std::string part = p.str("part", "back");
  Rgba c = p.color("color", "#8d5a2f");
  if (part == "back") {
    const double body = std::min(h, p.num("body", h));
    const double lw = lineOf(w, body);
    if (body < h) {  // the base with a drawer and its knob
      pathRoundRect(cr, lw, body - 2 * lw, w - 2 * lw, h - body + lw, 4);
      fillOutline(cr, c.darker(0.9), lw * 1.5);
      pathRoundRect(cr, w * 0.12, body + (h - body) * 0.18, w * 0.76, (h - body) * 0.56, 3);
      fillOutline(cr, c.lighter(0.1), lw);
      pathEllipse(cr, w / 2, body + (h - body) * 0.46, w * 0.05, w * 0.05);
      fillOnly(cr, {0.95, 0.8, 0.3, 1});
    }
    pathRoundRect(cr, lw, lw, w - 2 * lw, body - 2 * lw, 6);
    fillOutline(cr, c, lw * 1.5);
    pathRoundRect(cr, w * 0.06, body * 0.05, w * 0.88, body * 0.9, 4);
    fillOnly(cr, c.lighter(0.35));
    return;
  }
  const auto box = p.json().value("door", nlohmann::json::array());
  if (box.is_array() && box.size() == 4) {
    cairo_translate(cr, box[0].get<double>(), box[1].get<double>());
    w = box[2].get<double>();
    h = box[3].get<double>();
  }
  const double lw = lineOf(w, h);
  bool open = p.flag("open");
  bool left = part == "door_l";
  if (open) {
    // Seen edge-on: tall at its hinge, a little shorter at its free edge.
    const double hinge = left ? lw : w - lw, edge = left ? w - lw : lw;
    pathPolygon(cr, {hinge, lw, edge, h * 0.06, edge, h * 0.94, hinge, h - lw});
  } else {
    // Closed, the outline reaches the box's edges, so that two doors meet without a seam.
    pathRoundRect(cr, lw / 2, lw / 2, w - lw, h - lw, 4);
  }
  fillOutline(cr, c.lighter(0.1), lw);
  pathRoundRect(cr, w * 0.2, h * 0.1, w * 0.6, h * 0.35, 3);
  pathRoundRect(cr, w * 0.2, h * 0.55, w * 0.6, h * 0.35, 3);
  setColor(cr, c.darker(0.75));
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
  pathEllipse(cr, left == open ? w * 0.85 : w * 0.15, h / 2, w * 0.05, w * 0.05);
  fillOnly(cr, {0.95, 0.8, 0.3, 1});
}

void window(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h) * 1.5;
  pathRoundRect(cr, lw, lw, w - 2 * lw, h - 2 * lw, 4);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.82, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.95, 1);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, p.color("color", "#f5e6c8"));
  cairo_set_line_width(cr, lw * 2);
  cairo_stroke(cr);
  cairo_move_to(cr, w / 2, lw);
  cairo_line_to(cr, w / 2, h - lw);
  cairo_move_to(cr, lw, h / 2);
  cairo_line_to(cr, w - lw, h / 2);
  cairo_set_line_width(cr, lw * 1.4);
  cairo_stroke(cr);
}

void nail(cairo_t* cr, const Params&, double w, double h) {
  pathEllipse(cr, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5);
  fillOutline(cr, kMetal, std::max(0.5, w * 0.12));
}

void web(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#ffffffcc");
  setColor(cr, c);
  cairo_set_line_width(cr, std::max(0.7, std::min(w, h) * 0.012));
  double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
  for (int i = 0; i < 8; ++i) {
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(i * M_PI / 4) * r, cy + std::sin(i * M_PI / 4) * r);
  }
  for (int ring = 1; ring <= 4; ++ring) {
    double rr = r * ring / 4;
    for (int i = 0; i <= 8; ++i) {
      double x = cx + std::cos(i * M_PI / 4) * rr, y = cy + std::sin(i * M_PI / 4) * rr;
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
  }
  cairo_stroke(cr);
}

// A bouquet decoration: "kind" paper, green, bow or butterfly; "style" varies the shape a little.
void decor(cairo_t* cr, const Params& p, double w, double h) {
  const std::string kind = p.str("kind", "bow");
  Rgba c = p.color("color", "#ff5a7a");
  int style = p.integer("style", 1);
  double lw = lineOf(w, h);
  if (kind == "bow") {
    pathPolygon(cr, {w / 2, h * 0.5, w * 0.05, h * 0.15, w * 0.05, h * 0.85});
    pathPolygon(cr, {w / 2, h * 0.5, w * 0.95, h * 0.15, w * 0.95, h * 0.85});
    fillOutline(cr, c, lw);
    pathEllipse(cr, w / 2, h / 2, w * 0.1, h * 0.15);
    fillOutline(cr, c.darker(0.8), lw);
  } else if (kind == "butterfly") {
    for (int side : {-1, 1}) {
      pathEllipse(cr, w / 2 + side * w * 0.22, h * 0.35, w * 0.22, h * 0.25);
      pathEllipse(cr, w / 2 + side * w * 0.18, h * 0.7, w * 0.16, h * 0.18);
    }
    fillOutline(cr, c, lw);
    for (int side : {-1, 1}) pathEllipse(cr, w / 2 + side * w * 0.22, h * 0.35, w * 0.08, h * 0.08);
    fillOnly(cr, {1, 1, 1, 0.8});
    pathRoundRect(cr, w * 0.46, h * 0.15, w * 0.08, h * 0.75, w * 0.04);
    fillOnly(cr, {0.25, 0.2, 0.2, 1});
  } else if (kind == "paper") {
    // Wrapping paper: a cone, patterned by style; "top" lowers its open end so the flowers show above.
    const double top = std::max(lw, h * p.num("top", 0));
    const double span = (h - top) / h;
    pathPolygon(cr, {lw, top, w - lw, top, w / 2, h - lw});
    fillOutline(cr, c, lw);
    for (int i = 0; i < 4; ++i) {
      double y = top + h * span * (0.12 + 0.15 * i);
      if (style % 2)
        pathEllipse(cr, w * (0.3 + 0.13 * (i % 3)), y, w * 0.04, w * 0.04);
      else
        cairo_rectangle(cr, w * (0.15 + 0.05 * i), y, w * (0.7 - 0.1 * i), h * 0.03);
    }
    fillOnly(cr, {1, 1, 1, 0.7});
  } else if (kind == "green") {
    // Greenery around the bouquet: leaves fanned out; "open" leaves the middle free for the flowers.
    const bool open = p.integer("open", 0) != 0;
    for (int i = 0; i < 5 + style % 3; ++i) {
      double angle = (i - 2.5) * 0.32;
      if (open) angle = (i % 2 ? 1 : -1) * (0.55 + 0.14 * (i / 2));
      pathLeaf(cr, w / 2, h * 0.95, h * 0.8, w * 0.1, -M_PI / 2 + angle);
      fillOutline(cr, i % 2 ? c : c.lighter(0.2), lw);
    }
  } else {
    pathEllipse(cr, w / 2, h / 2, w / 2 - lw, h / 2 - lw);
    fillOutline(cr, c, lw);
  }
}

// A puff of dust for the item change: "size" 1 to 3 varies the lumps.
void puff(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#ffffffdd");
  int n = 3 + p.integer("style", 1);
  for (int i = 0; i < n; ++i) {
    double a = i * 2 * M_PI / n;
    pathEllipse(cr, w / 2 + std::cos(a) * w * 0.2, h / 2 + std::sin(a) * h * 0.2, w * 0.25, h * 0.25);
  }
  fillOnly(cr, c);
}

// Friendly details a child reads a shed tool by, drawn over its filled body polygons and clipped to them,
// so the outline, the silhouette and the shadow stay exactly the body's. Coordinates are the body's,
// around the picture's centre.
using ToolPolygons = std::vector<std::vector<double>>;

void strokeLine(cairo_t* cr, double x1, double y1, double x2, double y2, const Rgba& c, double width) {
  cairo_new_path(cr);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void clipToPolygon(cairo_t* cr, const std::vector<double>& polygon) {
  cairo_new_path(cr);
  pathPolygon(cr, polygon);
  cairo_clip(cr);
}

void seedOval(cairo_t* cr, double x, double y, double angle, const Rgba& c, double lw) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  pathEllipse(cr, 0, 0, 1.6, 1.0);
  fillOutline(cr, c, lw * 0.5);
  cairo_restore(cr);
}

// A green packet with a crimped, folded top edge, a flower in a white window and seeds below it.
void seedPacketDetails(cairo_t* cr, const ToolPolygons&, const Rgba& packet, double lw) {
  cairo_rectangle(cr, -15, -20, 30, 6);
  fillOnly(cr, packet.darker(0.82));
  for (double x = -12; x <= 12; x += 3) strokeLine(cr, x, -19.5, x, -16.5, packet.darker(0.6), lw * 0.5);
  strokeLine(cr, -15, -14, 15, -14, packet.darker(0.55), lw * 0.8);
  pathRoundRect(cr, -11, -11, 22, 21, 3);
  fillOutline(cr, {1, 1, 0.96, 1}, lw * 0.6);
  pathLeaf(cr, 0, 8, 5, 1.6, -M_PI * 0.75);
  pathLeaf(cr, 0, 8, 5, 1.6, -M_PI * 0.25);
  fillOnly(cr, {0.3, 0.65, 0.25, 1});
  strokeLine(cr, 0, 9, 0, 0, {0.3, 0.6, 0.25, 1}, lw * 0.7);
  drawProduce(cr, "daisy", 0, -3, 13, Params());
  const Rgba seed{0.55, 0.36, 0.18, 1};
  seedOval(cr, -6, 15, 0.5, seed, lw);
  seedOval(cr, 0, 15.5, -0.3, seed, lw);
  seedOval(cr, 6, 15, 0.8, seed, lw);
}

// One glove seen flat: fingertips along the top edge (a to b), the fingers parted by seams, a thumb seam,
// and a darker cuff below the line c to d with a stitched seam.
struct GloveShape {
  double ax, ay, bx, by;                // fingertip edge
  double cx, cy, dx, dy;                // top of the cuff
  double tx1, ty1, tx2, ty2, tx3, ty3;  // thumb seam, a curve
};

void gloveDetails(cairo_t* cr, const std::vector<double>& polygon, const GloveShape& g, const Rgba& c,
                  double lw) {
  cairo_save(cr);
  clipToPolygon(cr, polygon);
  const Rgba seam = c.darker(0.6);
  double ex = g.bx - g.ax, ey = g.by - g.ay, len = std::hypot(ex, ey);
  double nx = -ey / len, ny = ex / len;  // into the glove
  for (double t : {0.25, 0.5, 0.75}) {
    double x = g.ax + ex * t, y = g.ay + ey * t;
    strokeLine(cr, x, y, x + nx * 10, y + ny * 10, seam, lw * 0.7);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, g.tx1, g.ty1);
  cairo_curve_to(cr, g.tx2, g.ty2, g.tx2, g.ty2, g.tx3, g.ty3);
  setColor(cr, seam);
  cairo_set_line_width(cr, lw * 0.7);
  cairo_stroke(cr);
  // The cuff: everything past the line c-d, pushed far out so the clip gives the glove's own edge.
  double fx = g.dx - g.cx, fy = g.dy - g.cy;
  double flen = std::hypot(fx, fy), ox = -fy / flen * 30, oy = fx / flen * 30;
  pathPolygon(cr, {g.cx - fx, g.cy - fy, g.dx + fx, g.dy + fy, g.dx + fx + ox, g.dy + fy + oy, g.cx - fx + ox,
                   g.cy - fy + oy});
  fillOnly(cr, c.darker(0.85));
  strokeLine(cr, g.cx - fx, g.cy - fy, g.dx + fx, g.dy + fy, seam, lw * 0.8);
  cairo_new_path(cr);
  double sx = ox / 30 * 2.2, sy = oy / 30 * 2.2;
  cairo_move_to(cr, g.cx - fx + sx, g.cy - fy + sy);
  cairo_line_to(cr, g.dx + fx + sx, g.dy + fy + sy);
  const double dash[] = {1.5, 1.3};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, {1, 1, 0.9, 1});
  cairo_set_line_width(cr, lw * 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void glovesDetails(cairo_t* cr, const ToolPolygons& polygons, const Rgba& c, double lw) {
  if (polygons.size() < 2) return;
  gloveDetails(cr, polygons[0], {-20, -9, -4, -12, -21, 11.5, 2, 11.5, 0, -2, -5, 0, -6, 7}, c, lw);
  gloveDetails(cr, polygons[1], {0, -14, 13, -17, 1, 4.5, 20, 7, 19, -3, 14, -1, 13, 5}, c.darker(0.92), lw);
}

// A ball of twine: the strands wound round it in two directions, and its loose end.
void twineDetails(cairo_t* cr, const ToolPolygons& polygons, const Rgba& c, double lw) {
  if (polygons.size() < 2) return;
  const Rgba strand = c.darker(0.7);
  cairo_save(cr);
  clipToPolygon(cr, polygons[0]);
  setColor(cr, strand);
  cairo_set_line_width(cr, lw * 0.6);
  for (double r = 14; r <= 42; r += 3.5) {
    cairo_new_path(cr);
    cairo_arc(cr, -24, 18, r, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  setColor(cr, c.darker(0.82));
  for (double r = 16; r <= 40; r += 4) {
    cairo_new_path(cr);
    cairo_arc(cr, 22, 16, r, M_PI, 1.5 * M_PI);
    cairo_stroke(cr);
  }
  shine(cr, -7, -8, 4, 2.5);
  cairo_restore(cr);
  cairo_save(cr);
  clipToPolygon(cr, polygons[1]);
  strokeLine(cr, 9, 9.5, 17.5, 14.5, strand, lw * 0.6);
  cairo_restore(cr);
}

// A sack of seeds: a tie round its neck, seeds peeping out of the top and a sprout on its label.
void seedSackDetails(cairo_t* cr, const ToolPolygons& polygons, const Rgba& c, double lw) {
  if (polygons.size() < 2) return;
  const Rgba seed{0.55, 0.36, 0.18, 1};
  cairo_save(cr);
  clipToPolygon(cr, polygons[1]);
  for (double x : {-5.0, -1.5, 2.0, 5.5}) seedOval(cr, x, -24.5, x * 0.3, seed, lw);
  cairo_restore(cr);
  cairo_save(cr);
  clipToPolygon(cr, polygons[0]);
  pathRoundRect(cr, -10, -18, 20, 6, 2.5);
  fillOutline(cr, {0.85, 0.25, 0.2, 1}, lw * 0.6);
  pathRoundRect(cr, -11, -3, 22, 20, 4);
  fillOutline(cr, c.lighter(0.55), lw * 0.6);
  strokeLine(cr, 0, 13, 0, 3, {0.3, 0.6, 0.25, 1}, lw * 0.8);
  pathLeaf(cr, 0, 5, 7, 2.4, -M_PI * 0.85);
  pathLeaf(cr, 0, 5, 7, 2.4, -M_PI * 0.15);
  fillOutline(cr, {0.4, 0.75, 0.3, 1}, lw * 0.5);
  seedOval(cr, 0, 14, 0, seed, lw);
  cairo_restore(cr);
}

// A bottle of plant food: a ridged cap, and a label with a green leaf and a drop.
void plantFoodDetails(cairo_t* cr, const ToolPolygons& polygons, const Rgba&, double lw) {
  if (polygons.size() < 3) return;
  cairo_save(cr);
  clipToPolygon(cr, polygons[0]);
  for (double x = -3; x <= 3; x += 2) strokeLine(cr, x, -21, x, -16, {0.4, 0.25, 0.6, 1}, lw * 0.5);
  cairo_restore(cr);
  cairo_save(cr);
  clipToPolygon(cr, polygons[2]);
  pathRoundRect(cr, -10, -1, 20, 17, 3);
  fillOutline(cr, {1, 1, 0.96, 1}, lw * 0.6);
  pathLeaf(cr, -5, 12, 10, 3.5, -M_PI * 0.3);
  fillOutline(cr, {0.4, 0.75, 0.3, 1}, lw * 0.5);
  cairo_new_path(cr);
  cairo_move_to(cr, 5, 2);
  cairo_curve_to(cr, 9, 7, 8, 11, 5, 11);
  cairo_curve_to(cr, 2, 11, 1, 7, 5, 2);
  fillOutline(cr, {0.35, 0.7, 1, 1}, lw * 0.5);
  cairo_restore(cr);
}

// A hand saw: teeth along the blade's lower edge, rivets and the hand hole in the handle.
void sawDetails(cairo_t* cr, const ToolPolygons& polygons, const Rgba&, double lw) {
  if (polygons.size() < 2) return;
  cairo_save(cr);
  clipToPolygon(cr, polygons[0]);
  cairo_new_path(cr);
  // The lower edge runs from (-33, 3.5) to (12, 9); the teeth sit just inside it.
  for (double x = -32; x < 11; x += 3) {
    double y = 3.5 + (x + 33) * 5.5 / 45;
    cairo_move_to(cr, x, y + 0.5);
    cairo_line_to(cr, x + 1.5, y - 2);
    cairo_line_to(cr, x + 3, y + 0.9);
  }
  setColor(cr, {0.35, 0.38, 0.45, 1});
  cairo_set_line_width(cr, lw * 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_save(cr);
  clipToPolygon(cr, polygons[1]);
  pathRoundRect(cr, 18, -6, 10, 12, 4);
  fillOutline(cr, {0.35, 0.22, 0.12, 1}, lw * 0.6);
  for (double y : {-9.0, 9.0}) {
    pathEllipse(cr, 15, y, 1.3, 1.3);
    fillOutline(cr, {0.85, 0.85, 0.88, 1}, lw * 0.4);
  }
  cairo_restore(cr);
}

// The hose reel: the green hose wound round the drum, and its hub.
void hoseReelDetails(cairo_t* cr, const ToolPolygons& polygons, const Rgba& c, double lw) {
  if (polygons.size() < 4) return;
  cairo_save(cr);
  clipToPolygon(cr, polygons[3]);
  setColor(cr, c.darker(0.6));
  cairo_set_line_width(cr, lw * 0.7);
  for (double r = 6.5; r <= 20; r += 3.5) {
    cairo_new_path(cr);
    cairo_arc(cr, -4, -2, r, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  pathEllipse(cr, -4, -2, 4, 4);
  fillOutline(cr, {0.62, 0.67, 0.74, 1}, lw * 0.6);
  cairo_restore(cr);
}

void toolDetails(cairo_t* cr, int number, const ToolPolygons& polygons, const std::vector<Rgba>& colors,
                 double lw) {
  const Rgba& c = colors.front();
  switch (number) {
    case 2:
      hoseReelDetails(cr, polygons, c, lw);
      break;
    case 3:
      sawDetails(cr, polygons, c, lw);
      break;
    case 7:
      seedSackDetails(cr, polygons, c, lw);
      break;
    case 9:
      glovesDetails(cr, polygons, c, lw);
      break;
    case 15:
      twineDetails(cr, polygons, c, lw);
      break;
    case 16:
      seedPacketDetails(cr, polygons, c, lw);
      break;
    case 19:
      plantFoodDetails(cr, polygons, c, lw);
      break;
    default:
      break;
  }
}

// A shed tool drawn from its body: every fixture polygon filled, handles wood and heads metal, then the
// details that tell the tool apart ("number" is the tool's number).
void tool(cairo_t* cr, const Params& p, double w, double h) {
  const auto& fixtures = p.json().value("polygons", nlohmann::json::array());
  double lw = std::max(1.0, std::min(w, h) * 0.03);
  cairo_translate(cr, w / 2, h / 2);
  std::vector<Rgba> colors;
  for (const auto& c : p.json().value("colors", nlohmann::json::array()))
    colors.push_back(parseColor(c.get<std::string>()));
  if (colors.empty()) colors = {kWood, kMetal};
  ToolPolygons polygons;
  for (const auto& poly : fixtures) polygons.push_back(poly.get<std::vector<double>>());
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    pathPolygon(cr, polygons[i]);
    fillOnly(cr, colors[i % colors.size()]);
  }
  cairo_save(cr);
  cairo_new_path(cr);
  for (const auto& poly : polygons) pathPolygon(cr, poly);
  cairo_clip(cr);
  toolDetails(cr, p.integer("number"), polygons, colors, lw);
  cairo_restore(cr);
  // One outline around the union keeps the seams between fixtures from showing.
  cairo_push_group(cr);
  for (const auto& poly : polygons) pathPolygon(cr, poly);
  setColor(cr, {0.25, 0.2, 0.15, 1});
  cairo_set_line_width(cr, lw * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

}  // namespace

void registerObjects(Registry& r) {
  r["watering_can"] = wateringCan;
  r["shovel"] = shovel;
  r["scissors_blade"] = scissorsBlade;
  r["seed_bag"] = seedBag;
  r["seeds"] = seeds;
  r["sack"] = sack;
  r["spray_bottle"] = sprayBottle;
  r["mist"] = mist;
  r["pump"] = pump;
  r["mower"] = mower;
  r["valve"] = valve;
  r["lamp"] = lamp;
  r["fan"] = fan;
  r["stick"] = stick;
  r["pot"] = pot;
  r["pipe"] = pipe;
  r["jet"] = jet;
  r["barrel"] = barrel;
  r["workbench"] = workbench;
  r["cupboard"] = cupboard;
  r["window"] = window;
  r["nail"] = nail;
  r["web"] = web;
  r["decor"] = decor;
  r["puff"] = puff;
  r["tool_body"] = tool;
}

}  // namespace artgen
