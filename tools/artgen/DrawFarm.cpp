// The sticker album's farm: animals, buildings and farm things, and the animated-sticker sheet.
#include <algorithm>
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

// Thinner than a plain twentieth, since these pictures hold many small shapes: 3.5 percent of the
// shorter side, with a floor of 1.
double lineOf(double w, double h) { return std::max(1.0, std::min(w, h) * 0.035); }

// A dark eye with a glint to the upper left. With r = 10 the glint is 3 off centre each way with
// radius 3.5, so it stays inside the dark disc.
void eye(cairo_t* cr, double x, double y, double r) {
  pathEllipse(cr, x, y, r, r);
  fillOnly(cr, {0.1, 0.1, 0.1, 1});
  pathEllipse(cr, x - r * 0.3, y - r * 0.3, r * 0.35, r * 0.35);
  fillOnly(cr, {1, 1, 1, 1});
}

// A four-legged animal facing left: body colour, optional spots, head shape and ears by kind.
void quadruped(cairo_t* cr, double w, double h, const Rgba& body, const std::string& kind, double headLift) {
  // Layers run from legs to torso, markings, tail and then head, so later parts hide the joints of
  // earlier ones. headLift is a fraction of the height, and positive values raise the head.
  double lw = lineOf(w, h);
  Rgba legs = body.darker(0.8);
  // The legs start at 0.6 h, above the torso's lower edge, so that no gap shows where they join.
  for (double x : {0.3, 0.42, 0.68, 0.8}) {
    pathRoundRect(cr, w * x - w * 0.04, h * 0.6, w * 0.08, h * 0.38, w * 0.03);
    fillOutline(cr, legs, lw);
  }
  // The wool is seven overlapping ellipses in one path, alternating between 0.45 h and 0.55 h. It
  // is always white; for a sheep the body colour only reaches the legs.
  if (kind == "sheep") {
    for (int i = 0; i < 7; ++i)
      pathEllipse(cr, w * (0.35 + 0.07 * i), h * (0.45 + (i % 2) * 0.1), w * 0.14, h * 0.18);
    fillOutline(cr, {1, 1, 1, 1}, lw);
  } else {
    pathEllipse(cr, w * 0.56, h * 0.5, w * 0.33, h * 0.22);
    fillOutline(cr, body, lw);
  }
  if (kind == "cow") {
    pathEllipse(cr, w * 0.5, h * 0.45, w * 0.09, h * 0.08);
    pathEllipse(cr, w * 0.7, h * 0.55, w * 0.07, h * 0.07);
    fillOnly(cr, {0.15, 0.15, 0.15, 1});
  }
  if (kind == "pig") {
    cairo_move_to(cr, w * 0.88, h * 0.45);
    cairo_curve_to(cr, w * 0.98, h * 0.35, w * 0.9, h * 0.3, w * 0.95, h * 0.25);
    setColor(cr, body.darker(0.7));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  }
  // Tail for horse and cow.
  if (kind == "horse" || kind == "cow") {
    cairo_move_to(cr, w * 0.88, h * 0.42);
    cairo_curve_to(cr, w * 0.98, h * 0.5, w * 0.95, h * 0.65, w * 0.97, h * 0.72);
    setColor(cr, kind == "horse" ? Rgba{0.35, 0.2, 0.1, 1} : body.darker(0.6));
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
  }
  // Head parts are placed from this point, so a lift moves them together: 0 puts it at 0.32 h,
  // 0.08 at 0.24 h, and -1 at 1.32 h, below the box.
  double hx = w * 0.2, hy = h * (0.32 - headLift);
  if (kind == "horse") {
    // The neck's lower corners are fixed on the body while the upper ones follow hy, so it
    // stretches when the head rises instead of coming loose.
    pathPolygon(cr, {w * 0.3, h * 0.45, w * 0.22, hy - h * 0.05, w * 0.32, hy - h * 0.1, w * 0.42, h * 0.38});
    fillOutline(cr, body, lw);
    pathRoundRect(cr, hx - w * 0.14, hy - h * 0.1, w * 0.22, h * 0.2, w * 0.07);
    fillOutline(cr, body, lw);
    // The mane mixes fixed and moving corners in the same way, and is painted after the neck and
    // head to lie over them.
    pathPolygon(cr, {w * 0.3, hy - h * 0.12, w * 0.42, h * 0.38, w * 0.36, h * 0.4, w * 0.26, hy});
    fillOnly(cr, {0.35, 0.2, 0.1, 1});
  } else {
    pathEllipse(cr, hx, hy, w * 0.15, h * 0.16);
    fillOutline(cr, kind == "sheep" ? Rgba{0.3, 0.25, 0.25, 1} : body, lw);
  }
  if (kind == "cow" || kind == "pig") {
    pathEllipse(cr, hx - w * 0.07, hy + h * 0.06, w * 0.08, h * 0.06);
    fillOutline(cr, {1, 0.7, 0.72, 1}, lw);
  }
  if (kind == "cow") {
    for (int s : {-1, 1})
      pathPolygon(cr, {hx + s * w * 0.06, hy - h * 0.12, hx + s * w * 0.1, hy - h * 0.22, hx + s * w * 0.02,
                       hy - h * 0.13});
    fillOutline(cr, {0.95, 0.9, 0.75, 1}, lw);
  }
  // The ears follow the head's centre and come after it, so they lie on top of its outline. A
  // sheep's ears take the dark colour of its face.
  for (int s : {-1, 1}) pathEllipse(cr, hx + s * w * 0.1, hy - h * 0.1, w * 0.04, h * 0.06);
  fillOutline(cr, kind == "sheep" ? Rgba{0.3, 0.25, 0.25, 1} : body.darker(0.9), lw);
  eye(cr, hx - w * 0.04, hy - h * 0.02, h * 0.03);
  eye(cr, hx + w * 0.05, hy - h * 0.02, h * 0.03);
}

// A bird standing, facing left: chicken, rooster (with comb and tail) or duck.
void bird(cairo_t* cr, double w, double h, const std::string& kind, double beakOpen) {
  double lw = lineOf(w, h);
  // A kind that is neither duck nor rooster comes out white, which is how the chicken gets its
  // colour.
  Rgba body = kind == "duck"      ? Rgba{1, 0.93, 0.4, 1}
              : kind == "rooster" ? Rgba{0.95, 0.55, 0.2, 1}
                                  : Rgba{1, 1, 1, 1};
  if (kind == "rooster") {
    // The tail fans upwards from the back, its feathers as long as the box leaves room for: the sticker's
    // frame is barely wider than the body.
    const Rgba tail[] = {{0.2, 0.5, 0.3, 1}, {0.15, 0.3, 0.6, 1}, {0.6, 0.15, 0.15, 1}};
    // lowest is the angle of the last feather, -1.55 + 2 * 0.3. Being nearest the horizontal, that
    // feather reaches furthest right, so the value has to change along with the angles in the
    // loop.
    const double x = w * 0.66, y = h * 0.5, lowest = -0.95;
    // Divides the free width by the cosine to get the longest feather that fits, less two line
    // widths for the outline. In a 60 x 100 box this gives about 27.8, which wins over 40; in a
    // 100 x 100 box the 40 wins.
    const double len = std::min(h * 0.4, (w - 2 * lw - x) / std::cos(lowest));
    for (int i = 0; i < 3; ++i) {
      pathLeaf(cr, x, y, len, h * 0.07, -1.55 + i * 0.3);
      fillOutline(cr, tail[i], lw);
    }
  }
  // Both legs are stroked before the body, whose lower edge covers their tops.
  for (double x : {0.42, 0.55}) {
    cairo_move_to(cr, w * x, h * 0.7);
    cairo_line_to(cr, w * x, h * 0.95);
  }
  setColor(cr, {1, 0.6, 0.1, 1});
  cairo_set_line_width(cr, lw * 1.5);
  cairo_stroke(cr);
  pathEllipse(cr, w * 0.52, h * 0.55, w * 0.3, h * 0.22);
  fillOutline(cr, body, lw);
  pathEllipse(cr, w * 0.28, h * 0.32, w * 0.14, h * 0.14);
  fillOutline(cr, body, lw);
  if (kind != "duck") {
    for (int i = 0; i < 3; ++i) pathEllipse(cr, w * (0.22 + 0.06 * i), h * 0.18, w * 0.04, h * 0.05);
    fillOutline(cr, {0.9, 0.15, 0.15, 1}, lw * 0.6);
  }
  // beakOpen moves the two tips apart by the same amount: 0.08 takes the upper one from 0.33 h to
  // 0.25 h and the lower one from 0.37 h to 0.45 h, while the base stays on the head.
  pathPolygon(cr, {w * 0.16, h * 0.3, w * 0.04, h * (0.33 - beakOpen), w * 0.16, h * 0.36});
  pathPolygon(cr, {w * 0.16, h * 0.36, w * 0.05, h * (0.37 + beakOpen), w * 0.16, h * 0.38});
  fillOutline(cr, {1, 0.6, 0.1, 1}, lw * 0.6);
  eye(cr, w * 0.26, h * 0.3, h * 0.025);
  pathLeaf(cr, w * 0.45, h * 0.52, w * 0.3, h * 0.08, 0.2);
  fillOutline(cr, body.darker(0.9), lw);
}

// Shared by the farm's buildings. Chimney, wall and roof are painted in that order, then either a
// braced barn door or a plain door with two windows.
void house(cairo_t* cr, double w, double h, const Rgba& wall, const Rgba& roof, bool barnDoor, bool chimney) {
  double lw = lineOf(w, h);
  if (chimney) {
    // On the left, under the smoke the album's house puffs.
    cairo_rectangle(cr, w * 0.18, h * 0.04, w * 0.1, h * 0.3);
    fillOutline(cr, {0.7, 0.3, 0.25, 1}, lw);
  }
  pathRoundRect(cr, w * 0.12, h * 0.42, w * 0.76, h * 0.56, 3);
  fillOutline(cr, wall, lw);
  // The roof hides the foot of the chimney: on the chimney's left side the roof's edge is at about
  // 0.323 h, just above the chimney's bottom at 0.34 h.
  pathPolygon(cr, {w * 0.02, h * 0.46, w * 0.5, h * 0.05, w * 0.98, h * 0.46});
  fillOutline(cr, roof, lw);
  if (barnDoor) {
    cairo_rectangle(cr, w * 0.35, h * 0.6, w * 0.3, h * 0.38);
    fillOutline(cr, {1, 1, 1, 1}, lw);
    // Two separate diagonals form the door's cross, in a darker shade of the wall so that it suits
    // each building.
    cairo_move_to(cr, w * 0.35, h * 0.6);
    cairo_line_to(cr, w * 0.65, h * 0.98);
    cairo_move_to(cr, w * 0.65, h * 0.6);
    cairo_line_to(cr, w * 0.35, h * 0.98);
    setColor(cr, wall.darker(0.6));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  } else {
    pathRoundRect(cr, w * 0.42, h * 0.66, w * 0.16, h * 0.32, 2);
    fillOutline(cr, {0.6, 0.38, 0.2, 1}, lw);
    // The windows are 0.14 w wide, so both stand 0.2 w from their side of the box.
    for (double x : {0.2, 0.66}) {
      cairo_rectangle(cr, w * x, h * 0.58, w * 0.14, h * 0.14);
      fillOutline(cr, {0.6, 0.85, 1, 1}, lw);
    }
  }
}

// Draws one thing chosen by kind. A variant of 2 selects the second pose for the kinds that have
// one; the others ignore it.
void farmThing(cairo_t* cr, const std::string& kind, double w, double h, int variant) {
  double lw = lineOf(w, h);
  if (kind == "cow" || kind == "pig" || kind == "sheep" || kind == "horse" || kind == "cat") {
    const Rgba colors[] = {
        {1, 1, 1, 1}, {1, 0.75, 0.78, 1}, {1, 1, 1, 1}, {0.7, 0.45, 0.25, 1}, {1, 0.65, 0.3, 1}};
    // The index must keep step with the order of the colour table above: cow, pig, sheep, horse,
    // cat.
    int i = kind == "cow" ? 0 : kind == "pig" ? 1 : kind == "sheep" ? 2 : kind == "horse" ? 3 : 4;
    // The cat has its own shape and returns here, so quadruped never receives that kind.
    if (kind == "cat") {
      cairo_move_to(cr, w * 0.8, h * 0.6);
      cairo_curve_to(cr, w * 0.98, h * 0.5, w * 0.9, h * 0.2, w * 0.98, h * 0.15);
      setColor(cr, colors[4].darker(0.8));
      cairo_set_line_width(cr, lw * 2.5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      pathEllipse(cr, w * 0.55, h * 0.7, w * 0.3, h * 0.25);
      fillOutline(cr, colors[4], lw);
      pathEllipse(cr, w * 0.35, h * 0.38, w * 0.22, h * 0.22);
      fillOutline(cr, colors[4], lw);
      for (int s : {-1, 1})
        pathPolygon(cr, {w * 0.35 + s * w * 0.18, h * 0.3, w * 0.35 + s * w * 0.16, h * 0.08,
                         w * 0.35 + s * w * 0.04, h * 0.2});
      fillOutline(cr, colors[4], lw);
      eye(cr, w * 0.28, h * 0.36, h * 0.035);
      eye(cr, w * 0.42, h * 0.36, h * 0.035);
      pathEllipse(cr, w * 0.35, h * 0.45, w * 0.03, h * 0.02);
      fillOnly(cr, {1, 0.5, 0.6, 1});
      return;
    }
    // The second pose only raises the head, by 0.08 of the height.
    quadruped(cr, w, h, colors[i], kind, variant == 2 ? 0.08 : 0);
  } else if (kind == "cow_body") {
    cairo_save(cr);
    cairo_rectangle(cr, w * 0.0, 0, w, h);
    cairo_clip(cr);
    // Together with the scale this maps x to 1.1 x - 0.1 w: the right edge stays put and the rest
    // spreads left into the space the head would take.
    cairo_translate(cr, -w * 0.1, 0);
    cairo_scale(cr, 1.1, 1);
    // A lift of -1 drops the whole head below the box, its horn tips at 1.1 h, and the clip above
    // cuts it off. That leaves a headless cow without a second body drawing.
    quadruped(cr, w, h, {1, 1, 1, 1}, "cow", -1);
    cairo_restore(cr);
  } else if (kind == "cow_head") {
    pathEllipse(cr, w / 2, h * 0.55, w * 0.38, h * 0.38);
    fillOutline(cr, {1, 1, 1, 1}, lw);
    pathEllipse(cr, w / 2, h * 0.75, w * 0.28, h * 0.18);
    fillOutline(cr, {1, 0.72, 0.74, 1}, lw);
    // Each pass draws one side's horn, ear and eye, with s mirroring them about the middle.
    for (int s : {-1, 1}) {
      pathPolygon(
          cr, {w / 2 + s * w * 0.2, h * 0.22, w / 2 + s * w * 0.35, h * 0.02, w / 2 + s * w * 0.1, h * 0.2});
      fillOutline(cr, {0.95, 0.9, 0.75, 1}, lw);
      pathEllipse(cr, w / 2 + s * w * 0.42, h * 0.4, w * 0.1, h * 0.07);
      fillOutline(cr, {1, 1, 1, 1}, lw);
      eye(cr, w / 2 + s * w * 0.14, h * 0.45, h * 0.05);
    }
  } else if (kind == "chicken" || kind == "rooster" || kind == "duck") {
    bird(cr, w, h, kind, variant == 2 ? 0.08 : 0);
  } else if (kind == "ducks") {
    cairo_save(cr);
    // Each duck is drawn for the full box and shrunk. The later shift of 0.8 w is scaled too, so
    // the second duck's box runs from 0.44 w to 0.99 w.
    cairo_scale(cr, 0.55, 0.9);
    cairo_translate(cr, 0, h * 0.1);
    bird(cr, w, h, "duck", 0);
    cairo_translate(cr, w * 0.8, 0);
    if (variant == 2) {
      // Moving by w before flipping mirrors the second duck within its own box; it turns to face
      // right without changing place.
      cairo_translate(cr, w, 0);
      cairo_scale(cr, -1, 1);
    }
    bird(cr, w, h, "duck", 0);
    cairo_restore(cr);
  } else if (kind == "barn") {
    house(cr, w, h, {0.85, 0.2, 0.18, 1}, {0.45, 0.3, 0.25, 1}, true, false);
  } else if (kind == "house") {
    house(cr, w, h, {1, 0.92, 0.7, 1}, {0.85, 0.3, 0.2, 1}, false, true);
  } else if (kind == "stables") {
    house(cr, w, h, {0.75, 0.5, 0.3, 1}, {0.4, 0.55, 0.3, 1}, true, false);
  } else if (kind == "duckhouse" || kind == "poultry_house") {
    // The stilts go first, their tops at 0.75 h. The house, squeezed to 0.78 of the height, has
    // its floor at about 0.764 h and so covers them.
    cairo_rectangle(cr, w * 0.2, h * 0.75, w * 0.06, h * 0.25);
    cairo_rectangle(cr, w * 0.74, h * 0.75, w * 0.06, h * 0.25);
    fillOutline(cr, {0.6, 0.4, 0.2, 1}, lw);
    cairo_save(cr);
    cairo_scale(cr, 1, 0.78);
    house(cr, w, h, kind == "duckhouse" ? Rgba{0.55, 0.75, 0.95, 1} : Rgba{1, 0.85, 0.5, 1},
          {0.85, 0.4, 0.2, 1}, false, false);
    cairo_restore(cr);
  } else if (kind == "doghouse") {
    // Passing three quarters of the width leaves room for the dog on the right. The dark entrance
    // at 0.375 w is the middle of that narrower house and is painted over its ordinary door.
    house(cr, w * 0.75, h, {0.95, 0.7, 0.35, 1}, {0.8, 0.25, 0.2, 1}, false, false);
    pathEllipse(cr, w * 0.375, h * 0.8, w * 0.14, h * 0.16);
    fillOnly(cr, {0.25, 0.15, 0.08, 1});
    // The dog lying in front, blinking on the second frame.
    pathEllipse(cr, w * 0.78, h * 0.82, w * 0.18, h * 0.12);
    fillOutline(cr, {0.85, 0.6, 0.35, 1}, lw);
    pathEllipse(cr, w * 0.72, h * 0.66, w * 0.14, h * 0.13);
    fillOutline(cr, {0.85, 0.6, 0.35, 1}, lw);
    pathEllipse(cr, w * 0.62, h * 0.68, w * 0.05, h * 0.1);
    fillOutline(cr, {0.55, 0.35, 0.2, 1}, lw);
    if (variant == 2) {
      cairo_move_to(cr, w * 0.7, h * 0.64);
      cairo_line_to(cr, w * 0.78, h * 0.64);
      setColor(cr, {0.1, 0.1, 0.1, 1});
      cairo_set_line_width(cr, lw);
      cairo_stroke(cr);
    } else {
      eye(cr, w * 0.74, h * 0.63, h * 0.025);
    }
    pathEllipse(cr, w * 0.62, h * 0.7, w * 0.025, h * 0.02);
    fillOnly(cr, {0.1, 0.1, 0.1, 1});
  } else if (kind == "greenhouse") {
    pathPolygon(cr, {w * 0.05, h * 0.98, w * 0.05, h * 0.45, w * 0.5, h * 0.08, w * 0.95, h * 0.45, w * 0.95,
                     h * 0.98});
    fillOutline(cr, {0.75, 0.93, 0.95, 0.9}, lw);
    setColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, lw * 1.5);
    for (double x : {0.28, 0.5, 0.72}) {
      cairo_move_to(cr, w * x, h * 0.98);
      // The bars end near the sloping roof: the middle one rises to 0.1 h, the outer two to about
      // 0.254 h.
      cairo_line_to(cr, w * x, h * (0.45 - (0.5 - std::fabs(x - 0.5)) * 0.7));
    }
    cairo_stroke(cr);
    for (double x : {0.18, 0.4, 0.62, 0.84}) {
      pathEllipse(cr, w * x, h * 0.85, w * 0.06, h * 0.08);
      fillOnly(cr, {0.3, 0.7, 0.25, 1});
    }
  } else if (kind == "hay") {
    pathRoundRect(cr, w * 0.05, h * 0.25, w * 0.9, h * 0.72, h * 0.2);
    fillOutline(cr, {0.98, 0.85, 0.4, 1}, lw);
    setColor(cr, {0.85, 0.65, 0.2, 1});
    cairo_set_line_width(cr, lw);
    for (int i = 1; i < 6; ++i) {
      cairo_move_to(cr, w * (0.05 + 0.15 * i), h * 0.3);
      cairo_line_to(cr, w * (0.05 + 0.15 * i) - w * 0.05, h * 0.9);
    }
    cairo_stroke(cr);
  } else if (kind == "fruitbox") {
    const char* fruits[] = {"apple", "orange", "pear"};
    for (int i = 0; i < 3; ++i)
      drawProduce(cr, fruits[i], w * (0.25 + 0.25 * i), h * 0.35, std::min(w * 0.3, h * 0.5), Params());
    // The box comes after the fruit, so it hides whatever reaches below its top edge at 0.4 h.
    pathRoundRect(cr, w * 0.05, h * 0.4, w * 0.9, h * 0.55, 3);
    fillOutline(cr, {0.8, 0.55, 0.3, 1}, lw);
  } else if (kind == "flowers") {
    const char* kinds[] = {"tulip", "daisy", "rose", "violet"};
    for (int i = 0; i < 4; ++i)
      drawProduce(cr, kinds[i], w * (0.15 + 0.23 * i), h * 0.5, std::min(w * 0.3, h * 0.8), Params());
  } else if (kind == "wheelbarrow") {
    pathPolygon(cr, {w * 0.05, h * 0.3, w * 0.75, h * 0.3, w * 0.65, h * 0.7, w * 0.15, h * 0.7});
    fillOutline(cr, {0.3, 0.6, 0.9, 1}, lw);
    cairo_move_to(cr, w * 0.6, h * 0.5);
    cairo_line_to(cr, w * 0.98, h * 0.3);
    setColor(cr, {0.6, 0.4, 0.2, 1});
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
    // Both radii come from the height, which keeps the wheel round in a wide box.
    pathEllipse(cr, w * 0.3, h * 0.8, h * 0.17, h * 0.17);
    fillOutline(cr, {0.25, 0.25, 0.28, 1}, lw);
  } else if (kind == "tractor") {
    pathRoundRect(cr, w * 0.1, h * 0.4, w * 0.55, h * 0.3, 4);
    fillOutline(cr, {0.9, 0.2, 0.2, 1}, lw);
    pathRoundRect(cr, w * 0.45, h * 0.08, w * 0.35, h * 0.55, 4);
    fillOutline(cr, {0.9, 0.2, 0.2, 1}, lw);
    cairo_rectangle(cr, w * 0.5, h * 0.15, w * 0.25, h * 0.22);
    fillOutline(cr, {0.7, 0.9, 1, 1}, lw);
    cairo_rectangle(cr, w * 0.12, h * 0.14, w * 0.06, h * 0.28);
    fillOutline(cr, {0.3, 0.3, 0.3, 1}, lw);
    // The wheels come last, over the bodywork. The big one ends at 0.72 + 0.26 and the small one
    // at 0.8 + 0.18, so both stand on the same ground at 0.98 h.
    pathEllipse(cr, w * 0.7, h * 0.72, h * 0.26, h * 0.26);
    fillOutline(cr, {0.2, 0.2, 0.22, 1}, lw);
    pathEllipse(cr, w * 0.7, h * 0.72, h * 0.1, h * 0.1);
    fillOnly(cr, {1, 0.8, 0.2, 1});
    pathEllipse(cr, w * 0.22, h * 0.8, h * 0.18, h * 0.18);
    fillOutline(cr, {0.2, 0.2, 0.22, 1}, lw);
    pathEllipse(cr, w * 0.22, h * 0.8, h * 0.07, h * 0.07);
    fillOnly(cr, {1, 0.8, 0.2, 1});
  } else if (kind == "mill_tower") {
    pathPolygon(cr, {w * 0.2, h, w * 0.35, h * 0.1, w * 0.65, h * 0.1, w * 0.8, h});
    fillOutline(cr, {0.95, 0.9, 0.8, 1}, lw);
    pathPolygon(cr, {w * 0.28, h * 0.14, w * 0.5, 0, w * 0.72, h * 0.14});
    fillOutline(cr, {0.8, 0.3, 0.2, 1}, lw);
    pathRoundRect(cr, w * 0.42, h * 0.75, w * 0.16, h * 0.25, 3);
    fillOutline(cr, {0.6, 0.38, 0.2, 1}, lw);
  } else if (kind == "mill_blades") {
    for (int i = 0; i < 4; ++i) {
      // Saving and restoring around each blade keeps the rotations from adding up; the blades
      // point along the diagonals, 90 degrees apart, from an origin at the centre.
      cairo_save(cr);
      cairo_translate(cr, w / 2, h / 2);
      cairo_rotate(cr, i * M_PI / 2 + M_PI / 4);
      pathRoundRect(cr, -w * 0.06, -h * 0.48, w * 0.12, h * 0.42, 2);
      fillOutline(cr, {0.95, 0.95, 0.95, 1}, lw);
      cairo_restore(cr);
    }
    // The hub is painted last and covers the blades' inner ends.
    pathEllipse(cr, w / 2, h / 2, w * 0.07, h * 0.07);
    fillOutline(cr, {0.6, 0.38, 0.2, 1}, lw);
  } else {
    // An unknown kind shows as a magenta blob, so a misspelt name stands out in the picture.
    pathEllipse(cr, w / 2, h / 2, w * 0.4, h * 0.4);
    fillOutline(cr, {1, 0, 1, 1}, lw);
  }
}

void farm(cairo_t* cr, const Params& p, double w, double h) {
  farmThing(cr, p.str("kind", "cow"), w, h, p.integer("variant", 1));
}

// The animated stickers' sheet: frame n shows the n-th pose (doghouse, ducks, horse, rooster, two each).
void farmSheet(cairo_t* cr, const Params& p, double w, double h) {
  static constexpr const char* kKinds[] = {"doghouse", "ducks", "horse", "rooster"};
  // The clamp keeps the index below within the four kinds. Frame 5 gives index 2 and variant 1,
  // the first horse; frame 8 gives index 3 and variant 2, the second rooster.
  int frame = std::clamp(p.integer("frame", 1), 1, 8);
  farmThing(cr, kKinds[(frame - 1) / 2], w, h, (frame - 1) % 2 + 1);
}

}  // namespace

// Both entries end in farmThing, so a change to a kind there alters the single picture and the
// sheet alike.
void registerFarm(Registry& r) {
  r["farm"] = farm;
  r["farm_sheet"] = farmSheet;
}

}  // namespace artgen
