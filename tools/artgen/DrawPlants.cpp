// Growing things: crops by stage, fruit trees, flower plants, leaves, grass, bushes, treetops.
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

const Rgba kLeaf{0.3, 0.72, 0.22, 1};
const Rgba kDarkLeaf{0.2, 0.55, 0.15, 1};
const Rgba kWood{0.55, 0.35, 0.17, 1};

// Keeps outlines visible on small drawings: at s = 20 the factor would give 0.7, so the floor of
// 0.8 applies. DrawProduce.cpp has its own lineOf with a factor of 0.045; each is local to its
// file.
double lineOf(double s) { return std::max(0.8, s * 0.035); }

// A tuft of leaves springing from (cx, base), n leaves of length len.
void leafTuft(cairo_t* cr, double cx, double base, double len, int n, const Rgba& c) {
  for (int i = 0; i < n; ++i) {
    // Fans the leaves over 1.9 radians around straight up, which is -pi/2 because y grows
    // downward: n = 3 gives offsets of -0.95, 0 and 0.95. For n = 1 the divisor stays 1 and the
    // single leaf stands upright.
    double a = -M_PI / 2 + (i - (n - 1) / 2.0) * (1.9 / std::max(1, n - 1));
    // Odd leaves are shorter and plain, even ones full length and lighter, so that neighbours can
    // be told apart.
    pathLeaf(cr, cx, base, len * (i % 2 ? 0.85 : 1.0), len * 0.22, a);
    fillOutline(cr, i % 2 ? c : c.lighter(0.15), lineOf(len) * 0.8);
  }
}

// A crop by kind and stage. Greenhouse crops: 1 seedling, 2 young plant, 3 half-ripe, 4 ripe, 5 picked.
// Garden crops (three stages): 1 sprout, 2 leafy, 3 ripe.
void crop(cairo_t* cr, const Params& p, double w, double h) {
  const std::string kind = p.str("kind", "tomato");
  int stage = p.integer("stage", 4);
  int stages = p.integer("stages", 5);
  double base = h - 1;
  double s = std::min(w, h);
  // The value of stages decides how stage is read: 3 selects the garden crops, and any other value
  // falls through to the greenhouse drawing below.
  if (stages == 3) {
    if (stage == 1) {
      leafTuft(cr, w / 2, base, s * 0.45, 3, kLeaf);
      return;
    }
    if (kind == "lettuce" || kind == "cabbage" || kind == "cauliflower") {
      double k = stage == 2 ? 0.6 : 0.95;
      cairo_save(cr);
      // The centre lies half the drawn size above the ground, so the head rests on it at either
      // size: with k = 0.6 the size is 0.48 * s and the centre 0.24 * s above base.
      cairo_translate(cr, w / 2, base - s * 0.4 * k);
      Params q = p;
      if (stage == 2 && kind != "lettuce") q = Params(nlohmann::json{{"color", "#6fbf3a"}});
      // At stage 2 all three kinds borrow the lettuce drawing; later, cabbage is drawn as
      // red_cabbage.
      drawProduce(cr,
                  stage == 2          ? "lettuce"
                  : kind == "cabbage" ? "red_cabbage"
                                      : kind,
                  0, 0, s * 0.8 * k, q);
      cairo_restore(cr);
      return;
    }
    leafTuft(cr, w / 2, base, s * (stage == 2 ? 0.55 : 0.7), 5, kLeaf);
    if (stage == 3) {
      const double spots[][2] = {{-0.22, -0.18}, {0.2, -0.22}, {0.0, -0.1}};
      double ps = kind == "pumpkin" ? s * 0.55 : s * 0.3;
      // A pumpkin is one large piece, centred because the zero factors below cancel its offsets.
      // Other kinds get three pieces of 0.3 * s; the first sits 0.22 * s left of the middle and
      // 0.15 + 0.09 = 0.24 of s above base.
      int count = kind == "pumpkin" ? 1 : 3;
      for (int i = 0; i < count; ++i)
        drawProduce(cr, kind, w / 2 + spots[i][0] * s * (count == 1 ? 0 : 1),
                    base - ps * 0.5 + spots[i][1] * s * (count == 1 ? 0 : 0.5), ps, p);
    }
    return;
  }
  if (stage == 1) {
    // A seedling in a little peat pot, as the player carries it.
    leafTuft(cr, w / 2, base - s * 0.25, s * 0.45, 4, kLeaf);
    // Drawn after the leaves, with its rim at 0.3 * s, above their root at 0.25 * s, so the pot
    // covers the foot of the tuft.
    pathPolygon(cr, {w / 2 - s * 0.2, base - s * 0.3, w / 2 + s * 0.2, base - s * 0.3, w / 2 + s * 0.15, base,
                     w / 2 - s * 0.15, base});
    fillOutline(cr, {0.6, 0.4, 0.22, 1}, lineOf(s));
    return;
  }
  // A staked plant with leaves; fruit appear green at stage 3 and coloured at stage 4.
  double height = h * (stage == 2 ? 0.6 : 0.95);
  cairo_move_to(cr, w / 2, base);
  cairo_curve_to(cr, w / 2 - s * 0.05, base - height * 0.4, w / 2 + s * 0.05, base - height * 0.7, w / 2,
                 base - height);
  setColor(cr, kDarkLeaf);
  cairo_set_line_width(cr, std::max(1.5, s * 0.05));
  cairo_stroke(cr);
  int pairs = stage == 2 ? 2 : 4;
  for (int i = 0; i < pairs; ++i) {
    // Four pairs sit at about 0.2, 0.39, 0.58 and 0.76 of the height, two pairs at 0.2 and 0.575.
    // Multiplying by 0.75 before dividing by pairs keeps the division in floating point.
    double y = base - height * (0.2 + 0.75 * i / pairs);
    pathLeaf(cr, w / 2, y, s * 0.3, s * 0.09, -0.4);
    pathLeaf(cr, w / 2, y - s * 0.05, s * 0.3, s * 0.09, M_PI + 0.4);
    fillOutline(cr, kLeaf, lineOf(s));
  }
  // A picked plant, stage 5, skips this block and keeps its stem and four leaf pairs.
  if (stage == 3 || stage == 4) {
    std::string fruitKind = kind == "peas" ? "peas" : kind;
    double fs = s * (kind == "aubergine" ? 0.55 : kind == "cucumber" ? 0.5 : 0.4);
    const double spots[][2] = {{-0.2, 0.32}, {0.2, 0.5}, {-0.15, 0.7}};
    int count = kind == "aubergine" ? 1 : kind == "tomato" ? 3 : 2;
    for (int i = 0; i < count; ++i) {
      Params q = p;
      // Unripe fruit gets fresh Params holding only the green, so a colour given for the ripe
      // fruit is not applied too early.
      if (stage == 3) q = Params(nlohmann::json{{"color", "#8fd14f"}});
      drawProduce(cr, fruitKind, w / 2 + spots[i][0] * s, base - height * spots[i][1] - fs * 0.2,
                  stage == 3 ? fs * 0.75 : fs, q);
    }
  }
}

// A fruit tree by phase: 1 sapling with a root ball, 2 young tree, 3 and 4 full crowns.
void fruitTree(cairo_t* cr, const Params& p, double w, double h) {
  int phase = p.integer("phase", 4);
  // The foot of the trunk is the image's anchor (125/233, 194/214); the grown crown fills the picture
  // above it, where the fruit rows hang.
  const double ux = w / 233, uy = h / 214;
  const double fx = 125 * ux, fy = 194 * uy;
  double s = std::min(w, h);
  double k = phase == 1 ? 0.45 : phase == 2 ? 0.7 : 1.0;
  // Crown measures use a 233 by 214 grid and shrink with k towards the foot: the centre is 120
  // units above it at full size (y = 74), but 54 at phase 1 (y = 140).
  const double cx = fx - 3 * ux, cy = fy - 120 * k * uy;
  const double rx = 100 * k * ux, ry = 66 * k * uy;
  // Half the trunk's width at the foot. The fixed 2 does not scale, so a sapling in a small
  // picture still has a visible trunk.
  double trunkW = s * 0.07 * k + 2;
  // The trunk runs up to the crown's centre; the blobs drawn next hide its upper end.
  pathPolygon(cr, {fx - trunkW, fy, fx + trunkW, fy, fx + trunkW * 0.6, cy, fx - trunkW * 0.6, cy});
  fillOutline(cr, kWood, lineOf(s));
  const double blobs[][3] = {
      {0, -0.45, 0.55}, {-0.55, -0.1, 0.45}, {0.55, -0.1, 0.45}, {-0.28, 0.35, 0.45}, {0.3, 0.35, 0.45}};
  Rgba green = p.color("color", "#4caf3a");
  for (const auto& b : blobs) {
    pathEllipse(cr, cx + b[0] * rx, cy + b[1] * ry, rx * b[2], ry * b[2] * 1.1);
    fillOutline(cr, green, lineOf(s));
  }
  // Highlights need a pass of their own: drawn in the loop above, they could be covered by the
  // blobs that follow.
  for (const auto& b : blobs) {
    pathEllipse(cr, cx + b[0] * rx - rx * 0.1, cy + b[1] * ry - ry * 0.15, rx * b[2] * 0.5, ry * b[2] * 0.5);
    fillOnly(cr, green.lighter(0.25));
  }
  if (phase == 1) {
    pathEllipse(cr, fx, fy - s * 0.02, s * 0.16, s * 0.05);
    fillOutline(cr, {0.55, 0.37, 0.2, 1}, lineOf(s));
  }
}

// A flower plant for the flower shop: stage 0 or 1 a sprout, 2 a stem with a bud, 3 the bloom.
void flowerPlant(cairo_t* cr, const Params& p, double w, double h) {
  int stage = p.integer("stage", 3);
  // The bloom is limited by height as well as width: at h = 100, s is 50 for w = 50 but never more
  // than 60 for wider pictures.
  double base = h - 1, s = std::min(w, h * 0.6);
  if (stage <= 1) {
    leafTuft(cr, w / 2, base, std::min(w * 0.8, h * 0.9), 3, kLeaf);
    return;
  }
  double top = stage == 2 ? h * 0.35 : h * 0.3;
  cairo_move_to(cr, w / 2, base);
  cairo_line_to(cr, w / 2, top);
  setColor(cr, kDarkLeaf);
  cairo_set_line_width(cr, std::max(1.5, w * 0.07));
  cairo_stroke(cr);
  if (stage == 2) {
    pathLeaf(cr, w / 2, h * 0.75, w * 0.4, w * 0.1, -0.6);
    pathLeaf(cr, w / 2, h * 0.65, w * 0.4, w * 0.1, M_PI + 0.6);
    fillOutline(cr, kLeaf, lineOf(s));
    pathEllipse(cr, w / 2, top, w * 0.13, h * 0.08);
    fillOutline(cr, p.color("color", "#ff4f7a").lighter(0.3), lineOf(s));
    return;
  }
  // The flower kinds bring a short stem that reaches half their size below the centre given here,
  // so it overlaps the long stem drawn above.
  drawProduce(cr, p.str("kind", "rose"), w / 2, top + s * 0.05, s * 0.95, p);
}

// One loose leaf, pointing right (or "left"), for the bloom's leaf slots and for particles.
void leaf(cairo_t* cr, const Params& p, double w, double h) {
  bool left = p.str("side") == "left";
  double lw = std::max(0.6, h * 0.06);
  // A margin of lw stays free at both ends for the outline: with w = 100 and h = 50 the leaf spans
  // 3 to 97. A left leaf is rooted at the right end and turned by pi.
  pathLeaf(cr, left ? w - lw : lw, h / 2, w - 2 * lw, h * 0.4, left ? M_PI : 0);
  fillOutline(cr, p.color("color", "#4caf3a"), lw);
  cairo_move_to(cr, left ? w - lw : lw, h / 2);
  cairo_line_to(cr, left ? w * 0.25 : w * 0.75, h / 2);
  setColor(cr, p.color("color", "#4caf3a").darker(0.7));
  cairo_set_line_width(cr, lw * 0.7);
  cairo_stroke(cr);
}

void grassTuft(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#5cbf3a");
  int blades = p.integer("blades", 7);
  for (int i = 0; i < blades; ++i) {
    // Feet spread from 0.1 to 0.9 of the width, and each tip leans outward to 1.3 times its foot's
    // distance from the middle. A single blade stands at 0.1 * w, since the divisor is kept at 1.
    double x = w * (0.1 + 0.8 * i / std::max(1, blades - 1));
    double tip = w / 2 + (x - w / 2) * 1.3;
    cairo_move_to(cr, x - w * 0.05, h);
    // The i % 3 term cycles the tips through 0.05, 0.175 and 0.3 of h from the top, which makes
    // the upper edge ragged.
    cairo_curve_to(cr, x, h * 0.6, x, h * 0.4, tip, h * (0.05 + 0.25 * (i % 3) / 2.0));
    cairo_curve_to(cr, x + w * 0.02, h * 0.4, x + w * 0.02, h * 0.6, x + w * 0.06, h);
    cairo_close_path(cr);
    fillOnly(cr, i % 2 ? c : c.darker(0.8));
  }
}

void bush(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#3f9e34");
  const double blobs[][3] = {{0.25, 0.62, 0.3}, {0.75, 0.62, 0.3}, {0.5, 0.45, 0.38}, {0.5, 0.7, 0.3}};
  // Table order is drawing order: later blobs cover parts of earlier outlines. The highlights wait
  // for a second pass, as in fruitTree.
  for (const auto& b : blobs) {
    pathEllipse(cr, w * b[0], h * b[1], w * b[2], h * b[2] * 1.1);
    fillOutline(cr, c, std::max(1.0, w * 0.02));
  }
  for (const auto& b : blobs) {
    pathEllipse(cr, w * b[0] - w * 0.05, h * b[1] - h * 0.08, w * b[2] * 0.45, h * b[2] * 0.35);
    fillOnly(cr, c.lighter(0.2));
  }
}

void trunk(cairo_t* cr, const Params& p, double w, double h) {
  pathPolygon(cr, {w * 0.3, h, w * 0.7, h, w * 0.62, 0, w * 0.38, 0});
  fillOutline(cr, p.color("color", "#8a5a2b"), std::max(1.0, w * 0.05));
  cairo_move_to(cr, w * 0.45, h * 0.7);
  cairo_line_to(cr, w * 0.5, h * 0.3);
  setColor(cr, {0.4, 0.25, 0.1, 0.6});
  cairo_set_line_width(cr, std::max(1.0, w * 0.03));
  cairo_stroke(cr);
}

}  // namespace

// The drawing functions are local to this file and are handed out through the registry. Each key
// must stay unique, because assigning to it again would replace the earlier function.
void registerPlants(Registry& r) {
  r["crop"] = crop;
  r["fruit_tree"] = fruitTree;
  r["flower_plant"] = flowerPlant;
  r["leaf"] = leaf;
  r["grass_tuft"] = grassTuft;
  r["bush"] = bush;
  r["trunk"] = trunk;
}

}  // namespace artgen
