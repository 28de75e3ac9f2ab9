// Backgrounds and scenery: skies, fields, rooms, clouds, sun, holes, soil, fences, stalls, boxes, baskets.
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

void gradient(cairo_t* cr, double x, double y, double w, double h, const Rgba& top, const Rgba& bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void sky(cairo_t* cr, double w, double h) {
  gradient(cr, 0, 0, w, h, {0.45, 0.78, 0.98, 1}, {0.8, 0.94, 1, 1});
}

// A hill line across the box. offset is where the box begins on a wider landscape; the line is sampled
// up to the box's right edge, so boxes side by side meet without a step.
void hills(cairo_t* cr, double w, double y, double h, const Rgba& c, double phase, double offset = 0) {
  auto top = [&](double x) {
    const double u = (x + offset) / w;
    return y + h * 0.35 + std::sin(u * 5.5 + phase) * h * 0.22 + std::sin(u * 13 + phase) * h * 0.06;
  };
  cairo_move_to(cr, 0, y + h);
  for (double x = 0; x < w; x += 8) cairo_line_to(cr, x, top(x));
  cairo_line_to(cr, w, top(w));
  cairo_line_to(cr, w, y + h);
  cairo_close_path(cr);
  fillOnly(cr, c);
}

void planks(cairo_t* cr, double x, double y, double w, double h, double plank, const Rgba& c, bool vertical) {
  cairo_rectangle(cr, x, y, w, h);
  fillOnly(cr, c);
  setColor(cr, c.darker(0.75));
  cairo_set_line_width(cr, 1.5);
  for (double t = plank; t < (vertical ? w : h); t += plank) {
    if (vertical) {
      cairo_move_to(cr, x + t, y);
      cairo_line_to(cr, x + t, y + h);
    } else {
      cairo_move_to(cr, x, y + t);
      cairo_line_to(cr, x + w, y + t);
    }
  }
  cairo_stroke(cr);
}

void cloudShape(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
  const double blobs[][3] = {{0.28, 0.62, 0.26}, {0.5, 0.45, 0.32}, {0.72, 0.6, 0.25}, {0.5, 0.7, 0.25}};
  for (const auto& b : blobs) pathEllipse(cr, x + w * b[0], y + h * b[1], w * b[2], h * b[2] * 1.3);
  fillOnly(cr, c);
}

void flowersAlong(cairo_t* cr, double w, double y, double spacing) {
  const Rgba colors[] = {{1, 0.4, 0.5, 1}, {1, 0.85, 0.2, 1}, {1, 1, 1, 1}, {0.7, 0.45, 0.95, 1}};
  int i = 0;
  for (double x = spacing / 2; x < w; x += spacing, ++i) {
    double yy = y + std::sin(x * 0.7) * 6;
    for (int k = 0; k < 5; ++k)
      pathEllipse(cr, x + std::cos(k * 1.256) * 3, yy + std::sin(k * 1.256) * 3, 2.6, 2.6);
    fillOnly(cr, colors[i % 4]);
    pathEllipse(cr, x, yy, 1.8, 1.8);
    fillOnly(cr, {1, 0.7, 0.1, 1});
  }
}

// One half of the sticker album's farm, which lies as two images side by side: hills with a sand path.
// Both are drawn as functions of the position on the whole farm, each half sampled up to its own edges,
// so the hill line and the path run on across the join without a step.
void landscapeHalf(cairo_t* cr, bool second, double w, double h) {
  const double offset = second ? w : 0;
  hills(cr, w, 0, h * 0.4, {0.58, 0.84, 0.42, 1}, 0, offset);
  gradient(cr, 0, h * 0.22, w, h * 0.78, {0.45, 0.76, 0.32, 1}, {0.36, 0.66, 0.24, 1});
  // The path's ends reach past the image, so its stroke is never cut slanted at an edge.
  auto pathY = [&](double x) {
    return h * (0.76 - 0.05 * std::sin(x / w * 2 * M_PI) + 0.02 * std::sin(x / w * M_PI));
  };
  const double reach = 20;
  cairo_move_to(cr, -reach, pathY(offset - reach));
  for (double x = 0; x < w; x += 6) cairo_line_to(cr, x, pathY(offset + x));
  cairo_line_to(cr, w, pathY(offset + w));
  cairo_line_to(cr, w + reach, pathY(offset + w + reach));
  setColor(cr, {0.85, 0.72, 0.5, 1});
  cairo_set_line_width(cr, 14);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Whole-screen backgrounds by kind; each fills its box.
void background(cairo_t* cr, const Params& p, double w, double h) {
  const std::string kind = p.str("kind", "garden");
  if (kind == "sky") {
    sky(cr, w, h);
  } else if (kind == "title" || kind == "garden" || kind == "orchard") {
    sky(cr, w, h);
    double horizon = h * (kind == "orchard" ? 0.5 : 0.45);
    hills(cr, w, horizon - h * 0.2, h * 0.4, {0.55, 0.82, 0.4, 1}, 0.5);
    hills(cr, w, horizon - h * 0.05, h * 0.5, {0.42, 0.74, 0.3, 1}, 2.0);
    gradient(cr, 0, horizon + h * 0.15, w, h, {0.38, 0.7, 0.27, 1}, {0.3, 0.6, 0.2, 1});
    if (kind == "title") {
      pathEllipse(cr, w * 0.85, h * 0.16, h * 0.09, h * 0.09);
      fillOnly(cr, {1, 0.88, 0.3, 1});
      flowersAlong(cr, w, h * 0.9, 28);
    }
    if (kind == "garden") {
      for (int i = 0; i < 3; ++i) {
        pathRoundRect(cr, w * 0.1, h * (0.62 + i * 0.12), w * 0.8, h * 0.07, h * 0.03);
        fillOnly(cr, {0.55, 0.37, 0.2, 0.9});
      }
    }
  } else if (kind == "field") {
    // The vegetable garden's ground: a lawn with a dirt patch for the beds.
    gradient(cr, 0, 0, w, h, {0.47, 0.78, 0.33, 1}, {0.36, 0.66, 0.24, 1});
    pathRoundRect(cr, w * 0.06, h * 0.42, w * 0.62, h * 0.52, h * 0.1);
    fillOnly(cr, {0.6, 0.42, 0.24, 1});
    flowersAlong(cr, w, h * 0.2, 40);
  } else if (kind == "market") {
    sky(cr, w, h);
    hills(cr, w, h * 0.2, h * 0.4, {0.5, 0.8, 0.38, 1}, 1.2);
    for (double x = 30; x < w; x += 140) {
      pathEllipse(cr, x, h * 0.3, 38, 34);
      fillOnly(cr, {0.3, 0.62, 0.25, 1});
      cairo_rectangle(cr, x - 5, h * 0.36, 10, 40);
      fillOnly(cr, {0.5, 0.32, 0.15, 1});
    }
    gradient(cr, 0, h * 0.5, w, h * 0.5, {0.45, 0.75, 0.32, 1}, {0.36, 0.64, 0.24, 1});
  } else if (kind == "greenhouse") {
    gradient(cr, 0, 0, w, h, {0.75, 0.93, 0.95, 1}, {0.88, 0.97, 0.9, 1});
    setColor(cr, {1, 1, 1, 0.9});
    cairo_set_line_width(cr, 6);
    for (double x = 0; x <= w; x += w / 8) {
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x, h * 0.65);
    }
    cairo_move_to(cr, 0, h * 0.3);
    cairo_line_to(cr, w, h * 0.3);
    cairo_stroke(cr);
    gradient(cr, 0, h * 0.62, w, h * 0.38, {0.55, 0.38, 0.22, 1}, {0.45, 0.3, 0.16, 1});
    cairo_rectangle(cr, 0, h * 0.6, w, h * 0.04);
    fillOnly(cr, {0.4, 0.62, 0.3, 1});
  } else if (kind == "shed") {
    planks(cr, 0, 0, w, h * 0.8, 32, {0.78, 0.55, 0.32, 1}, true);
    planks(cr, 0, h * 0.8, w, h * 0.2, 12, {0.6, 0.4, 0.22, 1}, false);
  } else if (kind == "sorting") {
    planks(cr, 0, 0, w, h, 40, {0.85, 0.66, 0.42, 1}, true);
    cairo_rectangle(cr, 0, h * 0.78, w, h * 0.22);
    fillOnly(cr, {0.55, 0.4, 0.25, 1});
  } else if (kind == "flowershop") {
    gradient(cr, 0, 0, w, h, {1, 0.92, 0.85, 1}, {1, 0.86, 0.78, 1});
    for (double x = 20; x < w; x += 44)
      for (double y = 20; y < h * 0.6; y += 44) {
        pathEllipse(cr, x + (static_cast<int>(y / 44) % 2) * 22, y, 5, 5);
        fillOnly(cr, {1, 0.75, 0.78, 1});
      }
    planks(cr, 0, h * 0.66, w, h * 0.34, 18, {0.72, 0.5, 0.3, 1}, false);
  } else if (kind == "landscape") {
    landscapeHalf(cr, p.integer("part", 1) == 2, w, h);
  } else if (kind == "lawn") {
    gradient(cr, 0, 0, w, h, {0.45, 0.78, 0.32, 1}, {0.38, 0.7, 0.26, 1});
  } else if (kind == "board") {
    // The pipe puzzle's board: a wooden board with the 6 x 4 grid of 56-pixel cells.
    pathRoundRect(cr, 2, 2, w - 4, h - 4, 16);
    fillOutline(cr, {0.78, 0.57, 0.35, 1}, 3);
    double gx = p.num("gridX", 13), gy = p.num("gridY", 7);
    for (int c = 0; c < 6; ++c)
      for (int r = 0; r < 4; ++r) {
        pathRoundRect(cr, gx + c * 56 + 1, gy + r * 56 + 1, 54, 54, 6);
        fillOnly(cr, (c + r) % 2 ? Rgba{0.86, 0.7, 0.5, 1} : Rgba{0.82, 0.65, 0.45, 1});
      }
  }
}

void cloud(cairo_t* cr, const Params& p, double w, double h) {
  const bool dark = p.flag("dark");
  Rgba c = dark ? Rgba{0.55, 0.6, 0.7, 1} : p.color("color", "#ffffff");
  cloudShape(cr, 0, h * 0.06, w, h * 0.92, c.darker(0.85));
  cloudShape(cr, 0, 0, w, h * 0.9, c);
}

void lightning(cairo_t* cr, const Params& p, double w, double h) {
  pathPolygon(cr, {w * 0.55, 0, w * 0.2, h * 0.55, w * 0.48, h * 0.55, w * 0.3, h, w * 0.85, h * 0.4,
                   w * 0.55, h * 0.4, w * 0.75, 0});
  fillOutline(cr, p.color("color", "#ffe14a"), std::max(1.0, w * 0.05));
}

void sun(cairo_t* cr, const Params& p, double w, double h) {
  double r = std::min(w, h) * 0.3;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 12; ++i) {
    double a = i * M_PI / 6;
    cairo_move_to(cr, w / 2 + std::cos(a) * r * 1.2, h / 2 + std::sin(a) * r * 1.2);
    cairo_line_to(cr, w / 2 + std::cos(a) * r * 1.6, h / 2 + std::sin(a) * r * 1.6);
  }
  setColor(cr, {1, 0.75, 0.1, 1});
  cairo_set_line_width(cr, r * 0.18);
  cairo_stroke(cr);
  pathEllipse(cr, w / 2, h / 2, r, r);
  fillOutline(cr, p.color("color", "#ffd83a"), r * 0.08);
  pathEllipse(cr, w / 2 - r * 0.35, h / 2 - r * 0.15, r * 0.1, r * 0.13);
  pathEllipse(cr, w / 2 + r * 0.35, h / 2 - r * 0.15, r * 0.1, r * 0.13);
  fillOnly(cr, {0.4, 0.25, 0.05, 1});
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h / 2 + r * 0.1, r * 0.45, 0.4, M_PI - 0.4);
  setColor(cr, {0.4, 0.25, 0.05, 1});
  cairo_set_line_width(cr, r * 0.09);
  cairo_stroke(cr);
}

void hole(cairo_t* cr, const Params& p, double w, double h) {
  pathEllipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
  fillOnly(cr, p.color("rim", "#8a5a30"));
  pathEllipse(cr, w / 2, h / 2 + h * 0.06, w * 0.38, h * 0.3);
  fillOnly(cr, p.color("color", "#3d2410"));
}

void soil(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#7a4d26");
  cairo_move_to(cr, 0, h);
  cairo_curve_to(cr, w * 0.1, h * 0.3, w * 0.35, 0, w * 0.55, h * 0.1);
  cairo_curve_to(cr, w * 0.8, h * 0.2, w * 0.95, h * 0.6, w, h);
  cairo_close_path(cr);
  fillOutline(cr, c, std::max(1.0, h * 0.05));
  for (int i = 0; i < 6; ++i) {
    pathEllipse(cr, w * (0.25 + 0.1 * i), h * (0.45 + 0.08 * (i % 3)), w * 0.03, w * 0.025);
    fillOnly(cr, c.darker(0.7));
  }
}

void fence(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#f3e2c0");
  double lw = std::max(1.0, h * 0.025);
  cairo_rectangle(cr, 0, h * 0.35, w, h * 0.1);
  cairo_rectangle(cr, 0, h * 0.68, w, h * 0.1);
  fillOutline(cr, c.darker(0.9), lw);
  double post = std::max(8.0, std::min(20.0, w / 12));
  for (double x = 2; x + post <= w; x += post * 1.8) {
    pathPolygon(cr, {x, h, x, h * 0.12, x + post / 2, 1, x + post, h * 0.12, x + post, h});
    fillOutline(cr, c, lw);
  }
}

// The market stand: a striped awning over two posts.
void stand(cairo_t* cr, const Params& p, double w, double h) {
  double lw = 2;
  cairo_rectangle(cr, w * 0.02, h * 0.2, 14, h * 0.8);
  cairo_rectangle(cr, w * 0.98 - 14, h * 0.2, 14, h * 0.8);
  fillOutline(cr, {0.7, 0.46, 0.24, 1}, lw);
  double stripe = w / 14;
  for (int i = 0; i < 14; ++i) {
    cairo_move_to(cr, i * stripe, 0);
    cairo_line_to(cr, (i + 1) * stripe, 0);
    cairo_line_to(cr, (i + 1) * stripe, h * 0.2);
    cairo_arc(cr, (i + 0.5) * stripe, h * 0.2, stripe / 2, 0, M_PI);
    cairo_close_path(cr);
    fillOutline(cr, i % 2 ? p.color("color", "#e8423a") : Rgba{1, 1, 1, 1}, lw);
  }
}

// The counter's cloth: a gingham front.
void tablecloth(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#e8423a");
  cairo_rectangle(cr, 0, 0, w, h);
  fillOnly(cr, {1, 1, 1, 1});
  double cell = 16;
  for (double x = 0; x < w; x += cell * 2) {
    cairo_rectangle(cr, x, 0, cell, h);
  }
  fillOnly(cr, c.withAlpha(0.45));
  for (double y = 0; y < h; y += cell * 2) cairo_rectangle(cr, 0, y, w, cell);
  fillOnly(cr, c.withAlpha(0.45));
  cairo_rectangle(cr, 0, 0, w, 8);
  fillOnly(cr, c.darker(0.8));
}

// A wooden crate; part "back" is the inside, "front" the slats in front of the goods.
void crate(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#c98a4b");
  double lw = std::max(1.0, h * 0.04);
  if (p.str("part") == "back") {
    pathRoundRect(cr, lw, lw, w - 2 * lw, h * 0.7, h * 0.06);
    fillOutline(cr, c.darker(0.7), lw);
    return;
  }
  double top = h * (p.num("frontTop", 0.42));
  for (int i = 0; i < 2; ++i) {
    double y = top + i * (h - top) / 2;
    pathRoundRect(cr, lw, y, w - 2 * lw, (h - top) / 2 - lw, h * 0.05);
    fillOutline(cr, c, lw);
  }
  pathRoundRect(cr, lw, top, w * 0.08, h - top - lw, 2);
  pathRoundRect(cr, w - lw - w * 0.08, top, w * 0.08, h - top - lw, 2);
  fillOutline(cr, c.darker(0.85), lw);
}

// A wicker basket's woven front, up from its rim.
void basketFront(cairo_t* cr, const Rgba& c, double rim, double w, double h) {
  double lw = std::max(1.0, h * 0.035);
  cairo_move_to(cr, w * 0.04, h * rim);
  cairo_line_to(cr, w * 0.96, h * rim);
  cairo_line_to(cr, w * 0.82, h - lw);
  cairo_line_to(cr, w * 0.18, h - lw);
  cairo_close_path(cr);
  fillOutline(cr, c, lw);
  setColor(cr, c.darker(0.75));
  cairo_set_line_width(cr, lw * 0.8);
  for (int i = 1; i < 4; ++i) {
    double y = h * rim + i * (h * (1 - rim)) / 4;
    cairo_move_to(cr, w * 0.08 + i * w * 0.035, y);
    cairo_line_to(cr, w * 0.92 - i * w * 0.035, y);
  }
  cairo_stroke(cr);
  pathRoundRect(cr, 0, h * (rim - 0.05), w, h * 0.1, h * 0.05);
  fillOutline(cr, c.lighter(0.15), lw);
}

// A wicker basket; part "back" the inside and the handle, "front" the woven front drawn again over what
// lies in it. The back stands alone in the steps before the goods come, so it is a whole basket too.
void basket(cairo_t* cr, const Params& p, double w, double h) {
  Rgba c = p.color("color", "#d39a52");
  // The rim's height: a low basket shows more of what lies in it.
  const double rim = p.num("rim", 0.45);
  if (p.str("part") == "back") {
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * rim, w * 0.38, M_PI, 2 * M_PI);
    setColor(cr, c.darker(0.7));
    cairo_set_line_width(cr, h * 0.07);
    cairo_stroke(cr);
    pathEllipse(cr, w / 2, h * (rim + 0.03), w * 0.46, h * 0.1);
    fillOnly(cr, c.darker(0.55));
  }
  basketFront(cr, c, rim, w, h);
}

// The belt of the sorting conveyor: a grey band with a roller every 47 px.
void conveyor(cairo_t* cr, const Params&, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  fillOnly(cr, {0.42, 0.44, 0.48, 1});
  cairo_rectangle(cr, 0, h * 0.1, w, h * 0.7);
  fillOnly(cr, {0.3, 0.32, 0.35, 1});
  for (double x = 4; x < w; x += 47) {
    cairo_rectangle(cr, x, h * 0.1, 6, h * 0.7);
    fillOnly(cr, {0.5, 0.52, 0.56, 1});
  }
}

}  // namespace

void registerScenery(Registry& r) {
  r["background"] = background;
  r["cloud"] = cloud;
  r["lightning"] = lightning;
  r["sun"] = sun;
  r["hole"] = hole;
  r["soil"] = soil;
  r["fence"] = fence;
  r["stand"] = stand;
  r["tablecloth"] = tablecloth;
  r["crate"] = crate;
  r["basket"] = basket;
  r["conveyor"] = conveyor;
}

}  // namespace artgen
