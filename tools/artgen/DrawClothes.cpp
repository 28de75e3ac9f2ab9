// The scarecrow and its clothes: the bare scarecrow (sack head, stick arms, straw), shirts that hang from
// its shoulders, dungarees with their back, chest patches and a bow tie, a pair of gloves and hats.
// Each drawing is laid out in its own design units and scaled to the box it is given.
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

const Rgba kBurlap{0.89, 0.76, 0.52, 1};
const Rgba kStraw{0.98, 0.85, 0.33, 1};
const Rgba kStick{0.62, 0.42, 0.22, 1};
const Rgba kInk{0.22, 0.15, 0.1, 1};

// Scales the box (0, 0, w, h) to design units uw x uh.
void designUnits(cairo_t* cr, double w, double h, double uw, double uh) { cairo_scale(cr, w / uw, h / uh); }

void stroke(cairo_t* cr, const Rgba& c, double width) {
  setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void line(cairo_t* cr, double x1, double y1, double x2, double y2, const Rgba& c, double width) {
  cairo_new_path(cr);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  stroke(cr, c, width);
}

// A fan of straw blades from (x, y) around the angle, spread over `spread` radians.
void strawTuft(cairo_t* cr, double x, double y, double angle, double spread, double length, int blades) {
  for (int i = 0; i < blades; ++i) {
    const double a = angle + spread * (blades > 1 ? i / double(blades - 1) - 0.5 : 0);
    const double l = length * (0.75 + 0.25 * ((i * 7) % 3) / 2.0);
    pathLeaf(cr, x, y, l, length * 0.12, a);
    fillOutline(cr, i % 2 ? kStraw : kStraw.darker(0.9), 0.8);
  }
}

// Stitches along a line: short strokes across it.
void stitches(cairo_t* cr, double x1, double y1, double x2, double y2, int n, const Rgba& c, double len) {
  const double dx = x2 - x1, dy = y2 - y1, d = std::hypot(dx, dy);
  const double nx = -dy / d * len / 2, ny = dx / d * len / 2;
  for (int i = 0; i < n; ++i) {
    const double t = (i + 0.5) / n;
    line(cr, x1 + dx * t - nx, y1 + dy * t - ny, x1 + dx * t + nx, y1 + dy * t + ny, c, 1.4);
  }
}

// The bare scarecrow, 200 x 260 units: the head around (99, 40), the arm stick at y 83 from end to end,
// a straw-stuffed sack body and the pole down to the ground.
void scarecrow(cairo_t* cr, const Params&, double w, double h) {
  designUnits(cr, w, h, 200, 260);
  // The pole, then the arm stick across it.
  pathRoundRect(cr, 92, 60, 15, 198, 6);
  fillOutline(cr, kStick, 2);
  pathRoundRect(cr, 10, 77, 180, 12, 6);
  fillOutline(cr, kStick, 2);
  for (double x : {40.0, 150.0}) line(cr, x, 80, x + 6, 86, kStick.darker(0.7), 1.5);
  // Straw hands at both ends of the stick.
  strawTuft(cr, 12, 83, M_PI, 1.3, 16, 5);
  strawTuft(cr, 188, 83, 0, 1.3, 16, 5);
  // The body: a sack tied at the neck, straw poking out below.
  strawTuft(cr, 99, 150, M_PI / 2, 1.6, 26, 7);
  cairo_new_path(cr);
  cairo_move_to(cr, 80, 66);
  cairo_curve_to(cr, 64, 90, 66, 130, 74, 152);
  cairo_line_to(cr, 124, 152);
  cairo_curve_to(cr, 132, 130, 134, 90, 118, 66);
  cairo_close_path(cr);
  fillOutline(cr, kBurlap.darker(0.92), 2);
  stitches(cr, 99, 92, 99, 148, 6, kBurlap.darker(0.6), 5);
  pathRoundRect(cr, 106, 104, 16, 16, 2);  // a patch
  fillOutline(cr, {0.55, 0.75, 0.45, 1}, 1.5);
  stitches(cr, 106, 104, 122, 104, 3, kInk, 3);
  // The head: straw hair behind, the sack face low enough to show under a hat's brim, a rope at the neck.
  strawTuft(cr, 99, 14, -M_PI / 2, 2.4, 22, 9);
  pathEllipse(cr, 99, 40, 31, 30);
  fillOutline(cr, kBurlap, 2);
  for (double x : {86.0, 112.0}) {  // button eyes with their thread
    pathEllipse(cr, x, 47, 5, 5);
    fillOutline(cr, kInk, 1);
    line(cr, x - 2, 45, x + 2, 49, kBurlap, 1);
  }
  for (double x : {77.0, 121.0}) {  // rosy cheeks
    pathEllipse(cr, x, 55, 6, 4);
    fillOnly(cr, {1, 0.55, 0.5, 0.55});
  }
  cairo_new_path(cr);
  cairo_arc(cr, 99, 53, 10, 0.35, M_PI - 0.35);
  stroke(cr, kInk, 2);
  stitches(cr, 90, 57, 108, 57, 4, kInk, 4);
  pathPolygon(cr, {96, 50, 102, 50, 99, 55});  // a little nose
  fillOutline(cr, {0.95, 0.55, 0.25, 1}, 1);
  pathRoundRect(cr, 80, 66, 38, 7, 3);
  fillOutline(cr, {0.78, 0.6, 0.35, 1}, 1.5);
}

// A shirt hanging from its collar at the top middle, 150 x 100 units: the sleeves run along the arms.
void scarecrowShirt(cairo_t* cr, const Params& p, double w, double h) {
  designUnits(cr, w, h, 150, 100);
  const Rgba c = p.color("color", "#e84a3a");
  const int style = p.integer("style", 1);
  auto body = [&] {
    cairo_new_path(cr);
    pathPolygon(cr, {62, 2, 88, 2, 146, 12, 148, 34, 112, 34, 114, 97, 36, 97, 38, 34, 2, 34, 4, 12});
  };
  body();
  fillOutline(cr, c, 2);
  cairo_save(cr);
  body();
  cairo_clip(cr);
  const Rgba mark = style == 3 ? Rgba{1, 1, 1, 0.85} : c.darker(0.72);
  if (style == 1 || style == 2) {  // plaid, or stripes
    for (double x = 8; x < 150; x += 16) {
      cairo_rectangle(cr, x, 0, 5, 100);
      fillOnly(cr, mark.withAlpha(0.55));
    }
    if (style == 1)
      for (double y = 8; y < 100; y += 16) {
        cairo_rectangle(cr, 0, y, 150, 5);
        fillOnly(cr, mark.withAlpha(0.55));
      }
  } else if (style == 3) {  // dots
    for (double y = 12; y < 100; y += 14)
      for (double x = 8 + (int(y) / 14 % 2) * 7; x < 150; x += 14) {
        pathEllipse(cr, x, y, 2.6, 2.6);
        fillOnly(cr, mark);
      }
  }
  cairo_restore(cr);
  // Collar, buttons, cuffs.
  pathPolygon(cr, {62, 2, 75, 16, 68, 20, 56, 6});
  pathPolygon(cr, {88, 2, 75, 16, 82, 20, 94, 6});
  fillOutline(cr, c.lighter(0.35), 1.5);
  for (double y : {30.0, 50.0, 70.0}) {
    pathEllipse(cr, 75, y, 3, 3);
    fillOutline(cr, {1, 0.95, 0.8, 1}, 1);
  }
  if (style == 4) {  // a pocket
    pathRoundRect(cr, 84, 40, 18, 18, 3);
    fillOutline(cr, c.darker(0.85), 1.5);
  }
  for (double x : {2.0, 140.0}) {
    cairo_rectangle(cr, x, 12, 8, 22);
    fillOutline(cr, c.darker(0.8), 1.5);
  }
}

// Dungarees hanging from their straps at the top middle, 100 x 180 units; "part" back draws their back,
// seen behind the scarecrow, a little wider and darker.
void dungarees(cairo_t* cr, const Params& p, double w, double h) {
  designUnits(cr, w, h, 100, 180);
  const Rgba c = p.color("color", "#3a78c9");
  const bool back = p.str("part", "front") == "back";
  if (back) {
    pathPolygon(cr, {8, 72, 92, 72, 97, 176, 3, 176});
    fillOutline(cr, c.darker(0.62), 2);
    line(cr, 24, 4, 64, 72, c.darker(0.5), 7);
    line(cr, 76, 4, 36, 72, c.darker(0.5), 7);
    return;
  }
  // Straps over the shoulders down to the bib.
  for (double x : {24.0, 76.0}) {
    pathRoundRect(cr, x - 5, 0, 10, 42, 4);
    fillOutline(cr, c.darker(0.85), 1.5);
  }
  pathPolygon(cr,
              {22, 34, 78, 34, 80, 74, 90, 76, 94, 176, 54, 176, 50, 110, 46, 176, 6, 176, 10, 76, 20, 74});
  fillOutline(cr, c, 2);
  // Buttons on the straps, a bib pocket, seams and rolled-up hems.
  for (double x : {24.0, 76.0}) {
    pathEllipse(cr, x, 38, 4, 4);
    fillOutline(cr, {1, 0.85, 0.3, 1}, 1);
  }
  pathRoundRect(cr, 36, 44, 28, 20, 3);
  fillOutline(cr, c.lighter(0.2), 1.5);
  stitches(cr, 36, 50, 64, 50, 6, c.lighter(0.6), 2.5);
  line(cr, 10, 80, 90, 80, c.darker(0.75), 2);
  line(cr, 50, 84, 50, 108, c.darker(0.75), 2);
  for (double x : {6.0, 54.0}) {
    cairo_rectangle(cr, x, 164, 40, 12);
    fillOutline(cr, c.lighter(0.3), 1.5);
  }
  const int style = p.integer("style", 1);
  if (style == 2) {  // a knee patch
    pathRoundRect(cr, 14, 120, 22, 20, 3);
    fillOutline(cr, {0.95, 0.75, 0.3, 1}, 1.5);
  } else if (style == 3) {  // a flower on the bib
    for (int i = 0; i < 5; ++i) {
      const double a = i * 2 * M_PI / 5;
      pathEllipse(cr, 50 + std::cos(a) * 4, 54 + std::sin(a) * 4, 3.2, 3.2);
    }
    fillOnly(cr, {1, 1, 1, 0.95});
    pathEllipse(cr, 50, 54, 2.5, 2.5);
    fillOnly(cr, {1, 0.8, 0.2, 1});
  }
}

// The things for the chest: "kind" flower (a pocket with a flower), heart (a patch) or bowtie.
void chestPiece(cairo_t* cr, const Params& p, double w, double h) {
  const std::string kind = p.str("kind", "flower");
  const Rgba c = p.color("color", "#ff6f91");
  if (kind == "bowtie") {
    designUnits(cr, w, h, 44, 24);
    pathPolygon(cr, {22, 12, 3, 2, 3, 22});
    pathPolygon(cr, {22, 12, 41, 2, 41, 22});
    fillOutline(cr, c, 1.5);
    for (double x : {10.0, 34.0}) {
      pathEllipse(cr, x, 12, 2, 2);
      fillOnly(cr, {1, 1, 1, 0.8});
    }
    pathRoundRect(cr, 17, 6, 10, 12, 3);
    fillOutline(cr, c.darker(0.8), 1.5);
    return;
  }
  designUnits(cr, w, h, 34, 34);
  if (kind == "heart") {
    cairo_new_path(cr);
    cairo_move_to(cr, 17, 31);
    cairo_curve_to(cr, 0, 20, 1, 3, 11, 4);
    cairo_curve_to(cr, 14, 4, 16, 7, 17, 9);
    cairo_curve_to(cr, 18, 7, 20, 4, 23, 4);
    cairo_curve_to(cr, 33, 3, 34, 20, 17, 31);
    cairo_close_path(cr);
    fillOutline(cr, c, 1.5);
    stitches(cr, 8, 9, 17, 26, 4, {1, 1, 1, 0.9}, 3);
    stitches(cr, 26, 9, 17, 26, 4, {1, 1, 1, 0.9}, 3);
    return;
  }
  // A pocket with a flower sticking out of it.
  line(cr, 17, 20, 15, 6, {0.3, 0.62, 0.25, 1}, 2);
  pathLeaf(cr, 16, 14, 7, 2, -M_PI * 0.85);
  fillOutline(cr, {0.35, 0.7, 0.3, 1}, 1);
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    pathEllipse(cr, 15 + std::cos(a) * 5, 7 + std::sin(a) * 5, 3.5, 3.5);
  }
  fillOutline(cr, c, 1);
  pathEllipse(cr, 15, 7, 3, 3);
  fillOutline(cr, {1, 0.8, 0.2, 1}, 1);
  pathRoundRect(cr, 3, 16, 28, 16, 3);
  fillOutline(cr, {0.95, 0.9, 0.75, 1}, 1.5);
  stitches(cr, 3, 20, 31, 20, 7, kInk.withAlpha(0.6), 2);
}

// A cartoon glove, 40 x 40 units, fingers out to the side ("side" left or right).
void glove(cairo_t* cr, const Params& p, double w, double h) {
  designUnits(cr, w, h, 40, 40);
  if (p.str("side", "left") == "right") {
    cairo_translate(cr, 40, 0);
    cairo_scale(cr, -1, 1);
  }
  const Rgba c = p.color("color", "#ffffff");
  // Fingers point outward (to the left for the left hand), the cuff towards the arm.
  for (int i = 0; i < 3; ++i) {
    pathRoundRect(cr, 2, 9 + i * 7, 18, 7, 3.5);
    fillOutline(cr, c, 1.5);
  }
  pathRoundRect(cr, 12, 30, 10, 7, 3.5);  // the thumb, downwards
  fillOutline(cr, c, 1.5);
  pathRoundRect(cr, 12, 8, 18, 26, 7);
  fillOutline(cr, c, 1.5);
  pathRoundRect(cr, 28, 6, 10, 30, 3);  // the cuff
  fillOutline(cr, p.color("cuff", "#ff4f7a"), 1.5);
}

// A rounded crown from left to right on the base line y, its control points at height top.
void pathDome(cairo_t* cr, double left, double right, double y, double top) {
  cairo_new_path(cr);
  cairo_move_to(cr, left, y);
  cairo_curve_to(cr, left - 2, top, right + 2, top, right, y);
  cairo_close_path(cr);
}

// A hat sitting on the head, 100 x 56 units, its brim at y 40: "kind" straw, top, sun or beanie.
void scarecrowHat(cairo_t* cr, const Params& p, double w, double h) {
  designUnits(cr, w, h, 100, 56);
  const std::string kind = p.str("kind", "straw");
  const Rgba c = p.color("color", "#f2c94c");
  const Rgba band = p.color("band", "#e84a3a");
  if (kind == "beanie") {
    pathEllipse(cr, 50, 7, 8, 7);  // the pompom
    fillOutline(cr, band, 1.5);
    pathDome(cr, 18, 82, 40, 6);
    fillOutline(cr, c, 2);
    for (double y : {20.0, 30.0}) line(cr, 22, y, 78, y, band, 4);
    pathRoundRect(cr, 14, 36, 72, 12, 5);
    fillOutline(cr, c.darker(0.85), 2);
    return;
  }
  if (kind == "top") {
    pathEllipse(cr, 50, 42, 44, 7);
    fillOutline(cr, c, 2);
    pathRoundRect(cr, 27, 2, 46, 40, 4);
    fillOutline(cr, c, 2);
    cairo_rectangle(cr, 27, 29, 46, 8);
    fillOnly(cr, band);
    pathEllipse(cr, 64, 33, 5, 5);
    fillOutline(cr, {1, 0.85, 0.2, 1}, 1);
    return;
  }
  // Straw and sun hats: a wide brim and a round crown with a band; the sun hat has a flower.
  pathEllipse(cr, 50, 40, 49, 10);
  fillOutline(cr, c, 2);
  pathDome(cr, 24, 76, 40, 4);
  fillOutline(cr, c, 2);
  if (kind == "straw")
    for (double x = 30; x <= 70; x += 8) line(cr, x, 14, x + 2, 36, c.darker(0.8), 1.2);
  cairo_rectangle(cr, 24, 30, 52, 7);
  fillOnly(cr, band);
  if (kind == "sun") {
    for (int i = 0; i < 5; ++i) {
      const double a = i * 2 * M_PI / 5;
      pathEllipse(cr, 68 + std::cos(a) * 5, 30 + std::sin(a) * 5, 4, 4);
    }
    fillOutline(cr, {1, 1, 1, 1}, 1);
    pathEllipse(cr, 68, 30, 3, 3);
    fillOutline(cr, {1, 0.8, 0.2, 1}, 1);
  } else {
    strawTuft(cr, 6, 42, M_PI * 0.9, 0.6, 8, 3);
    strawTuft(cr, 94, 42, M_PI * 0.1, 0.6, 8, 3);
  }
}

}  // namespace

void registerClothes(Registry& r) {
  r["scarecrow"] = scarecrow;
  r["scarecrowShirt"] = scarecrowShirt;
  r["dungarees"] = dungarees;
  r["chestPiece"] = chestPiece;
  r["glove"] = glove;
  r["scarecrowHat"] = scarecrowHat;
}

}  // namespace artgen
