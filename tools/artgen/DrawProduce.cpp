// Fruit, vegetables and flowers as single pieces, piles, icons and speech bubbles.
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

// Same value as kLeaf in DrawPlants.cpp. Each file has its own copy, so change both to keep the
// greens of plants and produce matching.
const Rgba kLeaf{0.3, 0.72, 0.22, 1};
const Rgba kStem{0.45, 0.3, 0.12, 1};

double lineOf(double s) { return std::max(0.8, s * 0.045); }

// Call this after the body is filled, with top near the body's upper edge: the stem starts 0.06 *
// s below top, so its root overlaps the fruit and leaves no gap.
void stemAndLeaf(cairo_t* cr, double cx, double top, double s) {
  cairo_move_to(cr, cx, top + s * 0.06);
  cairo_curve_to(cr, cx, top - s * 0.04, cx + s * 0.04, top - s * 0.1, cx + s * 0.06, top - s * 0.14);
  setColor(cr, kStem);
  cairo_set_line_width(cr, s * 0.06);
  // The round cap stays set on cr after the return, until it is changed or a surrounding
  // cairo_restore undoes it.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  pathLeaf(cr, cx + s * 0.03, top - s * 0.06, s * 0.26, s * 0.08, -0.35);
  fillOutline(cr, kLeaf, lineOf(s) * 0.7);
}

// Builds the outline clockwise from the dip at the top, the left half mirroring the right. rx and
// ry are fractions of s. The upper control points lie at 1.15 * ry, above the dip at 0.8 * ry,
// which raises the shoulders; the lower ones at 1.05 against 0.9 do the same for the underside.
void roundFruit(cairo_t* cr, double cx, double cy, double s, const Rgba& c, double rx = 0.42,
                double ry = 0.4) {
  cairo_move_to(cr, cx, cy - s * ry * 0.8);
  cairo_curve_to(cr, cx + s * rx * 0.5, cy - s * ry * 1.15, cx + s * rx * 1.1, cy - s * ry * 0.7, cx + s * rx,
                 cy + s * ry * 0.1);
  cairo_curve_to(cr, cx + s * rx * 0.9, cy + s * ry * 0.9, cx + s * rx * 0.3, cy + s * ry * 1.05, cx,
                 cy + s * ry * 0.9);
  cairo_curve_to(cr, cx - s * rx * 0.3, cy + s * ry * 1.05, cx - s * rx * 0.9, cy + s * ry * 0.9, cx - s * rx,
                 cy + s * ry * 0.1);
  cairo_curve_to(cr, cx - s * rx * 1.1, cy - s * ry * 0.7, cx - s * rx * 0.5, cy - s * ry * 1.15, cx,
                 cy - s * ry * 0.8);
  cairo_close_path(cr);
  fillOutline(cr, c, lineOf(s));
  shine(cr, cx, cy, s * rx, s * ry);
}

// Places round petals evenly on a circle, the first pointing right. Their centres are 0.55 and
// their radii 0.5 of the petal length, so the flower reaches 1.05 times that length: 0.315 * s for
// a petalLen of 0.3. Each petal is outlined separately, so later ones overlap earlier ones.
void flowerHead(cairo_t* cr, double cx, double cy, double s, const Rgba& petal, const Rgba& heart, int petals,
                double petalLen) {
  for (int i = 0; i < petals; ++i) {
    double a = 2 * M_PI * i / petals;
    pathEllipse(cr, cx + std::cos(a) * s * petalLen * 0.55, cy + std::sin(a) * s * petalLen * 0.55,
                s * petalLen * 0.5, s * petalLen * 0.5);
    fillOutline(cr, petal, lineOf(s) * 0.7);
  }
  // Drawn last to cover the middle, where the petals crowd together.
  pathEllipse(cr, cx, cy, s * 0.12, s * 0.12);
  fillOutline(cr, heart, lineOf(s) * 0.7);
}

// Call this before drawing the flower, so that the head covers the stem's upper end. The leaves
// follow the midpoint: with bottom 0.5 * s below top, they start 0.3 and 0.4 of s below top.
void stemWithLeaves(cairo_t* cr, double cx, double top, double bottom, double s) {
  cairo_move_to(cr, cx, top);
  cairo_line_to(cr, cx, bottom);
  setColor(cr, kLeaf.darker(0.8));
  cairo_set_line_width(cr, s * 0.06);
  cairo_stroke(cr);
  pathLeaf(cr, cx, (top + bottom) * 0.5 + s * 0.05, s * 0.25, s * 0.07, -0.5);
  pathLeaf(cr, cx, (top + bottom) * 0.5 + s * 0.15, s * 0.25, s * 0.07, M_PI + 0.5);
  fillOutline(cr, kLeaf, lineOf(s) * 0.6);
}

}  // namespace

// Paints one piece around (cx, cy) in the current transform, with s as its overall size, and picks
// the shape by comparing kind with each name in turn. It stands outside the unnamed namespace
// because DrawPlants.cpp calls it for crops and blooms. Within a branch, order matters: what comes
// later lies on top.
void drawProduce(cairo_t* cr, const std::string& kind, double cx, double cy, double s, const Params& p) {
  double lw = lineOf(s);
  if (kind == "apple") {
    roundFruit(cr, cx, cy + s * 0.05, s, p.color("color", "#e8322c"));
    // The dip of roundFruit is at 0.05 - 0.4 * 0.8 = -0.27 of s from cy, which is where the stem
    // is set. Changing the apple's offset or default ry means changing this number too.
    stemAndLeaf(cr, cx, cy - s * 0.27, s);
  } else if (kind == "pear") {
    const Rgba c = p.color("color", "#b8d53a");
    cairo_move_to(cr, cx, cy - s * 0.38);
    cairo_curve_to(cr, cx + s * 0.16, cy - s * 0.38, cx + s * 0.14, cy - s * 0.08, cx + s * 0.3,
                   cy + s * 0.12);
    cairo_curve_to(cr, cx + s * 0.45, cy + s * 0.35, cx + s * 0.2, cy + s * 0.46, cx, cy + s * 0.46);
    cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.46, cx - s * 0.45, cy + s * 0.35, cx - s * 0.3,
                   cy + s * 0.12);
    cairo_curve_to(cr, cx - s * 0.14, cy - s * 0.08, cx - s * 0.16, cy - s * 0.38, cx, cy - s * 0.38);
    cairo_close_path(cr);
    fillOutline(cr, c, lw);
    shine(cr, cx, cy + s * 0.15, s * 0.3, s * 0.3);
    // The smaller size shortens the stem to suit the narrow neck; its root still starts inside the
    // body, about 0.32 * s above cy.
    stemAndLeaf(cr, cx, cy - s * 0.37, s * 0.8);
  } else if (kind == "plum") {
    pathEllipse(cr, cx, cy + s * 0.04, s * 0.36, s * 0.4);
    fillOutline(cr, p.color("color", "#7b3fa8"), lw);
    // The seam runs from 0.3 * s above to 0.4 * s below cy, inside the body's range of 0.36 above
    // to 0.44 below, so it does not cross the outline.
    cairo_move_to(cr, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.12, cy - s * 0.1, cx + s * 0.12, cy + s * 0.2, cx, cy + s * 0.4);
    setColor(cr, {0.3, 0.12, 0.45, 0.6});
    cairo_set_line_width(cr, lw * 0.7);
    cairo_stroke(cr);
    shine(cr, cx, cy, s * 0.36, s * 0.4);
    stemAndLeaf(cr, cx, cy - s * 0.33, s * 0.8);
  } else if (kind == "lemon") {
    // Shapes that need tilting are drawn around a moved and rotated origin. The restore at the end
    // of the branch must match this save, or the tilt would carry over to whatever is drawn next.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.3);
    cairo_move_to(cr, -s * 0.48, 0);
    cairo_curve_to(cr, -s * 0.4, -s * 0.38, s * 0.4, -s * 0.38, s * 0.48, 0);
    cairo_curve_to(cr, s * 0.4, s * 0.38, -s * 0.4, s * 0.38, -s * 0.48, 0);
    cairo_close_path(cr);
    fillOutline(cr, p.color("color", "#ffe12e"), lw);
    shine(cr, 0, 0, s * 0.38, s * 0.3);
    cairo_restore(cr);
  } else if (kind == "orange") {
    pathEllipse(cr, cx, cy + s * 0.03, s * 0.42, s * 0.42);
    fillOutline(cr, p.color("color", "#ff9a1f"), lw);
    // Steps of 1.1 radians are slightly more than a sixth of a turn, so the six pores are not
    // quite evenly spaced. They lie at most 0.22 * s from the centre, well inside the radius of
    // 0.42 * s.
    for (int i = 0; i < 6; ++i) {
      pathEllipse(cr, cx + std::cos(i * 1.1) * s * 0.22, cy + std::sin(i * 1.1) * s * 0.2, s * 0.02,
                  s * 0.02);
      fillOnly(cr, {0.85, 0.5, 0.05, 0.7});
    }
    shine(cr, cx, cy, s * 0.42, s * 0.42);
    stemAndLeaf(cr, cx, cy - s * 0.36, s * 0.8);
  } else if (kind == "strawberry") {
    const Rgba c = p.color("color", "#f0283a");
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.5, cy + s * 0.05, cx - s * 0.45, cy - s * 0.35, cx, cy - s * 0.28);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.35, cx + s * 0.5, cy + s * 0.05, cx, cy + s * 0.45);
    cairo_close_path(cr);
    fillOutline(cr, c, lw);
    for (int i = 0; i < 9; ++i) {
      // Seeds form three rows of three, the middle row shifted right by 0.08 * s to stagger them:
      // i = 4 lands at cx + 0.08 * s, cy + 0.06 * s.
      double x = cx + ((i % 3) - 1) * s * 0.17 + (i / 3 == 1 ? s * 0.08 : 0),
             y = cy - s * 0.1 + (i / 3) * s * 0.16;
      pathEllipse(cr, x, y, s * 0.025, s * 0.035);
    }
    fillOnly(cr, {1, 0.92, 0.4, 1});
    // Angles from pi + 0.3 to pi + 2.7 lie in the upper half, as y grows downward, so the leaves
    // fan out over the top of the berry.
    for (int i = 0; i < 5; ++i) pathLeaf(cr, cx, cy - s * 0.3, s * 0.2, s * 0.06, M_PI + 0.3 + i * 0.6);
    fillOutline(cr, kLeaf, lw * 0.6);
  } else if (kind == "tomato") {
    pathEllipse(cr, cx, cy + s * 0.05, s * 0.45, s * 0.38);
    fillOutline(cr, p.color("color", "#ee3524"), lw);
    shine(cr, cx, cy + s * 0.05, s * 0.45, s * 0.38);
    // The angles run from 1.1 to 1.9 pi, symmetrical around straight up at 1.5 pi.
    for (int i = 0; i < 5; ++i)
      pathLeaf(cr, cx, cy - s * 0.28, s * 0.2, s * 0.05, M_PI * 0.1 + i * M_PI * 0.2 + M_PI);
    fillOutline(cr, kLeaf, lw * 0.6);
  } else if (kind == "cucumber") {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.6);
    // The corner radius is half the height, which turns both ends into half circles.
    pathRoundRect(cr, -s * 0.48, -s * 0.15, s * 0.96, s * 0.3, s * 0.15);
    fillOutline(cr, p.color("color", "#3e9b2f"), lw);
    // The dots run from -0.3 to 0.3 of s along the length and alternate between the two sides of
    // the middle line.
    for (int i = 0; i < 6; ++i)
      pathEllipse(cr, -s * 0.3 + i * s * 0.12, (i % 2 ? 1 : -1) * s * 0.05, s * 0.02, s * 0.02);
    fillOnly(cr, {0.75, 0.95, 0.6, 1});
    cairo_restore(cr);
  } else if (kind == "pepper") {
    const Rgba c = p.color("color", "#e8262b");
    cairo_move_to(cr, cx - s * 0.32, cy - s * 0.22);
    cairo_curve_to(cr, cx - s * 0.4, cy + s * 0.25, cx - s * 0.2, cy + s * 0.45, cx - s * 0.05, cy + s * 0.4);
    cairo_curve_to(cr, cx, cy + s * 0.45, cx + s * 0.05, cy + s * 0.45, cx + s * 0.1, cy + s * 0.4);
    cairo_curve_to(cr, cx + s * 0.25, cy + s * 0.45, cx + s * 0.4, cy + s * 0.25, cx + s * 0.32,
                   cy - s * 0.22);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.32, cx - s * 0.2, cy - s * 0.32, cx - s * 0.32,
                   cy - s * 0.22);
    cairo_close_path(cr);
    fillOutline(cr, c, lw);
    shine(cr, cx, cy + s * 0.05, s * 0.3, s * 0.35);
    // The stalk reaches down to 0.24 * s above cy, while the top edge bulges to about 0.295 * s,
    // so the two overlap without a gap.
    pathRoundRect(cr, cx - s * 0.06, cy - s * 0.42, s * 0.12, s * 0.18, s * 0.04);
    fillOutline(cr, kLeaf, lw * 0.6);
  } else if (kind == "aubergine") {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, 0.5);
    cairo_move_to(cr, 0, -s * 0.4);
    cairo_curve_to(cr, s * 0.22, -s * 0.4, s * 0.3, s * 0.4, 0, s * 0.46);
    cairo_curve_to(cr, -s * 0.3, s * 0.4, -s * 0.22, -s * 0.4, 0, -s * 0.4);
    cairo_close_path(cr);
    fillOutline(cr, p.color("color", "#5b2a86"), lw);
    shine(cr, 0, s * 0.1, s * 0.2, s * 0.3);
    // Unlike the leaves on the tomato, these point down around pi/2, from the tip of the fruit
    // over its body.
    for (int i = 0; i < 3; ++i) pathLeaf(cr, 0, -s * 0.4, s * 0.2, s * 0.06, M_PI / 2 + (i - 1) * 0.8);
    fillOutline(cr, kLeaf, lw * 0.6);
    cairo_restore(cr);
  } else if (kind == "peas") {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.4);
    cairo_move_to(cr, -s * 0.48, 0);
    // The upper control points lie farther out than the lower ones (0.28 against 0.2), so the pod
    // bulges more on its upper side.
    cairo_curve_to(cr, -s * 0.3, -s * 0.28, s * 0.3, -s * 0.28, s * 0.48, 0);
    cairo_curve_to(cr, s * 0.3, s * 0.2, -s * 0.3, s * 0.2, -s * 0.48, 0);
    cairo_close_path(cr);
    fillOutline(cr, p.color("color", "#6cc644"), lw);
    for (int i = 0; i < 4; ++i) {
      // Centres are 0.16 * s apart and the radius is 0.08 * s, so the four peas just touch, from
      // -0.24 to 0.24 of s.
      pathEllipse(cr, -s * 0.24 + i * s * 0.16, -s * 0.03, s * 0.08, s * 0.08);
      fillOutline(cr, {0.55, 0.88, 0.35, 1}, lw * 0.5);
    }
    cairo_restore(cr);
  } else if (kind == "lettuce") {
    for (int i = 0; i < 7; ++i) {
      // Seven leaves fan 1.35 radians to either side of straight up, in two alternating greens;
      // the pale heart is drawn afterwards, over their inner ends.
      double a = -M_PI / 2 + (i - 3) * 0.45;
      pathEllipse(cr, cx + std::cos(a) * s * 0.18, cy + s * 0.08 + std::sin(a) * s * 0.18, s * 0.24,
                  s * 0.22);
      fillOutline(cr, i % 2 ? Rgba{0.55, 0.85, 0.3, 1} : Rgba{0.42, 0.76, 0.22, 1}, lw * 0.7);
    }
    pathEllipse(cr, cx, cy + s * 0.12, s * 0.2, s * 0.18);
    fillOutline(cr, {0.72, 0.93, 0.45, 1}, lw * 0.7);
  } else if (kind == "pumpkin") {
    const Rgba c = p.color("color", "#ff8c1a");
    // The middle rib must come last, as it overlaps both sides. It is narrower and lighter, which
    // makes it look nearest.
    for (int i : {-1, 1, 0}) {
      pathEllipse(cr, cx + i * s * 0.2, cy + s * 0.08, s * (i == 0 ? 0.22 : 0.26), s * 0.33);
      fillOutline(cr, i == 0 ? c.lighter(0.1) : c, lw);
    }
    pathRoundRect(cr, cx - s * 0.05, cy - s * 0.35, s * 0.1, s * 0.14, s * 0.03);
    fillOutline(cr, kStem, lw * 0.6);
    pathLeaf(cr, cx + s * 0.04, cy - s * 0.28, s * 0.24, s * 0.08, -0.2);
    fillOutline(cr, kLeaf, lw * 0.6);
  } else if (kind == "cauliflower") {
    // The leaves go first so that the white bumps cover their inner parts and only the outer ends
    // show.
    for (int i = 0; i < 4; ++i)
      pathLeaf(cr, cx, cy + s * 0.2, s * 0.45, s * 0.14, -M_PI / 2 + (i - 1.5) * 0.7);
    fillOutline(cr, kLeaf, lw * 0.7);
    // The order sets the overlap: the last bump, near the centre, lies on top of the others.
    const double bumps[][2] = {{-0.18, 0}, {0.18, 0}, {0, -0.12}, {-0.1, 0.1}, {0.1, 0.1}, {0, 0.05}};
    for (const auto& b : bumps) {
      pathEllipse(cr, cx + b[0] * s, cy + b[1] * s, s * 0.17, s * 0.15);
      fillOutline(cr, {0.98, 0.96, 0.86, 1}, lw * 0.6);
    }
  } else if (kind == "red_cabbage" || kind == "cabbage") {
    const Rgba c = p.color("color", "#9b3b8f");
    pathEllipse(cr, cx, cy + s * 0.04, s * 0.44, s * 0.4);
    fillOutline(cr, c, lw);
    cairo_set_line_width(cr, lw * 0.7);
    setColor(cr, c.lighter(0.45));
    for (int i = 0; i < 3; ++i) {
      // cairo_arc adds a line from the current point, if there is one, to the start of the arc.
      // Clearing the path first keeps the vein free of such a line.
      cairo_new_path(cr);
      cairo_arc(cr, cx - s * 0.05 + i * s * 0.05, cy + s * 0.04, s * (0.32 - i * 0.09), -2.5 + i * 0.3,
                0.2 + i * 0.2);
      cairo_stroke(cr);
    }
    shine(cr, cx, cy, s * 0.44, s * 0.4);
  } else if (kind == "rose") {
    stemWithLeaves(cr, cx, cy, cy + s * 0.5, s);
    const Rgba c = p.color("color", "#e8294a");
    pathEllipse(cr, cx, cy - s * 0.1, s * 0.3, s * 0.28);
    fillOutline(cr, c, lw);
    setColor(cr, c.darker(0.6));
    cairo_set_line_width(cr, lw * 0.8);
    // Three arcs of 3.2 radians, with radii 0.2, 0.14 and 0.08 of s, each start one radian further
    // round, which suggests rolled petals.
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + s * 0.02 * i, cy - s * 0.12, s * (0.2 - i * 0.06), 0.3 + i, 3.5 + i);
      cairo_stroke(cr);
    }
  } else if (kind == "daisy") {
    stemWithLeaves(cr, cx, cy, cy + s * 0.5, s);
    flowerHead(cr, cx, cy - s * 0.1, s, p.color("color", "#ffffff"), {1, 0.82, 0.1, 1}, 10, 0.3);
  } else if (kind == "tulip" || kind == "tulips") {
    stemWithLeaves(cr, cx, cy, cy + s * 0.5, s);
    const Rgba c = p.color("color", "#ff4f7a");
    // The rim zigzags from left to right, with three points and two notches at 0.2 * s above cy.
    // The bowl then closes 0.05 * s below cy, which hides the stem's end at cy.
    cairo_move_to(cr, cx - s * 0.24, cy - s * 0.35);
    cairo_line_to(cr, cx - s * 0.12, cy - s * 0.2);
    cairo_line_to(cr, cx, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.12, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.24, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.05, cx + s * 0.15, cy + s * 0.05, cx, cy + s * 0.05);
    cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.05, cx - s * 0.3, cy - s * 0.05, cx - s * 0.24,
                   cy - s * 0.35);
    cairo_close_path(cr);
    fillOutline(cr, c, lw);
  } else if (kind == "violet") {
    stemWithLeaves(cr, cx, cy, cy + s * 0.5, s);
    flowerHead(cr, cx, cy - s * 0.1, s, p.color("color", "#8a4fd8"), {1, 0.9, 0.3, 1}, 5, 0.32);
  } else if (kind == "orchid") {
    stemWithLeaves(cr, cx, cy, cy + s * 0.5, s);
    const Rgba c = p.color("color", "#f07cd0");
    // Five petals a fifth of a turn apart share one root, the first pointing straight up; the
    // yellow centre is placed over that root.
    for (int i = 0; i < 5; ++i)
      pathLeaf(cr, cx, cy - s * 0.1, s * 0.36, s * 0.13, -M_PI / 2 + i * 2 * M_PI / 5);
    fillOutline(cr, c, lw * 0.8);
    pathEllipse(cr, cx, cy - s * 0.06, s * 0.1, s * 0.12);
    fillOutline(cr, {1, 0.85, 0.3, 1}, lw * 0.6);
  } else if (kind == "rake") {
    // Handle, bar and teeth are laid out upright around the origin and tilted together.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.7);
    pathRoundRect(cr, -s * 0.04, -s * 0.1, s * 0.08, s * 0.62, s * 0.04);
    fillOutline(cr, {0.78, 0.52, 0.25, 1}, lw);
    pathRoundRect(cr, -s * 0.3, -s * 0.2, s * 0.6, s * 0.1, s * 0.03);
    fillOutline(cr, {0.6, 0.65, 0.72, 1}, lw);
    for (int i = 0; i < 5; ++i) {
      // Teeth reach 0.02 * s into the bar. The fifth ends at -0.27 + 0.52 + 0.05 = 0.3 of s, flush
      // with the bar's right end.
      pathRoundRect(cr, -s * 0.27 + i * s * 0.13, -s * 0.42, s * 0.05, s * 0.24, s * 0.02);
      fillOutline(cr, {0.6, 0.65, 0.72, 1}, lw * 0.7);
    }
    cairo_restore(cr);
  } else {
    // An unknown kind still draws a plain circle, magenta unless p gives a colour, so a misspelt
    // name shows up in the picture.
    pathEllipse(cr, cx, cy, s * 0.4, s * 0.4);
    fillOutline(cr, p.color("color", "#ff00ff"), lw);
  }
}

namespace {

void produce(cairo_t* cr, const Params& p, double w, double h) {
  // The default scale leaves a margin around the piece: a 100 by 100 picture gives s = 92.
  double s = std::min(w, h) * p.num("scale", 0.92);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // The angle is given in degrees and turns the piece around the picture's centre, because the
  // origin was moved there first.
  cairo_rotate(cr, p.num("angle", 0) * M_PI / 180);
  drawProduce(cr, p.str("kind", "apple"), 0, 0, s, p);
  cairo_restore(cr);
  // These marks come after the restore, so they keep their place in the picture whatever the
  // angle, while their size still follows s.
  if (p.flag("spoiled")) {
    // A brown bruise and a worm hole mark a spoiled fruit.
    pathEllipse(cr, w * 0.6, h * 0.58, s * 0.14, s * 0.11);
    fillOnly(cr, {0.45, 0.3, 0.1, 0.85});
    pathEllipse(cr, w * 0.4, h * 0.45, s * 0.06, s * 0.06);
    fillOnly(cr, {0.3, 0.18, 0.05, 0.9});
  }
}

// A heap of pieces filling the box, the back row drawn first.
void pile(cairo_t* cr, const Params& p, double w, double h) {
  const std::string kind = p.str("kind", "apple");
  // Allows for three pieces side by side in the back row and two overlapping rows: a 300 by 170
  // box gives s = 100, with the back pieces at x = 66, 150 and 234.
  double s = std::min(w / 3.0, h / 1.7);
  const double spots[][2] = {{0.22, 0.45}, {0.5, 0.38}, {0.78, 0.45}, {0.35, 0.72}, {0.65, 0.72}};
  for (const auto& spot : spots) drawProduce(cr, kind, w * spot[0], h * spot[1], s, p);
}

// A speech bubble with its tail at the lower left.
void bubble(cairo_t* cr, const Params& p, double w, double h) {
  double lw = std::max(1.0, std::min(w, h) * 0.04);
  cairo_move_to(cr, w * 0.12, h - lw);
  // Both upper corners of the tail lie inside the ellipse, so the two shapes merge when filled
  // together.
  cairo_line_to(cr, w * 0.2, h * 0.68);
  cairo_line_to(cr, w * 0.38, h * 0.74);
  cairo_close_path(cr);
  // Taking lw off the radii keeps the border inside the picture: at 100 by 100 the ellipse spans y
  // = 4 to 80, and the stroke adds 2 outside.
  pathEllipse(cr, w / 2, h * 0.42, w / 2 - lw, h * 0.42 - lw);
  fillOnly(cr, p.color("color", "#ffffff"));
  // The ellipse is laid down again for the border, without the tail, so the stroke follows only
  // the round part.
  pathEllipse(cr, w / 2, h * 0.42, w / 2 - lw, h * 0.42 - lw);
  setColor(cr, p.color("border", "#8aa2b8"));
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
}

}  // namespace

// drawProduce has no key of its own: produce and pile wrap it, and the kind parameter chooses what
// they show.
void registerProduce(Registry& r) {
  r["produce"] = produce;
  r["pile"] = pile;
  r["bubble"] = bubble;
}

}  // namespace artgen
