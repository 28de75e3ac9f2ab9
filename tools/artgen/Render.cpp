/*
 * Paints one image job and writes it as a PNG. The cairo context is scaled once, so layers and
 * frames are placed in base pixels at any output scale. Layers are painted in list order, over the
 * whole image or once per sheet frame, and the finished pixels may then be recoloured. Errors
 * travel back as text, and an empty string means success.
 */
#include "tools/artgen/Render.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "tools/artgen/Drawings.h"

namespace artgen {
namespace {

// Draws every layer into the box (0, 0, w, h); a layer's "box" places it in a sub-rectangle.
std::string drawLayers(cairo_t* cr, const nlohmann::json& layers, double w, double h, int frame,
                       int frameCount) {
  for (const auto& layer : layers) {
    const std::string name = layer.value("draw", std::string());
    auto it = drawings().find(name);
    if (it == drawings().end()) return "unknown drawing \"" + name + "\"";
    nlohmann::json params = layer;
    // Frames count from 1, so 0 marks a plain image, whose drawings get no frame parameters from
    // here.
    if (frame > 0) {
      params["frame"] = frame;
      params["frames"] = frameCount;
    }
    double bx = 0, by = 0, bw = w, bh = h;
    if (layer.contains("box")) {
      const auto& b = layer["box"];
      bx = b[0].get<double>();
      by = b[1].get<double>();
      bw = b[2].get<double>();
      bh = b[3].get<double>();
    }
    // Save and restore keep one layer's box and rotation from shifting the next.
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    if (layer.contains("rotate")) {
      // Moves the origin to the centre of the box and back, so the layer turns about its middle;
      // the angle is in degrees.
      cairo_translate(cr, bw / 2, bh / 2);
      cairo_rotate(cr, layer["rotate"].get<double>() * M_PI / 180);
      cairo_translate(cr, -bw / 2, -bh / 2);
    }
    it->second(cr, Params(params), bw, bh);
    cairo_restore(cr);
  }
  return {};
}

// Recolours every pixel, keeping its coverage: silhouettes are a flat dark blue-grey, shadows black at
// one third, grey is the luminance.
void postProcess(cairo_surface_t* s, const std::string& post) {
  if (post.empty()) return;
  // Cairo requires a flush before direct pixel access and mark_dirty after it.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  for (int y = 0; y < h; ++y) {
    // The stride is in bytes and may exceed w * 4, so it is added before the cast.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t px = row[x];
      double a = ((px >> 24) & 0xff) / 255.0;
      if (a == 0) continue;
      // Premultiplied ARGB.
      double r = ((px >> 16) & 0xff) / 255.0, g = ((px >> 8) & 0xff) / 255.0, b = (px & 0xff) / 255.0;
      double outA = a, outR = r, outG = g, outB = b;
      // Colours are scaled by alpha to stay premultiplied. Shadow turns an opaque 255 into alpha
      // 89; grey narrows the range, taking opaque black to 20 and opaque white to 250. Any other
      // name leaves the colours as they are.
      if (post == "silhouette") {
        outR = 0.33 * a, outG = 0.36 * a, outB = 0.45 * a;
      } else if (post == "shadow") {
        outA = a * 0.35, outR = outG = outB = 0;
      } else if (post == "grey") {
        double l = 0.3 * r + 0.59 * g + 0.11 * b;
        outR = outG = outB = std::min(a, l * 0.9 + 0.08 * a);
      }
      auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
      row[x] = (byte(outA) << 24) | (byte(outR) << 16) | (byte(outG) << 8) | byte(outB);
    }
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace

std::string renderJob(const ImageJob& job, double scale, const std::filesystem::path& file) {
  int pw = static_cast<int>(std::lround(job.width * scale)),
      ph = static_cast<int>(std::lround(job.height * scale));
  if (pw <= 0 || ph <= 0) return "empty size";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  std::string error;
  if (job.frames.empty()) {
    error = drawLayers(cr, job.layers, job.width, job.height, 0, 0);
  } else {
    int index = 0;
    for (const auto& f : job.frames) {
      ++index;
      cairo_save(cr);
      // The clip is set in sheet coordinates, so it has to precede the translation.
      cairo_rectangle(cr, f.x, f.y, f.w, f.h);
      cairo_clip(cr);
      // Puts the full frame's origin where its trimmed part meets the cell. For a cell at (100,
      // 50) with source offset (8, 4) the origin is (92, 46), and the clip cuts off the rest.
      cairo_translate(cr, f.x - f.srcX, f.y - f.srcY);
      error = drawLayers(cr, job.layers, f.fullW, f.fullH, index, static_cast<int>(job.frames.size()));
      cairo_restore(cr);
      if (!error.empty()) break;
    }
  }
  cairo_destroy(cr);
  // After a drawing error nothing is written, so no half-painted image reaches the disk.
  if (error.empty()) {
    postProcess(surface, job.post);
    std::error_code ec;
    // The error code is not checked here because a missing directory makes the PNG write below
    // fail.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS)
      error = "cannot write " + file.string();
  }
  cairo_surface_destroy(surface);
  return error;
}

}  // namespace artgen
