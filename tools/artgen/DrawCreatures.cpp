// Small animals of the mini-games: crow, butterfly, mouse, spider, snail, caterpillar, mole.
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

// A twentieth of the shorter side, held at 0.8 or more so that tiny sprites keep their outline.
double lineOf(double w, double h) { return std::max(0.8, std::min(w, h) * 0.05); }

// The pupil sits a little right of the centre whichever way the animal faces. With r = 10 it is 2
// off centre with radius 5.5, so it reaches 7.5 and stays inside the white.
void eye(cairo_t* cr, double x, double y, double r) {
  pathEllipse(cr, x, y, r, r);
  fillOnly(cr, {1, 1, 1, 1});
  pathEllipse(cr, x + r * 0.2, y, r * 0.55, r * 0.55);
  fillOnly(cr, {0.1, 0.1, 0.1, 1});
}

// The crow flying to the left; its frames beat the wings (frame order on the sheet differs from play).
void crow(cairo_t* cr, const Params& p, double w, double h) {
  int frame = p.integer("frame", 1);
  // Sheet frame -> wing position: the play order 4, 6, 1, 2, 3, 5 sweeps the wing down and up.
  static constexpr double kWing[] = {0, -0.2, 0.3, 0.8, -0.9, 0.55, -0.55};
  // Slot 0 of the table is a filler because frames count from 1; the clamp keeps a frame of 0 or 9
  // from reading the filler or running past the end.
  double wing = kWing[std::clamp(frame, 1, 6)];
  double lw = lineOf(w, h);
  Rgba c = p.color("color", "#2f2f3a");
  // Painted from back to front: body, tail, head, beak and eye, with the near wing last so that it
  // lies over the body.
  pathEllipse(cr, w * 0.52, h * 0.55, w * 0.3, h * 0.2);
  fillOutline(cr, c, lw);
  pathPolygon(cr, {w * 0.78, h * 0.5, w * 0.98, h * 0.4, w * 0.98, h * 0.7});
  fillOutline(cr, c, lw);
  pathEllipse(cr, w * 0.22, h * 0.45, w * 0.14, h * 0.16);
  fillOutline(cr, c, lw);
  pathPolygon(cr, {w * 0.1, h * 0.42, w * 0.0, h * 0.5, w * 0.1, h * 0.52});
  fillOutline(cr, {1, 0.75, 0.1, 1}, lw * 0.6);
  eye(cr, w * 0.2, h * 0.42, h * 0.05);
  // Only the wing's tip moves, its root staying on the body. A wing value of 0.8 lifts the tip to
  // 0.14 h, and -0.9 drops it to 0.905 h.
  pathPolygon(cr, {w * 0.4, h * 0.5, w * 0.7, h * 0.5, w * 0.62, h * (0.5 - 0.45 * wing)});
  fillOutline(cr, c.lighter(0.15), lw);
}

void butterfly(cairo_t* cr, const Params& p, double w, double h) {
  int frame = p.integer("frame", 1);
  // The second frame half closes the wings. The factor scales both their width and their distance
  // from the middle, so they stay close to the body: at w = 100 an upper wing's centre moves from
  // 25 to 11.25 and its half width from 24 to 10.8.
  double k = frame == 2 ? 0.45 : 1.0;
  Rgba c = p.color("color", "#ff8ad0");
  double lw = lineOf(w, h);
  for (int side : {-1, 1}) {
    pathEllipse(cr, w / 2 + side * w * 0.25 * k, h * 0.38, w * 0.24 * k, h * 0.22);
    pathEllipse(cr, w / 2 + side * w * 0.2 * k, h * 0.68, w * 0.18 * k, h * 0.16);
  }
  fillOutline(cr, c, lw);
  for (int side : {-1, 1}) pathEllipse(cr, w / 2 + side * w * 0.25 * k, h * 0.38, w * 0.08 * k, h * 0.07);
  fillOnly(cr, {1, 0.95, 0.4, 1});
  pathRoundRect(cr, w * 0.45, h * 0.25, w * 0.1, h * 0.6, w * 0.05);
  fillOnly(cr, {0.25, 0.2, 0.25, 1});
  // No colour is set for the feelers, so they are stroked in the source colour current after the
  // body's fill.
  cairo_move_to(cr, w * 0.48, h * 0.27);
  cairo_line_to(cr, w * 0.4, h * 0.08);
  cairo_move_to(cr, w * 0.52, h * 0.27);
  cairo_line_to(cr, w * 0.6, h * 0.08);
  cairo_set_line_width(cr, lw * 0.6);
  cairo_stroke(cr);
}

// The mouse running to the right; frames move its legs.
void mouse(cairo_t* cr, const Params& p, double w, double h) {
  int frame = p.integer("frame", 1);
  Rgba c = p.color("color", "#9a9aa8");
  double lw = lineOf(w, h);
  // The tail comes before the body, which then hides its root.
  cairo_move_to(cr, w * 0.2, h * 0.6);
  cairo_curve_to(cr, w * 0.05, h * 0.6, w * 0.05, h * 0.3, 0, h * 0.35);
  setColor(cr, {0.9, 0.6, 0.65, 1});
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
  // Odd frames bring the two feet together and even frames spread them: at w = 100 they stand at
  // 40 and 60, then at 30 and 70.
  double step = (frame % 2 ? 1 : -1) * w * 0.05;
  for (double x : {0.35, 0.65}) {
    pathEllipse(cr, w * x + step * (x < 0.5 ? 1 : -1), h * 0.9, w * 0.05, h * 0.08);
  }
  fillOnly(cr, {0.9, 0.6, 0.65, 1});
  pathEllipse(cr, w * 0.48, h * 0.6, w * 0.3, h * 0.3);
  fillOutline(cr, c, lw);
  pathEllipse(cr, w * 0.78, h * 0.55, w * 0.16, h * 0.26);
  fillOutline(cr, c, lw);
  pathEllipse(cr, w * 0.72, h * 0.25, w * 0.08, h * 0.2);
  fillOutline(cr, {0.95, 0.7, 0.75, 1}, lw);
  pathEllipse(cr, w * 0.95, h * 0.6, w * 0.03, h * 0.06);
  fillOnly(cr, {0.9, 0.4, 0.5, 1});
  eye(cr, w * 0.82, h * 0.48, h * 0.07);
}

// The spider from above; frames swing the legs and roll the eyes.
void spider(cairo_t* cr, const Params& p, double w, double h) {
  int frame = p.integer("frame", 1);
  Rgba c = p.color("color", "#3a3050");
  double lw = lineOf(w, h);
  // Repeats every three frames: frame 1 gives 0, frame 2 gives 0.15 and frame 3 gives -0.15
  // radians.
  double swing = (frame % 3 - 1) * 0.15;
  setColor(cr, c);
  cairo_set_line_width(cr, lw * 1.2);
  for (int side : {-1, 1})
    for (int i = 0; i < 4; ++i) {
      // The four legs of a side fan out evenly around the horizontal, from -0.675 to 0.675 radians
      // at rest. Neighbouring legs swing in opposite directions, and the other side mirrors them
      // because side flips x alone.
      double a = (i - 1.5) * 0.45 + swing * (i % 2 ? 1 : -1);
      double x0 = w / 2, y0 = h * 0.55;
      double x1 = x0 + side * w * 0.3 * std::cos(a), y1 = y0 + h * 0.25 * std::sin(a) - h * 0.1;
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
      cairo_line_to(cr, x1 + side * w * 0.15, y1 + h * 0.18);
    }
  // The legs are stroked before the body, so it covers the point where they meet.
  cairo_stroke(cr);
  pathEllipse(cr, w / 2, h * 0.6, w * 0.24, h * 0.24);
  fillOutline(cr, c, lw);
  pathEllipse(cr, w / 2, h * 0.32, w * 0.16, h * 0.14);
  fillOutline(cr, c, lw);
  // The eyes stay centred up to frame 4, then shift sideways: frame 5 gives -0.02 h, frame 6 gives
  // 0 and frame 7 gives 0.02 h.
  double look = (frame >= 5 ? (frame - 6) : 0) * h * 0.02;
  eye(cr, w * 0.44 + look, h * 0.3, h * 0.06);
  eye(cr, w * 0.56 + look, h * 0.3, h * 0.06);
}

void snail(cairo_t* cr, const Params& p, double w, double h) {
  double lw = lineOf(w, h);
  cairo_move_to(cr, w * 0.05, h * 0.95);
  cairo_line_to(cr, w * 0.85, h * 0.95);
  cairo_curve_to(cr, w * 0.95, h * 0.95, w * 0.98, h * 0.55, w * 0.85, h * 0.5);
  cairo_line_to(cr, w * 0.8, h * 0.75);
  cairo_line_to(cr, w * 0.05, h * 0.8);
  cairo_close_path(cr);
  fillOutline(cr, {0.75, 0.85, 0.45, 1}, lw);
  cairo_move_to(cr, w * 0.85, h * 0.55);
  cairo_line_to(cr, w * 0.82, h * 0.25);
  cairo_move_to(cr, w * 0.9, h * 0.55);
  cairo_line_to(cr, w * 0.95, h * 0.28);
  setColor(cr, {0.45, 0.55, 0.25, 1});
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
  pathEllipse(cr, w * 0.4, h * 0.5, w * 0.32, h * 0.38);
  fillOutline(cr, p.color("color", "#d9822b"), lw);
  cairo_new_path(cr);
  // The spiral's radius grows with its angle, by 0.025 w per radian. It ends near 0.25 w after a
  // little over one and a half turns, inside the shell's half width of 0.32 w.
  for (double t = 0; t < 10; t += 0.2) {
    double r = w * 0.025 * t;
    double x = w * 0.4 + std::cos(t) * r, y = h * 0.5 + std::sin(t) * r * 1.1;
    if (t == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  setColor(cr, {0.55, 0.3, 0.1, 1});
  cairo_stroke(cr);
}

void caterpillar(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#8bd14a");
  double lw = lineOf(w, h);
  int n = 5;
  // The segments are 0.15 w apart but 0.24 w wide, so each one overlaps the one before it. Odd
  // ones sit higher, at 0.52 h against 0.65 h, which gives the body its wave.
  for (int i = 0; i < n; ++i) {
    double x = w * (0.15 + 0.15 * i), y = h * (0.6 + (i % 2 ? -0.08 : 0.05));
    pathEllipse(cr, x, y, w * 0.12, h * 0.3);
    fillOutline(cr, i % 2 ? c : c.lighter(0.2), lw);
  }
  pathEllipse(cr, w * 0.85, h * 0.45, w * 0.14, h * 0.38);
  fillOutline(cr, c.darker(0.9), lw);
  eye(cr, w * 0.88, h * 0.38, h * 0.1);
}

// The mole: part "back" is the body behind the hill, "front" the paws and nose in front of it.
void mole(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#6b4a3a");
  double lw = lineOf(w, h);
  // A part other than "front", including none at all, falls through to the body.
  if (p.str("part") == "front") {
    for (double x : {0.3, 0.7}) {
      pathEllipse(cr, w * x, h * 0.85, w * 0.13, h * 0.1);
      fillOutline(cr, {0.98, 0.72, 0.7, 1}, lw);
    }
    return;
  }
  pathEllipse(cr, w / 2, h * 0.55, w * 0.4, h * 0.45);
  fillOutline(cr, c, lw);
  pathEllipse(cr, w / 2, h * 0.6, w * 0.22, h * 0.18);
  fillOnly(cr, c.lighter(0.35));
  pathEllipse(cr, w / 2, h * 0.5, w * 0.08, h * 0.06);
  fillOnly(cr, {1, 0.5, 0.6, 1});
  eye(cr, w * 0.38, h * 0.33, h * 0.06);
  eye(cr, w * 0.62, h * 0.33, h * 0.06);
}

// A molehill: a dome of earth, or ("grass") a fringe of grass along its foot.
void moleHill(cairo_t* cr, const Params& p, double w, double h) {
  if (p.flag("grass")) {
    for (int i = 0; i < 12; ++i) {
      double x = w * (0.04 + i * 0.083);
      // Each blade is a triangle 0.07 w wide on a spacing of 0.083 w, its tip left of the middle
      // so that the fringe leans.
      pathPolygon(cr, {x, h, x + w * 0.03, h * 0.2, x + w * 0.07, h});
      fillOnly(cr, i % 2 ? Rgba{0.35, 0.7, 0.25, 1} : Rgba{0.45, 0.8, 0.3, 1});
    }
    return;
  }
  cairo_move_to(cr, 0, h);
  // The control points at 0.1 h pull the curve up without it reaching them; the top of the dome
  // lies at 0.325 h.
  cairo_curve_to(cr, w * 0.15, h * 0.1, w * 0.85, h * 0.1, w, h);
  cairo_close_path(cr);
  fillOutline(cr, p.color("color", "#8a5a30"), lineOf(w, h));
}

}  // namespace

// The keys are the names by which drawings are looked up, so renaming one here breaks its callers.
void registerCreatures(Registry& r) {
  r["crow"] = crow;
  r["butterfly"] = butterfly;
  r["mouse"] = mouse;
  r["spider"] = spider;
  r["snail"] = snail;
  r["caterpillar"] = caterpillar;
  r["mole"] = mole;
  r["mole_hill"] = moleHill;
}

}  // namespace artgen
