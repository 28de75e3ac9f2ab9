// Attachment images of the customers' and the gardener's skeletons: each part drawn to fill its box.
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

const Rgba kSkin{1.0, 0.82, 0.68, 1};

// The outline is a twentieth of the shorter side but at least 1, so a 60 x 100 box gives 3 and a
// 10 x 10 box gives 1 instead of 0.5.
double lineOf(double w, double h) { return std::max(1.0, std::min(w, h) * 0.05); }

// Picks one branch by "part" and places shapes as fractions of the box; a name that matches no
// branch draws nothing.
void charPart(cairo_t* cr, const Params& p, double w, double h) {
  const std::string part = p.str("part", "head");
  Rgba c = p.color("color", "#4a90e2");
  int style = p.integer("style", 1);
  double lw = lineOf(w, h);
  if (part == "head") {
    pathEllipse(cr, w / 2, h / 2, w / 2 - lw, h / 2 - lw);
    fillOutline(cr, kSkin, lw);
    for (int s : {-1, 1}) pathEllipse(cr, w / 2 + s * w * 0.28, h * 0.66, w * 0.08, h * 0.05);
    fillOnly(cr, {1, 0.55, 0.55, 0.5});
    // cairo_arc joins itself to a current point with a straight line, so the path is emptied
    // first.
    cairo_new_path(cr);
    // With y pointing down, the angles from 0.3 to pi - 0.3 pass through the circle's lowest
    // point, which makes a smile.
    cairo_arc(cr, w / 2, h * 0.66, w * 0.14, 0.3, M_PI - 0.3);
    setColor(cr, {0.6, 0.25, 0.2, 1});
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  } else if (part == "eyes") {
    // Reads the same parameter as c again because the fallback differs: eyes without a colour turn
    // dark brown, not blue.
    Rgba iris = p.color("color", "#3b2a1a");
    for (int s : {-1, 1}) {
      pathEllipse(cr, w / 2 + s * w * 0.25, h / 2, w * 0.2, h * 0.42);
      fillOutline(cr, {1, 1, 1, 1}, lw * 0.5);
      pathEllipse(cr, w / 2 + s * w * 0.25, h * 0.55, w * 0.12, h * 0.28);
      fillOnly(cr, iris);
      // At w = 100 the irises sit at 25 and 75 and the highlights at 28 and 72, both shifted
      // towards the middle.
      pathEllipse(cr, w / 2 + s * w * 0.22, h * 0.45, w * 0.04, h * 0.1);
      fillOnly(cr, {1, 1, 1, 1});
    }
    if (style == 4)
      for (int s : {-1, 1}) {
        cairo_move_to(cr, w / 2 + s * w * 0.1, h * 0.05);
        cairo_line_to(cr, w / 2 + s * w * 0.42, 0);
        setColor(cr, {0.2, 0.15, 0.1, 1});
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
      }
  } else if (part == "hair") {
    // A cap of hair over the head's top; styles add a fringe, curls, a bun or pigtails.
    cairo_new_path(cr);
    // The upper half of a circle, closed by a flat edge. The radius depends on the width alone, so
    // a 100 x 100 box has hair from y 16 to 62.
    cairo_arc(cr, w / 2, h * 0.62, w * 0.46, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillOutline(cr, c, lw);
    if (style == 2 || style == 5)
      for (int i = 0; i < 5; ++i) {
        pathEllipse(cr, w * (0.15 + 0.17 * i), h * 0.6, w * 0.1, h * 0.12);
        fillOutline(cr, c, lw * 0.6);
      }
    if (style == 3) {
      pathEllipse(cr, w / 2, h * 0.12, w * 0.16, h * 0.12);
      fillOutline(cr, c, lw);
    }
    // The long flag adds side locks to whichever style is chosen, so style 3 with it has both a
    // bun and locks.
    if (style == 4 || p.flag("long"))
      for (int s : {-1, 1}) {
        pathEllipse(cr, w / 2 + s * w * 0.42, h * 0.78, w * 0.1, h * 0.2);
        fillOutline(cr, c, lw);
      }
  } else if (part == "torso") {
    pathRoundRect(cr, lw, lw, w - 2 * lw, h - 2 * lw, w * 0.3);
    fillOutline(cr, kSkin, lw);
  } else if (part == "top") {
    pathRoundRect(cr, lw, lw, w - 2 * lw, h - 2 * lw, w * 0.25);
    fillOutline(cr, c, lw);
    if (style == 2)
      for (int i = 1; i < 4; ++i) {
        cairo_rectangle(cr, lw, h * 0.22 * i, w - 2 * lw, h * 0.08);
        fillOnly(cr, {1, 1, 1, 0.7});
      }
    if (style == 3) {
      pathStar(cr, w / 2, h * 0.45, w * 0.22, w * 0.1, 5);
      fillOnly(cr, {1, 0.9, 0.3, 1});
    }
    if (style == 4) {
      pathEllipse(cr, w / 2, h * 0.45, w * 0.15, w * 0.15);
      fillOnly(cr, {1, 1, 1, 0.85});
    }
    if (style == 5) {
      pathPolygon(cr, {w * 0.3, lw, w * 0.5, h * 0.3, w * 0.7, lw});
      fillOnly(cr, {1, 1, 1, 0.9});
    }
  } else if (part == "bottom") {
    // The legs mirror each other and overlap in the middle: at w = 100 and lw = 5 they cover x 5
    // to 53 and 47 to 95.
    pathRoundRect(cr, lw, lw, w * 0.48, h - 2 * lw, w * 0.12);
    pathRoundRect(cr, w * 0.52 - lw, lw, w * 0.48, h - 2 * lw, w * 0.12);
    fillOutline(cr, c, lw);
  } else if (part == "skirt") {
    pathPolygon(cr, {w * 0.2, lw, w * 0.8, lw, w - lw, h - lw, lw, h - lw});
    fillOutline(cr, c, lw);
    if (style % 2) {
      for (int i = 0; i < 4; ++i) pathEllipse(cr, w * (0.2 + 0.2 * i), h * 0.6, w * 0.05, w * 0.05);
      fillOnly(cr, {1, 1, 1, 0.8});
    }
  } else if (part == "arm" || part == "leg") {
    pathRoundRect(cr, lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.45);
    // Asks whether a colour was given, since c has already fallen back to blue; bare limbs must
    // come out in skin colour.
    fillOutline(cr, p.has("color") ? c : kSkin, lw);
  } else if (part == "hand") {
    pathEllipse(cr, w / 2, h / 2, w / 2 - lw, h / 2 - lw);
    fillOutline(cr, kSkin, lw);
  } else if (part == "shoe") {
    pathRoundRect(cr, lw, h * 0.3, w - 2 * lw, h * 0.7 - lw, h * 0.3);
    fillOutline(cr, c, lw);
    cairo_rectangle(cr, lw, h * 0.8, w - 2 * lw, h * 0.12);
    fillOnly(cr, {1, 1, 1, 0.8});
  } else if (part == "basket") {
    Params q(nlohmann::json{{"part", "front"}});
    cairo_save(cr);
    // The back goes first so that the front covers it. The lookup happens while drawing, so
    // "basket" must be registered by then, in whatever order the groups were added.
    drawings().at("basket")(cr, Params(nlohmann::json{{"part", "back"}}), w, h);
    drawings().at("basket")(cr, q, w, h);
    cairo_restore(cr);
  } else if (part == "hat") {
    pathEllipse(cr, w / 2, h * 0.75, w / 2 - lw, h * 0.2);
    fillOutline(cr, c, lw);
    pathRoundRect(cr, w * 0.22, h * 0.1, w * 0.56, h * 0.7, w * 0.2);
    fillOutline(cr, c, lw);
    cairo_rectangle(cr, w * 0.22, h * 0.55, w * 0.56, h * 0.1);
    fillOnly(cr, {0.85, 0.25, 0.2, 1});
  } else if (part == "mouth") {
    bool sad = p.flag("sad");
    cairo_new_path(cr);
    // A sad mouth is the top of a circle centred on the bottom edge, a happy one the bottom of a
    // circle centred on the top edge.
    if (sad)
      cairo_arc(cr, w / 2, h, w * 0.35, M_PI + 0.5, 2 * M_PI - 0.5);
    else
      cairo_arc(cr, w / 2, 0, w * 0.4, 0.4, M_PI - 0.4);
    setColor(cr, {0.6, 0.2, 0.2, 1});
    cairo_set_line_width(cr, lw * 1.5);
    cairo_stroke(cr);
  }
}

}  // namespace

void registerCharacter(Registry& r) { r["char_part"] = charPart; }

}  // namespace artgen
