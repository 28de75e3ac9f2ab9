// Interface art: buttons with their icons, panels, labels, padlock, coins, stars, keys, flags.
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

// Face colour of the glyphs and titles that take no colour from their parameters: the icon and
// text of button, the title of panel and the tick of check.
const Rgba kWhite{1, 1, 1, 1};
const Rgba kGold{1.0, 0.78, 0.15, 1};

// A white glyph centred on (cx, cy) inside a circle of radius r.
void drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double r, const Rgba& c) {
  // The save and the restore at the end bracket the changes of scale, colour, caps and joins, so
  // callers can draw several icons in a row. A name that matches no branch draws nothing and
  // raises no error.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // From here the glyphs use units of r: (0, 0) is the centre, 1 is the circle's edge and y grows
  // downwards. Coordinates in a new glyph should stay within about 0.75 of the centre, as the
  // others do.
  cairo_scale(cr, r, r);
  setColor(cr, c);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Widths are in the scaled units too, so a line thickens with its icon: 0.22 at r = 50 comes out
  // 11 wide. Stroking also clears the path, which lets the next part of a glyph start afresh.
  auto stroke = [&](double width) {
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };
  if (icon == "play") {
    pathPolygon(cr, {-0.35, -0.55, 0.6, 0, -0.35, 0.55});
    cairo_fill(cr);
  } else if (icon == "next") {
    pathPolygon(cr, {-0.55, -0.5, 0.1, 0, -0.55, 0.5});
    cairo_fill(cr);
    pathPolygon(cr, {0.0, -0.5, 0.65, 0, 0.0, 0.5});
    cairo_fill(cr);
  } else if (icon == "back") {
    // The shaft stops at -0.4, inside the head that spans -0.65 to -0.15, so the head drawn after
    // it covers the shaft's round cap.
    cairo_move_to(cr, 0.5, 0);
    cairo_line_to(cr, -0.4, 0);
    stroke(0.22);
    pathPolygon(cr, {-0.65, 0, -0.15, -0.45, -0.15, 0.45});
    cairo_fill(cr);
  } else if (icon == "home") {
    pathPolygon(cr, {0, -0.7, 0.72, -0.02, 0.5, -0.02, 0.5, 0.6, -0.5, 0.6, -0.5, -0.02, -0.72, -0.02});
    cairo_fill(cr);
    setColor(cr, c.darker(0.0).withAlpha(0.0));
    // The door is erased rather than painted, which leaves it transparent whatever colour the
    // walls have. Anything the caller drew beneath that spot is erased with it.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    pathRoundRect(cr, -0.15, 0.15, 0.3, 0.45, 0.08);
    cairo_fill(cr);
    // Back to normal painting, since a later drawing call under CLEAR would erase instead of
    // paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  } else if (icon == "done" || icon == "check" || icon == "confirm") {
    cairo_move_to(cr, -0.55, 0.0);
    cairo_line_to(cr, -0.15, 0.42);
    cairo_line_to(cr, 0.6, -0.45);
    stroke(0.26);
  } else if (icon == "close" || icon == "exit" || icon == "cancel") {
    cairo_move_to(cr, -0.45, -0.45);
    cairo_line_to(cr, 0.45, 0.45);
    cairo_move_to(cr, 0.45, -0.45);
    cairo_line_to(cr, -0.45, 0.45);
    stroke(0.26);
  } else if (icon == "sound_on" || icon == "sound_off") {
    pathPolygon(cr, {-0.65, -0.22, -0.35, -0.22, 0.05, -0.6, 0.05, 0.6, -0.35, 0.22, -0.65, 0.22});
    cairo_fill(cr);
    if (icon == "sound_on") {
      // The sound waves are arcs round the speaker's mouth, opening to the right from -0.8 to 0.8
      // radians. Each is stroked before the next begins, otherwise a line would join the two.
      cairo_arc(cr, 0.05, 0, 0.35, -0.8, 0.8);
      stroke(0.13);
      cairo_arc(cr, 0.05, 0, 0.6, -0.8, 0.8);
      stroke(0.13);
    } else {
      cairo_move_to(cr, 0.25, -0.3);
      cairo_line_to(cr, 0.7, 0.3);
      cairo_move_to(cr, 0.7, -0.3);
      cairo_line_to(cr, 0.25, 0.3);
      stroke(0.15);
    }
  } else if (icon == "shield") {
    // Privacy: a shield with a tick on it.
    cairo_move_to(cr, 0, -0.72);
    cairo_curve_to(cr, 0.25, -0.55, 0.45, -0.52, 0.62, -0.52);
    cairo_curve_to(cr, 0.62, 0.05, 0.45, 0.5, 0, 0.75);
    cairo_curve_to(cr, -0.45, 0.5, -0.62, 0.05, -0.62, -0.52);
    cairo_curve_to(cr, -0.45, -0.52, -0.25, -0.55, 0, -0.72);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The tick has its own fixed blue instead of a shade of c, so it shows only when c contrasts
    // with that blue.
    setColor(cr, {0.16, 0.45, 0.72, 1});
    cairo_move_to(cr, -0.3, 0.0);
    cairo_line_to(cr, -0.07, 0.25);
    cairo_line_to(cr, 0.32, -0.24);
    stroke(0.17);
  } else if (icon == "stickers") {
    pathStar(cr, 0, 0.02, 0.68, 0.3, 5);
    cairo_fill(cr);
  } else if (icon == "pause") {
    pathRoundRect(cr, -0.4, -0.5, 0.28, 1.0, 0.08);
    pathRoundRect(cr, 0.12, -0.5, 0.28, 1.0, 0.08);
    cairo_fill(cr);
  } else if (icon == "download") {
    cairo_move_to(cr, 0, -0.6);
    cairo_line_to(cr, 0, 0.2);
    stroke(0.22);
    pathPolygon(cr, {-0.4, 0.0, 0.4, 0.0, 0, 0.45});
    cairo_fill(cr);
    cairo_move_to(cr, -0.55, 0.6);
    cairo_line_to(cr, 0.55, 0.6);
    stroke(0.16);
  } else if (icon == "plus") {
    cairo_move_to(cr, -0.5, 0);
    cairo_line_to(cr, 0.5, 0);
    cairo_move_to(cr, 0, -0.5);
    cairo_line_to(cr, 0, 0.5);
    stroke(0.26);
  } else if (icon == "games") {
    pathRoundRect(cr, -0.7, -0.35, 1.4, 0.75, 0.3);
    cairo_fill(cr);
    setColor(cr, c.darker(0.3).withAlpha(0.8));
    // The two bars of the cross are filled as one path. Filled one by one, the half-transparent
    // colour would be laid twice where they overlap and leave a darker square.
    cairo_rectangle(cr, -0.5, -0.06, 0.3, 0.1);
    cairo_rectangle(cr, -0.4, -0.16, 0.1, 0.3);
    cairo_fill(cr);
    pathEllipse(cr, 0.35, -0.08, 0.08, 0.08);
    pathEllipse(cr, 0.5, 0.08, 0.08, 0.08);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void button(cairo_t* cr, const Params& p, double w, double h) {
  const Rgba c = p.color("color", "#3fb34f");
  const std::string shape = p.str("shape", "round");
  // The measures hang on the shorter side so that a long button keeps the line width of a square
  // one. For 100 x 100, lw is 6 and r is 44, which leaves a margin for the outline and the offset
  // base.
  double lw = std::max(1.0, std::min(w, h) * 0.06);
  double r = std::min(w, h) / 2 - lw;
  if (shape == "round") {
    // The dark base goes 0.4 lw below the centre and the face 0.2 lw above it, so a dark rim shows
    // along the bottom edge. With lw = 6 and r = 44 in a box of 100, the face begins at 4.8 and
    // the base ends at 96.4. The pale ellipse on the upper half is the gloss and has to come last.
    pathEllipse(cr, w / 2, h / 2 + lw * 0.4, r, r);
    fillOnly(cr, c.darker(0.5));
    pathEllipse(cr, w / 2, h / 2 - lw * 0.2, r, r);
    fillOutline(cr, c, lw);
    pathEllipse(cr, w / 2, h / 2 - r * 0.35, r * 0.7, r * 0.4);
    fillOnly(cr, {1, 1, 1, 0.22});
  } else {
    // The same three layers for any shape other than "round": base, face, gloss. The base ends at
    // h - 0.8 lw and the face at h - 1.4 lw, which leaves the dark edge below.
    pathRoundRect(cr, lw, lw * 1.4, w - 2 * lw, h - 2.2 * lw, std::min(w, h) * 0.3);
    fillOnly(cr, c.darker(0.5));
    pathRoundRect(cr, lw, lw, w - 2 * lw, h - 2.4 * lw, std::min(w, h) * 0.3);
    fillOutline(cr, c, lw);
    pathRoundRect(cr, lw * 2.5, lw * 2, w - 5 * lw, (h - 2.4 * lw) * 0.38, std::min(w, h) * 0.2);
    fillOnly(cr, {1, 1, 1, 0.2});
  }
  const std::string text = p.str("text");
  if (!text.empty()) {
    // An icon beside the text reserves a strip of 0.8 h on the left, and the text is centred in
    // what remains. For 300 x 100, lw is 6 and the strip 80: the icon's centre is at x = 52, the
    // text's at 190, and its box is 196 wide, from 92 to 288. Without an icon the strip is 0 and
    // the text is centred on the button.
    double iconSpace = p.has("icon") ? h * 0.8 : 0;
    if (p.has("icon")) drawIcon(cr, p.str("icon"), lw * 2 + iconSpace / 2, h / 2, h * 0.28, kWhite);
    // textFit scales the width and the height of the text's box together, so a value below 1 gives
    // smaller lettering without moving its centre.
    const double fit = p.num("textFit", 1);
    drawText(cr, text, (w + iconSpace) / 2, h / 2 - lw * 0.2, (w - iconSpace - 4 * lw) * fit, h * 0.5 * fit,
             kWhite, c.darker(0.45), lw * 0.8);
  } else {
    // Only a button without text falls back to "play"; one with text and no icon shows the text
    // alone.
    drawIcon(cr, p.str("icon", "play"), w / 2, h / 2 - lw * 0.2, r * 0.62, kWhite);
  }
}

void icon(cairo_t* cr, const Params& p, double w, double h) {
  // The box is square to the glyph: half its shorter side becomes the unit of drawIcon, and the
  // rest of a longer side stays empty on both ends.
  drawIcon(cr, p.str("icon", "play"), w / 2, h / 2, std::min(w, h) / 2, p.color("color", "#ffffff"));
}

void panel(cairo_t* cr, const Params& p, double w, double h) {
  const Rgba c = p.color("color", "#fff3d6");
  const Rgba border = p.color("border", "#e0913a");
  double lw = std::max(2.0, std::min(w, h) * 0.03);
  double radius = std::min(w, h) * p.num("radius", 0.12);
  // Shadow, border plate and face are painted from back to front. For 400 x 300, lw is 9: the
  // plate runs from y = 9 to 282, the shadow shows below it down to 291, and the face from 27 to
  // 264 leaves a border of 18 all round.
  pathRoundRect(cr, lw, lw * 2, w - 2 * lw, h - 3 * lw, radius);
  fillOnly(cr, border.darker(0.5).withAlpha(0.6));
  pathRoundRect(cr, lw, lw, w - 2 * lw, h - 3 * lw, radius);
  fillOutline(cr, border, lw);
  pathRoundRect(cr, lw * 3, lw * 3, w - 6 * lw, h - 7 * lw, radius * 0.8);
  fillOnly(cr, c);
  const std::string title = p.str("title");
  if (p.flag("dots")) {
    // Two rows of dots centred on the panel; the top row keeps to the corners, leaving the middle to the
    // title bar, or to the ribbon or title text that the popups lay over it.
    const double step = lw * 8;
    // Fits as many dots as leave at least 7 lw free at either end. For 1000 x 300, lw is 9 and the
    // step 72, so count is 13 and the first dot sits at x = 68. The top row then keeps only the
    // dots at 68 and 932, since the next ones, at 140 and 860, fall between the limits of 132 and
    // 868.
    const int count = static_cast<int>((w - lw * 14) / step) + 1;
    const double first = (w - (count - 1) * step) / 2;
    for (int i = 0; i < count; ++i) {
      const double x = first + i * step;
      if (x < w * 0.15 - lw * 2 || x > w * 0.85 + lw * 2) pathEllipse(cr, x, lw * 5, lw * 0.9, lw * 0.9);
      pathEllipse(cr, x, h - lw * 7, lw * 0.9, lw * 0.9);
    }
    fillOnly(cr, border.lighter(0.3));
  }
  if (!title.empty()) {
    // The bar comes after the dots so that it lies over them. Its text box is 62% of the panel's
    // width within a bar of 70%, which keeps the letters off the rounded ends.
    double bh = h * p.num("titleHeight", 0.18);
    pathRoundRect(cr, w * 0.15, lw * 4, w * 0.7, bh, bh / 2);
    fillOutline(cr, p.color("titleColor", "#ff8a3d"), lw * 0.8);
    drawText(cr, title, w / 2, lw * 4 + bh / 2, w * 0.62, bh * 0.62, kWhite, {0.5, 0.25, 0.05, 1}, lw * 0.6);
  }
}

void label(cairo_t* cr, const Params& p, double w, double h) {
  const std::string shape = p.str("shape", "none");
  const Rgba c = p.color("color", "#ff8a3d");
  // A shape of "none", or one not listed here, gets no backing, and the text or icons stand
  // directly on what lies behind the label.
  double lw = std::max(1.0, h * 0.07);
  if (shape == "pill") {
    pathRoundRect(cr, lw / 2, lw / 2, w - lw, h - lw, h / 2);
    fillOutline(cr, c, lw);
  } else if (shape == "ribbon") {
    double n = h * 0.35;
    // The two notched tails are drawn first and reach in to 20% of the width from each side. The
    // band starts at 10%, so it hides their inner edges and seems to lie in front.
    pathPolygon(cr, {0, h * 0.2, n, h * 0.55, 0, h * 0.95, w * 0.2, h * 0.95, w * 0.2, h * 0.2});
    pathPolygon(cr, {w, h * 0.2, w - n, h * 0.55, w, h * 0.95, w * 0.8, h * 0.95, w * 0.8, h * 0.2});
    fillOutline(cr, c.darker(0.8), lw);
    pathRoundRect(cr, w * 0.1, lw / 2, w * 0.8, h * 0.8, h * 0.15);
    fillOutline(cr, c, lw);
  } else if (shape == "rect") {
    pathRoundRect(cr, lw / 2, lw / 2, w - lw, h - lw, h * 0.2);
    fillOutline(cr, c, lw);
  }
  double pad = shape == "none" ? 0 : h * 0.18;
  if (p.has("icons")) {
    // A wordless label: its icons side by side, each over a darker shadow, read in every language.
    const auto& icons = p.json()["icons"];
    // The radius is limited by the height or by the share of the width, whichever is smaller, with
    // 2.4 r from centre to centre. Three icons in 300 x 100 with no backing get r = 41.7 and a
    // step of 100, so their centres are at 50, 150 and 250.
    const double r = std::min(h * 0.5, (w - 2 * pad) / (2.4 * static_cast<double>(icons.size())));
    const double step = 2.4 * r, first = w / 2 - step * (static_cast<double>(icons.size()) - 1) / 2;
    for (std::size_t i = 0; i < icons.size(); ++i) {
      // Each entry has to be a string, as the JSON library throws on another type.
      const std::string name = icons[i].get<std::string>();
      const double x = first + step * static_cast<double>(i);
      drawIcon(cr, name, x + lw * 0.5, h / 2 + lw * 0.6, r, c.darker(0.45));
      drawIcon(cr, name, x, h / 2, r, p.color("textColor", "#ffffff"));
    }
    // Icons take the place of text: a label that has both never draws its text, and an empty list
    // leaves only the backing.
    return;
  }
  // A ribbon's band covers only the upper 80% or so of the box, so its text is smaller and centred
  // higher, and a further quarter of the width is taken off to keep it on the band. At 400 x 100
  // that leaves 264 of the band's 320.
  double textH = shape == "ribbon" ? h * 0.45 : h * 0.62;
  double textCy = shape == "ribbon" ? h * 0.42 : h / 2;
  drawText(cr, p.str("text"), w / 2, textCy, w - 2 * pad - (shape == "ribbon" ? w * 0.25 : 0), textH,
           p.color("textColor", "#ffffff"), p.color("outline", "#7a3b10"), p.num("outlineWidth", h * 0.08));
}

void padlock(cairo_t* cr, const Params& p, double w, double h) {
  double s = std::min(w, h);
  double lw = std::max(1.0, s * 0.07);
  double cx = w / 2, top = (h - s) / 2;
  // A current point left by earlier drawing would be joined to the start of the arc by a line, so
  // the path is emptied first. With y growing downwards, the angles from pi to 2 pi give the upper
  // half of the ring.
  cairo_new_path(cr);
  cairo_arc(cr, cx, top + s * 0.4, s * 0.24, M_PI, 2 * M_PI);
  cairo_set_line_width(cr, s * 0.13);
  setColor(cr, {0.45, 0.48, 0.55, 1});
  cairo_stroke(cr);
  // The shackle's legs run down to 0.5 s, while the body begins at 0.45 s and is painted later, so
  // their ends stay hidden.
  cairo_move_to(cr, cx - s * 0.24, top + s * 0.4);
  cairo_line_to(cr, cx - s * 0.24, top + s * 0.5);
  cairo_move_to(cr, cx + s * 0.24, top + s * 0.4);
  cairo_line_to(cr, cx + s * 0.24, top + s * 0.5);
  cairo_stroke(cr);
  pathRoundRect(cr, cx - s * 0.4, top + s * 0.45, s * 0.8, s * 0.5, s * 0.1);
  fillOutline(cr, p.color("color", "#ffc22e"), lw);
  pathEllipse(cr, cx, top + s * 0.65, s * 0.07, s * 0.07);
  fillOnly(cr, {0.45, 0.3, 0.05, 1});
  cairo_rectangle(cr, cx - s * 0.03, top + s * 0.66, s * 0.06, s * 0.16);
  cairo_fill(cr);
}

void check(cairo_t* cr, const Params& p, double w, double h) {
  double s = std::min(w, h);
  pathEllipse(cr, w / 2, h / 2, s * 0.46, s * 0.46);
  fillOutline(cr, p.color("color", "#3fb34f"), std::max(1.0, s * 0.06));
  drawIcon(cr, "check", w / 2, h / 2, s * 0.36, kWhite);
}

// A coin; in a sheet its frames turn it about the vertical axis.
void coin(cairo_t* cr, const Params& p, double w, double h) {
  double s = std::min(w, h);
  double turn = 1.0;
  int frame = p.integer("frame"), frames = p.integer("frames", 1);
  // The width follows the cosine over half a turn, which looks the same at both ends, so the
  // frames loop. With 8 frames, frame 1 gives 1, frame 3 gives 0.71, frame 5 would give 0 and is
  // held at 0.18 so the coin stays visible edge on, and frame 8 gives 0.92. Frame 0 or below
  // leaves the coin facing front.
  if (frame > 0) turn = std::max(0.18, std::fabs(std::cos(M_PI * (frame - 1) / std::max(1, frames))));
  double rx = s * 0.45 * turn, ry = s * 0.45;
  double lw = std::max(1.0, s * 0.05);
  pathEllipse(cr, w / 2, h / 2, rx, ry);
  fillOutline(cr, p.color("color", "#ffc22e"), lw);
  pathEllipse(cr, w / 2, h / 2, rx * 0.72, ry * 0.72);
  setColor(cr, {0.85, 0.55, 0.05, 1});
  cairo_set_line_width(cr, lw * 0.8);
  cairo_stroke(cr);
  // The leaf is squeezed by the same factor as the coin and left out when the coin is nearly edge
  // on: with 8 frames, in frames 4 to 6.
  if (turn > 0.5) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, turn, 1);
    pathLeaf(cr, -s * 0.05, s * 0.17, s * 0.36, s * 0.11, -M_PI / 2 + 0.35);
    fillOnly(cr, {0.85, 0.55, 0.05, 1});
    cairo_restore(cr);
  }
  shine(cr, w / 2, h / 2, rx, ry);
}

// The coin counter bar: part "left" (a coin cap), "middle" (the bar) or "right" (the rounded end). The
// counter prints its count 10 units right of the bar's centre, so the count runs 10 units onto the right
// cap: that cap starts with a straight stretch of bar before its round end, and the left cap carries the
// bar behind its coin, so that the three pieces read as one bar. The fill is opaque so the seams between
// the pieces don't show.
void coinBar(cairo_t* cr, const Params& p, double w, double h) {
  const std::string part = p.str("part", "middle");
  const Rgba c = p.color("color", "#6b3f1d");
  const double lw = std::max(1.0, h * 0.08);
  const double r = h * 0.35;
  // Lays the bar between two x positions with a dark line along its top and bottom. It draws no
  // line at the ends, since one there would show as a seam between the pieces.
  auto barStrip = [&](double x0, double x1) {
    cairo_rectangle(cr, x0, h / 2 - r, x1 - x0, 2 * r);
    fillOnly(cr, c);
    cairo_rectangle(cr, x0, h / 2 - r, x1 - x0, lw);
    cairo_rectangle(cr, x0, h / 2 + r - lw, x1 - x0, lw);
    fillOnly(cr, c.darker(0.6));
  };
  if (part == "middle") {
    barStrip(0, w);
  } else if (part == "right") {
    const double cx = w - r - 0.5;
    barStrip(0, cx);
    cairo_new_path(cr);
    cairo_arc(cr, cx, h / 2, r, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
    fillOnly(cr, c);
    cairo_new_path(cr);
    // The rim's radius is reduced by half the line width so that its outer side falls on r, level
    // with the strip's lines. At h = 50, r is 17.5 and lw is 4: the rim covers 13.5 to 17.5, as
    // the strip's edges do.
    cairo_arc(cr, cx, h / 2, r - lw / 2, -M_PI / 2, M_PI / 2);
    setColor(cr, c.darker(0.6));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  } else {
    // Any other part value gives the left cap. The bar starts at the middle of the box and the
    // coin painted over it hides that blunt start. The coin gets empty parameters, so the bar's
    // colour doesn't tint it.
    barStrip(w / 2, w);
    Params coinParams;
    coin(cr, coinParams, w, h);
  }
}

// A star; "fill" from 0 to 1 fills it from the left (the rating sheet draws 0 to 1 in tenths by frame).
void star(cairo_t* cr, const Params& p, double w, double h) {
  double s = std::min(w, h);
  double fill = p.num("fill", 1);
  // In a rating sheet the frame overrides "fill": frame 1 is empty, frame 4 is 0.3 and frame 11 is
  // full.
  if (p.has("frame") && p.flag("rating")) fill = (p.integer("frame") - 1) / 10.0;
  const Rgba c = p.color("color", "#ffd21f");
  double lw = std::max(0.8, s * 0.06);
  pathStar(cr, w / 2, h / 2 + s * 0.04, s * 0.47, s * 0.2, 5);
  fillOnly(cr, p.color("empty", "#d8d8d8"));
  if (fill > 0) {
    cairo_save(cr);
    // The clip runs from the box's left side to a share of the star's span, which is 0.94 s wide
    // about the centre. In 100 x 100 a fill of 0.3 cuts at 3 + 28.2 = 31.2. A clip can only be
    // narrowed, so the restore is what frees the outline from it.
    cairo_rectangle(cr, 0, 0, w / 2 - s * 0.47 + s * 0.94 * fill, h);
    cairo_clip(cr);
    pathStar(cr, w / 2, h / 2 + s * 0.04, s * 0.47, s * 0.2, 5);
    fillOnly(cr, c);
    cairo_restore(cr);
  }
  pathStar(cr, w / 2, h / 2 + s * 0.04, s * 0.47, s * 0.2, 5);
  // "soft" makes the outline fully transparent, so the star's edge is that of its fill alone.
  setColor(cr, p.flag("soft") ? c.withAlpha(0) : c.darker(0.6));
  cairo_set_line_width(cr, lw);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A soft round particle: a dot that fades to its rim.
void dot(cairo_t* cr, const Params& p, double w, double h) {
  const Rgba c = p.color("color", "#ffffff");
  // The fade ends at half the shorter side. Past that the pattern repeats its last stop, which is
  // transparent, so a long box still shows a round dot.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::min(w, h) / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
  // "hard" is the share of the radius that stays nearly solid; alpha falls only to 0.9 there, then
  // to 0 at the rim.
  cairo_pattern_add_color_stop_rgba(g, p.num("hard", 0.35), c.r, c.g, c.b, c.a * 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  pathEllipse(cr, w / 2, h / 2, w / 2, h / 2);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void drop(cairo_t* cr, const Params& p, double w, double h) {
  const Rgba c = p.color("color", "#5ec8ff");
  cairo_move_to(cr, w / 2, h * 0.04);
  cairo_curve_to(cr, w * 0.62, h * 0.3, w * 0.95, h * 0.55, w * 0.95, h * 0.7);
  // The round bottom takes its radius from the width, so the box must be clearly taller than wide.
  // At 60 x 100 the drop ends at 68 + 27 = 95; in a square box it would pass the lower edge.
  cairo_arc(cr, w / 2, h * 0.68, w * 0.45, 0, M_PI);
  cairo_curve_to(cr, w * 0.05, h * 0.55, w * 0.38, h * 0.3, w / 2, h * 0.04);
  cairo_close_path(cr);
  fillOutline(cr, c, std::max(0.6, w * 0.08));
  pathEllipse(cr, w * 0.38, h * 0.65, w * 0.12, h * 0.1);
  fillOnly(cr, {1, 1, 1, 0.7});
}

// A keypad key of the parental gate; "pressed" darkens it.
void key(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#f4f4f4");
  if (p.flag("pressed")) c = c.darker(0.8);
  double lw = std::max(1.0, h * 0.06);
  pathRoundRect(cr, lw, lw * 1.5, w - 2 * lw, h - 2.5 * lw, h * 0.25);
  fillOnly(cr, {0, 0, 0, 0.25});
  // Pressing moves the face down by half a line width, exactly onto the shadow, which then no
  // longer shows below it.
  pathRoundRect(cr, lw, p.flag("pressed") ? lw * 1.5 : lw, w - 2 * lw, h - 2.5 * lw, h * 0.25);
  fillOutline(cr, c, lw);
}

void text(cairo_t* cr, const Params& p, double w, double h) {
  // fitW and fitH are shares of the box given to the text, which is centred in it. The outline has
  // a width of 0 unless one is asked for.
  drawText(cr, p.str("text"), w / 2, h / 2, w * p.num("fitW", 0.9), h * p.num("fitH", 0.75),
           p.color("color", "#3b3b3b"), p.color("outline", "#ffffff"), p.num("outlineWidth", 0));
}

// A flag of horizontal (or "vertical") stripes, with an optional disc in the middle.
void flag(cairo_t* cr, const Params& p, double w, double h) {
  std::vector<std::string> colors;
  for (const auto& c : p.json().value("colors", nlohmann::json::array()))
    colors.push_back(c.get<std::string>());
  // A flag without colours becomes plain grey, which also keeps the stripe count from being zero.
  if (colors.empty()) colors = {"#cccccc"};
  bool vertical = p.str("stripes") == "vertical";
  pathRoundRect(cr, 0.5, 0.5, w - 1, h - 1, h * 0.12);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // Each stripe is half a unit too wide and the next one paints over the excess, so no hairline
  // shows between them. Three colours on a width of 90 start at 0, 30 and 60. The clip trims the
  // last stripe and rounds the corners.
  for (size_t i = 0; i < colors.size(); ++i) {
    double n = static_cast<double>(colors.size());
    if (vertical)
      cairo_rectangle(cr, w * i / n, 0, w / n + 0.5, h);
    else
      cairo_rectangle(cr, 0, h * i / n, w, h / n + 0.5);
    fillOnly(cr, parseColor(colors[i]));
  }
  if (p.has("disc")) {
    pathEllipse(cr, w * p.num("discX", 0.5), h / 2, h * 0.28, h * 0.28);
    fillOnly(cr, p.color("disc", "#ffffff"));
  }
  cairo_restore(cr);
  setColor(cr, {0, 0, 0, 0.35});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The loading indicator: a ring of eight dots, the bright one moving round with the frame.
void loadingDots(cairo_t* cr, const Params& p, double w, double h) {
  int frame = p.integer("frame", 1), frames = std::max(1, p.integer("frames", 18));
  // Position of the bright dot on the ring, from 0 up to but not including 8; it is fractional, so
  // the glow moves smoothly when there are more frames than dots.
  double head = 8.0 * (frame - 1) / frames;
  for (int i = 0; i < 8; ++i) {
    double a = -M_PI / 2 + i * M_PI / 4;
    // How many dots ago the head passed dot i. Adding 8 keeps the value positive, as fmod would
    // keep a minus sign. With the head at 0, dot 0 has age 0 and k = 1, dot 7 has age 1 and k =
    // 0.83, and dot 1 has age 7 and is held at 0.25. k sets both size and opacity.
    double age = std::fmod(head - i + 8, 8.0);
    double k = std::max(0.25, 1 - age / 6);
    pathEllipse(cr, w / 2 + std::cos(a) * w * 0.34, h / 2 + std::sin(a) * h * 0.34,
                w * 0.07 * (0.6 + 0.5 * k), w * 0.07 * (0.6 + 0.5 * k));
    fillOnly(cr, p.color("color", "#3fb34f").withAlpha(k));
  }
}

void person(cairo_t* cr, const Params& p, double w, double h) {
  const Rgba c = p.color("color", "#8a8a8a");
  pathEllipse(cr, w / 2, h * 0.3, w * 0.22, h * 0.22);
  fillOnly(cr, c);
  cairo_new_path(cr);
  // The shoulders are the upper half of a circle centred on the lower edge; filling closes the arc
  // along that edge.
  cairo_arc(cr, w / 2, h, w * 0.42, M_PI, 2 * M_PI);
  fillOnly(cr, c);
}

// Points to the right; a left arrow is the same image mirrored.
void arrow(cairo_t* cr, const Params& p, double w, double h) {
  const Rgba c = p.color("color", "#ffffff");
  double lw = std::max(1.0, w * 0.1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  pathPolygon(cr, {w * 0.8, h * 0.5, w * 0.2, h * 0.1, w * 0.2, h * 0.9});
  fillOutline(cr, c, lw);
}

void rect(cairo_t* cr, const Params& p, double w, double h) {
  // The corner radius is a share of the shorter side, and 0 gives square corners.
  double r = std::min(w, h) * p.num("radius", 0);
  pathRoundRect(cr, 0, 0, w, h, r);
  // With "bottom" the fill runs from "color" at the top to "bottom" at the lower edge. The source
  // keeps its own reference to the pattern, so ours can be released after the fill.
  if (p.has("bottom")) {
    const Rgba a = p.color("color", "#ffffff"), b = p.color("bottom", "#ffffff");
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  } else {
    fillOnly(cr, p.color("color", "#ffffff"));
  }
}

void ellipse(cairo_t* cr, const Params& p, double w, double h) {
  pathEllipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
  if (p.flag("outline"))
    fillOutline(cr, p.color("color", "#ffffff"), std::max(1.0, std::min(w, h) * 0.08));
  else
    fillOnly(cr, p.color("color", "#ffffff"));
}

// A tile of scattered leaves and dots on a soft green, seamless because nothing crosses its edges.
void leafPattern(cairo_t* cr, const Params& p, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  fillOnly(cr, p.color("color", "#d9f2c4"));
  const double spots[][3] = {
      {0.2, 0.25, 0.3}, {0.7, 0.2, 2.0}, {0.45, 0.6, 4.0}, {0.15, 0.8, 1.2}, {0.8, 0.75, 5.1}};
  // Each spot holds the position as shares of the tile and the leaf's angle in radians. A leaf
  // moved or enlarged until it crosses an edge would be cut off there and show as a seam when the
  // tile repeats.
  for (const auto& s : spots) {
    pathLeaf(cr, w * s[0], h * s[1], w * 0.16, w * 0.05, s[2]);
    fillOnly(cr, p.color("leaf", "#b5e29a"));
  }
}

// The parental gate's panel: a white card with a thin border, so the keypad fits inside it, and a band of
// the border's colour across the top behind the animation and the white "FOR PARENTS" label.
void gatePanel(cairo_t* cr, const Params& p, double w, double h) {
  const Rgba c = p.color("color", "#ffffff");
  const Rgba border = p.color("border", "#3aa0e8");
  const double lw = 3, radius = std::min(w, h) * p.num("radius", 0.08);
  const double band = h * p.num("band", 0.23);
  pathRoundRect(cr, lw / 2, lw * 1.5, w - lw, h - lw * 2, radius);
  fillOnly(cr, border.darker(0.5).withAlpha(0.6));
  pathRoundRect(cr, lw / 2, lw / 2, w - lw, h - lw * 2, radius);
  fillOutline(cr, c, lw);
  cairo_save(cr);
  // The band is a plain rectangle, and this clip gives it the card's rounded top corners. It
  // starts at lw, where the outline's inner side lies; at h = 400 the band therefore shows from 3
  // to 92.
  pathRoundRect(cr, lw, lw, w - 2 * lw, h - lw * 3, radius - lw / 2);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, band);
  fillOnly(cr, border);
  cairo_restore(cr);
  // The outline is drawn again on the card's own path, over the first one and along the band, so
  // that one colour runs all round.
  pathRoundRect(cr, lw / 2, lw / 2, w - lw, h - lw * 2, radius);
  setColor(cr, border.darker(0.75));
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
}

// The parental gate's animation: a padlock inside a ring that fills up and starts again.
void gateAnimation(cairo_t* cr, const Params& p, double w, double h) {
  int frame = p.integer("frame", 1), frames = std::max(1, p.integer("frames", 85));
  double s = std::min(w, h);
  pathEllipse(cr, w / 2, h / 2, s * 0.46, s * 0.46);
  fillOnly(cr, {1, 1, 1, 1});
  cairo_new_path(cr);
  // The ring grows clockwise from the top. Frame 1 already shows one step, 1/85 of a turn by
  // default, and the last frame closes it, so there is no empty frame.
  cairo_arc(cr, w / 2, h / 2, s * 0.4, -M_PI / 2, -M_PI / 2 + 2 * M_PI * frame / frames);
  setColor(cr, p.color("color", "#3fb34f"));
  cairo_set_line_width(cr, s * 0.09);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_save(cr);
  // The padlock draws from the origin of its box, so the origin moves to centre a box of half the
  // size. Its parameters are empty, so "color" tints only the ring.
  cairo_translate(cr, w * 0.25, h * 0.25);
  padlock(cr, Params(), w * 0.5, h * 0.5);
  cairo_restore(cr);
}

}  // namespace

void registerUi(Registry& r) {
  // The names are the keys by which drawings are looked up, and some differ from the function, as
  // in coin_bar or gate_panel. The functions are private to the file, so a new drawing can't be
  // reached from outside until it is entered here. drawIcon has no entry of its own and is reached
  // through icon, button, label and check.
  r["button"] = button;
  r["icon"] = icon;
  r["panel"] = panel;
  r["label"] = label;
  r["padlock"] = padlock;
  r["check"] = check;
  r["coin"] = coin;
  r["coin_bar"] = coinBar;
  r["star"] = star;
  r["dot"] = dot;
  r["drop"] = drop;
  r["key"] = key;
  r["text"] = text;
  r["flag"] = flag;
  r["loading_dots"] = loadingDots;
  r["person"] = person;
  r["arrow"] = arrow;
  r["rect"] = rect;
  r["ellipse"] = ellipse;
  r["leaf_pattern"] = leafPattern;
  r["gate_animation"] = gateAnimation;
  r["gate_panel"] = gatePanel;
}

}  // namespace artgen
