/*
 * Turns recipe values and simple geometry into Cairo drawing. The path functions add a shape to
 * the context's current path without painting it; fillOutline and fillOnly then paint that path
 * and clear it, so a drawing alternates between the two kinds of call. Because the path belongs to
 * the context, shapes added one after another before a fill are painted together. Params reads the
 * recipe's JSON leniently, falling back to the caller's default when a key is missing or can't be
 * converted.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Rgba parseColor(const std::string& text) {
  // Two hex digits are scaled from 0..255 to 0..1, so "80" is 128 and gives about 0.502. On a pair
  // such as "zz" stoi throws, and the catch below leads to the grey.
  auto hex = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
  try {
    if (text.size() == 7 && text[0] == '#') return {hex(1), hex(3), hex(5), 1};
    if (text.size() == 9 && text[0] == '#') return {hex(1), hex(3), hex(5), hex(7)};
  } catch (const std::exception&) {
  }
  return {0.5, 0.5, 0.5, 1};
}

std::string Params::str(const char* key, const std::string& def) const {
  auto it = json_.find(key);
  if (it == json_.end()) return def;
  if (it->is_string()) return it->get<std::string>();
  // Numbers that came from a template ("{n}") read back as they were written: 3, not 3.0.
  if (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>())
    return std::to_string(static_cast<long long>(it->get<double>()));
  // Other values come back as their JSON text: 2.5 as "2.5", true as "true".
  return it->dump();
}

double Params::num(const char* key, double def) const {
  auto it = json_.find(key);
  if (it == json_.end()) return def;
  if (it->is_number()) return it->get<double>();
  // Numbers may arrive as text. stod reads the leading number, so "12px" gives 12, while text that
  // doesn't start with one throws and leaves the default.
  if (it->is_string()) {
    try {
      return std::stod(it->get<std::string>());
    } catch (const std::exception&) {
    }
  }
  return def;
}

bool Params::flag(const char* key, bool def) const {
  auto it = json_.find(key);
  if (it == json_.end()) return def;
  if (it->is_boolean()) return it->get<bool>();
  // A string is true only when it is exactly "true"; other strings are false, whatever the default
  // says.
  if (it->is_string()) return it->get<std::string>() == "true";
  return def;
}

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void fillOutline(cairo_t* cr, const Rgba& c, double lineWidth) {
  setColor(cr, c);
  // The path has to survive the fill because the stroke below follows it too. The stroke is
  // centred on the edge, so half of lineWidth falls outside the shape, and it clears the path
  // afterwards.
  cairo_fill_preserve(cr);
  setColor(cr, c.darker(0.55));
  cairo_set_line_width(cr, lineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void fillOnly(cairo_t* cr, const Rgba& c) {
  setColor(cr, c);
  cairo_fill(cr);
}

void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: an 8 by 42 box asked for a radius of 10 gets 4, which
  // rounds its short ends fully. A negative radius becomes 0.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // Without a new sub-path Cairo would draw a line from the current point to the first arc. The
  // straight sides come from the lines it adds between one arc and the next.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Scaling by zero would put the Cairo context into an error state and stop all later drawing on
  // it.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // Restores the matrix before anyone strokes, so the outline has an even width instead of being
  // stretched with the circle. The path itself is not part of the saved state and stays.
  cairo_restore(cr);
}

void pathPolygon(cairo_t* cr, const std::vector<double>& xy) {
  // Six numbers make three points, the fewest that enclose an area. A leftover odd number at the
  // end is ignored.
  if (xy.size() < 6) return;
  cairo_move_to(cr, xy[0], xy[1]);
  for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
  cairo_close_path(cr);
}

void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  for (int i = 0; i < points * 2; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    // Starts straight up and alternates outer and inner corners: five points give ten corners, 36
    // degrees apart.
    double a = -M_PI / 2 + i * M_PI / points;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void pathLeaf(cairo_t* cr, double x, double y, double len, double wid, double angle) {
  double dx = std::cos(angle), dy = std::sin(angle);
  // The unit normal of the leaf's axis. Control points sit wid to either side of the axis, and the
  // curve reaches three quarters of that: a wid of 12 bulges by 9.
  double nx = -dy, ny = dx;
  double tx = x + dx * len, ty = y + dy * len;
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x + dx * len * 0.3 + nx * wid, y + dy * len * 0.3 + ny * wid,
                 x + dx * len * 0.8 + nx * wid, y + dy * len * 0.8 + ny * wid, tx, ty);
  cairo_curve_to(cr, x + dx * len * 0.8 - nx * wid, y + dy * len * 0.8 - ny * wid,
                 x + dx * len * 0.3 - nx * wid, y + dy * len * 0.3 - ny * wid, x, y);
  cairo_close_path(cr);
}

void shine(cairo_t* cr, double cx, double cy, double rx, double ry) {
  pathEllipse(cr, cx - rx * 0.35, cy - ry * 0.4, rx * 0.28, ry * 0.18);
  fillOnly(cr, {1, 1, 1, 0.55});
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH,
              const Rgba& fill, const Rgba& outline, double outlineWidth) {
  if (text.empty() || maxW <= 0 || maxH <= 0) return;
  cairo_save(cr);
  cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Measured at size 100, then scaled by the tighter limit: text 250 by 80 in a 100 by 40 box
  // takes min(0.4, 0.5), so size 40. The floor of 1 avoids dividing by zero for text without ink,
  // such as a space.
  double scale = std::min(maxW / std::max(1.0, ext.width), maxH / std::max(1.0, ext.height));
  cairo_set_font_size(cr, 100 * scale);
  cairo_text_extents(cr, text.c_str(), &ext);
  // The bearings are the distance from the text origin to its ink box, so subtracting them centres
  // the visible ink instead of the origin.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  cairo_text_path(cr, text.c_str());
  if (outlineWidth > 0) {
    setColor(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline goes first and keeps the path; an opaque fill then covers its inner half, so the
    // letters keep their full weight.
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace artgen
