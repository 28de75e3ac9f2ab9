// Small drawing vocabulary over Cairo shared by every drawing: colours, outlined shapes, text.
#pragma once

#include <cairo.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  Rgba darker(double f = 0.6) const { return {r * f, g * f, b * f, a}; }
  Rgba lighter(double f = 0.4) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
  Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// "#rrggbb" or "#rrggbbaa"; anything else is a plain grey so a typo shows rather than crashes.
Rgba parseColor(const std::string& text);

// Parameters of one drawing: the recipe's keys, read with defaults.
class Params {
 public:
  Params() = default;
  explicit Params(nlohmann::json j) : json_(std::move(j)) {}
  std::string str(const char* key, const std::string& def = "") const;
  double num(const char* key, double def = 0) const;
  int integer(const char* key, int def = 0) const { return static_cast<int>(num(key, def)); }
  bool flag(const char* key, bool def = false) const;
  Rgba color(const char* key, const std::string& def) const { return parseColor(str(key, def)); }
  bool has(const char* key) const { return json_.contains(key); }
  const nlohmann::json& json() const { return json_; }

 private:
  nlohmann::json json_ = nlohmann::json::object();
};

void setColor(cairo_t* cr, const Rgba& c);
// Fills the current path with c and strokes it with a darker outline of the given width.
void fillOutline(cairo_t* cr, const Rgba& c, double lineWidth);
void fillOnly(cairo_t* cr, const Rgba& c);

void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void pathPolygon(cairo_t* cr, const std::vector<double>& xy);
void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
// A leaf pointing along angle (radians) from (x, y), length len, half width wid.
void pathLeaf(cairo_t* cr, double x, double y, double len, double wid, double angle);
// A heart-ish blob used for highlights: a soft white oval at the upper left of a round shape.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry);

// Centred bold rounded text fitted into maxW x maxH.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH,
              const Rgba& fill, const Rgba& outline, double outlineWidth);

}  // namespace artgen
