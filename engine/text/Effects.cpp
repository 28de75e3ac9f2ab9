/*
 * Applies named image effects in place to a pixel buffer, taking their settings from the effect's
 * JSON parameters. The dispatcher compares the name, reads each number with a default, and then
 * runs the outline, the blur or a per-pixel colour change. Outline and blur read neighbouring
 * pixels, so they build their result in separate storage before writing it back; the colour
 * effects need only the pixel itself and its position. The table of effect names is kept apart
 * from the dispatcher's branches, so a new effect has to be added to both.
 */
#include "engine/text/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// A parameter of another type, such as the string "8", counts as absent and gives the fallback.
double param(const FillEffect& e, const char* key, double fallback) {
  const auto it = e.params().find(key);
  return it != e.params().end() && it->is_number() ? it->get<double>() : fallback;
}

std::uint8_t alpha_of(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 24); }

constexpr int kMaxBlurRadius = 64;

// Clamping comes before scaling, so callers may pass results outside 0..1: 1.3 becomes 255 and
// -0.2 becomes 0.
std::uint32_t byte(double v) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// A parameter group's number ("horizontal": {"blurSize": 8}), or the fallback.
double group_param(const FillEffect& e, const char* group, const char* key, double fallback) {
  const auto it = e.params().find(group);
  if (it == e.params().end() || !it->is_object()) return fallback;
  const auto v = it->find(key);
  return v != it->end() && v->is_number() ? v->get<double>() : fallback;
}

// Runs f(r, g, b) on every pixel's colour channels (0..1), alpha kept.
template <class F>
void each_colour(PixelBuffer& buf, F&& f) {
  for (int y = 0; y < buf.height; ++y)
    for (int x = 0; x < buf.width; ++x) {
      std::uint32_t& p = buf.at(x, y);
      double c[3] = {((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0};
      // f changes the copies in c through references; the values are clamped only when packed
      // again below, so f need not limit them itself.
      f(c[0], c[1], c[2], x, y);
      p = (p & 0xFF000000u) | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
    }
}

// The weights add up to 1, so a grey colour has itself as its luminance and saturate leaves it
// alone at any amount.
double luminance(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

// Moves each colour from its grey towards itself by `amount` (0: grey, 1: unchanged, above: more vivid).
void saturate(PixelBuffer& buf, double amount) {
  // Pure red has a luminance of 0.299, so an amount of 0.5 turns (1, 0, 0) into (0.6495, 0.1495,
  // 0.1495). Amounts above 1 can leave 0..1 and are clamped on packing.
  each_colour(buf, [&](double& r, double& g, double& b, int, int) {
    const double l = luminance(r, g, b);
    r = l + (r - l) * amount;
    g = l + (g - l) * amount;
    b = l + (b - l) * amount;
  });
}

}  // namespace

void outline_text_effect(PixelBuffer& buf, double width, double height) {
  if (buf.width <= 0 || buf.height <= 0) return;
  // One step of the texture coordinate is 1 / width of the texture: buf.width / width pixels.
  const double hstep = buf.width / std::clamp(width, 1.0, 1000.0);
  const double vstep = buf.height / std::clamp(height, 1.0, 1000.0);
  // The result is collected apart from buf, because later pixels still need the original alpha of
  // those already handled.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(buf.width) * buf.height);
  int dx[32], dy[32];
  // The offsets are the same for each pixel, so they are worked out once: 32 angles, pi / 16
  // apart, make a full turn. A buffer 200 wide with a width of 100 gives a horizontal step of 2
  // pixels; a step below half a pixel rounds to an offset of 0.
  for (int i = 1; i <= 32; ++i) {
    const double a = i * std::numbers::pi / 16;
    dx[i - 1] = static_cast<int>(std::lround(std::cos(a) * hstep));
    dy[i - 1] = static_cast<int>(std::lround(std::sin(a) * vstep));
  }
  for (int y = 0; y < buf.height; ++y) {
    for (int x = 0; x < buf.width; ++x) {
      std::uint8_t a = 255;
      // Nothing can go below 0, so the search stops at the first transparent or outside point.
      for (int i = 0; i < 32 && a > 0; ++i) {
        const int sx = x + dx[i], sy = y + dy[i];
        const bool inside = sx >= 0 && sy >= 0 && sx < buf.width && sy < buf.height;
        a = std::min<std::uint8_t>(a, inside ? alpha_of(buf.at(sx, sy)) : 0);
      }
      out[static_cast<std::size_t>(y) * buf.width + x] = std::uint32_t{a} << 24 | a << 16 | a << 8 | a;
    }
  }
  // Copied row by row because out is packed tightly while the buffer's rows are pitch apart.
  for (int y = 0; y < buf.height; ++y)
    std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(y) * buf.width, buf.width, &buf.at(0, y));
}

void gaussian_blur(PixelBuffer& buf, double size) { gaussian_blur(buf, size, size); }

void gaussian_blur(PixelBuffer& buf, double hsize, double vsize, double hsigma, double vsigma) {
  if (buf.width <= 0 || buf.height <= 0) return;
  const auto kernel_for = [](double size, double sigma) {
    std::vector<double> kernel;
    // An empty kernel stands for "do not blur this way". The negated comparison also sends NaN
    // here.
    if (!(size > 0)) return kernel;
    // Without a sigma, the bell is fitted to the size: 8 gives a sigma of about 1.33, a radius of
    // 4 and 9 taps. The floor of 0.3 keeps the divisor in the exponent away from 0 for tiny sizes.
    if (!(sigma > 0)) sigma = std::max(size / 6, 0.3);
    // Wide enough for the bell, but bounded: a template may ask for any size, and every tap costs a
    // pass over the whole texture.
    const int radius =
        std::clamp(static_cast<int>(std::ceil(3 * std::min(sigma, 1000.0))), 1, kMaxBlurRadius);
    kernel.resize(2 * static_cast<std::size_t>(radius) + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
      sum += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Makes the weights add up to 1, so an evenly coloured area away from the edges keeps its
    // value.
    for (double& k : kernel) k /= sum;
    return kernel;
  };
  const auto hkernel = kernel_for(hsize, hsigma), vkernel = kernel_for(vsize, vsigma);
  // Leaving early also spares the pixels the trip through premultiplied form, which would clear
  // the colour of fully transparent ones.
  if (hkernel.empty() && vkernel.empty()) return;

  // Premultiplied channels, blurred across then down; outside the buffer is transparent.
  const std::size_t n = static_cast<std::size_t>(buf.width) * buf.height;
  // a holds the current image and b is scratch space that both passes share.
  std::vector<std::array<double, 4>> a(n), b(n);
  for (int y = 0; y < buf.height; ++y)
    for (int x = 0; x < buf.width; ++x) {
      const std::uint32_t p = buf.at(x, y);
      const double al = (p >> 24) / 255.0;
      a[y * buf.width + x] = {al, ((p >> 16) & 0xFF) / 255.0 * al, ((p >> 8) & 0xFF) / 255.0 * al,
                              (p & 0xFF) / 255.0 * al};
    }
  auto pass = [&](std::vector<std::array<double, 4>>& data, const std::vector<double>& kernel, int sx,
                  int sy) {
    if (kernel.empty()) return;
    const int radius = static_cast<int>(kernel.size() / 2);
    for (int y = 0; y < buf.height; ++y)
      for (int x = 0; x < buf.width; ++x) {
        std::array<double, 4> acc{};
        for (int k = -radius; k <= radius; ++k) {
          const int px = x + k * sx, py = y + k * sy;
          // Taps outside are dropped without rescaling the remaining weights, so opaque content
          // fades towards the buffer's edge.
          if (px < 0 || py < 0 || px >= buf.width || py >= buf.height) continue;
          const auto& s = data[py * buf.width + px];
          for (int c = 0; c < 4; ++c) acc[c] += s[c] * kernel[k + radius];
        }
        b[y * buf.width + x] = acc;
      }
    // The output becomes the input of the next pass, and the old data becomes scratch. Writing
    // straight into data would mix blurred neighbours into later pixels.
    data.swap(b);
  };
  // A Gaussian can be split by direction: two passes of 9 taps cost 18 reads a pixel, where a 9 x
  // 9 square would cost 81.
  pass(a, hkernel, 1, 0);
  pass(a, vkernel, 0, 1);
  for (int y = 0; y < buf.height; ++y)
    for (int x = 0; x < buf.width; ++x) {
      const auto& p = a[y * buf.width + x];
      const double al = p[0];
      // Divides the alpha back out of the colours; where almost no alpha is left the factor is 0,
      // which avoids dividing by zero and gives black.
      const double inv = al > 1e-9 ? 1 / al : 0;
      buf.at(x, y) = byte(al) << 24 | byte(p[1] * inv) << 16 | byte(p[2] * inv) << 8 | byte(p[3] * inv);
    }
}

const std::vector<FillEffectInfo>& fill_effects() {
  // Built once on first use and never changed afterwards, so the pointers find_fill_effect returns
  // into it stay valid while the program runs.
  static const std::vector<FillEffectInfo> effects = {
      {"outline_text", {"width", "height"}, {}},
      {"blur", {"size"}, {}},
      {"filter.blurGaussian", {"horizontal", "vertical"}, {"blurSize", "sigma"}},
      {"filter.blur", {}, {}},
      {"filter.brightness", {"intensity"}, {}},
      {"filter.contrast", {"contrast"}, {}},
      {"filter.saturate", {"intensity"}, {}},
      {"filter.desaturate", {"intensity"}, {}},
      {"filter.grayscale", {}, {}},
      {"filter.vignette", {"radius"}, {}},
  };
  return effects;
}

const FillEffectInfo* find_fill_effect(std::string_view name) {
  for (const auto& info : fill_effects())
    if (info.name == name) return &info;
  return nullptr;
}

bool apply_fill_effect(const FillEffect& effect, PixelBuffer& buffer) {
  const std::string& name = effect.name;
  if (name == "outline_text") {
    outline_text_effect(buffer, param(effect, "width", 1), param(effect, "height", 1));
  } else if (name == "blur") {
    gaussian_blur(buffer, param(effect, "size", 64));
  } else if (name == "filter.blurGaussian") {
    // A sigma of 0 makes the blur derive it from blurSize. Each direction has its own group, so
    // giving only "horizontal" still blurs vertically at the default of 8.
    gaussian_blur(buffer, group_param(effect, "horizontal", "blurSize", 8),
                  group_param(effect, "vertical", "blurSize", 8),
                  group_param(effect, "horizontal", "sigma", 0), group_param(effect, "vertical", "sigma", 0));
  } else if (name == "filter.blur") {
    gaussian_blur(buffer, 8);
  } else if (name == "filter.brightness") {
    const double add = param(effect, "intensity", 0);
    each_colour(buffer, [&](double& r, double& g, double& b, int, int) {
      r += add;
      g += add;
      b += add;
    });
  } else if (name == "filter.contrast") {
    // Scales the distance from mid-grey: with a contrast of 2, 0.75 becomes 1 and 0.25 becomes 0,
    // while 0.5 stays put.
    const double k = param(effect, "contrast", 1);
    each_colour(buffer, [&](double& r, double& g, double& b, int, int) {
      r = (r - 0.5) * k + 0.5;
      g = (g - 0.5) * k + 0.5;
      b = (b - 0.5) * k + 0.5;
    });
  } else if (name == "filter.saturate") {
    saturate(buffer, param(effect, "intensity", 1));
  } else if (name == "filter.desaturate") {
    // The clamp keeps the amount within 0..1, so a negative intensity cannot make colours more
    // vivid and one above 1 cannot invert them around their grey.
    saturate(buffer, 1 - std::clamp(param(effect, "intensity", 0.5), 0.0, 1.0));
  } else if (name == "filter.grayscale") {
    saturate(buffer, 0);
  } else if (name == "filter.vignette") {
    // The lower limit matters because the rim is a divisor below.
    const double rim = std::clamp(param(effect, "radius", 0.1), 1e-3, 1.0);
    const double cx = (buffer.width - 1) / 2.0, cy = (buffer.height - 1) / 2.0;
    // In a 1 x 1 buffer the centre is also the corner and the distance is 0; the small floor
    // avoids 0 / 0.
    const double corner = std::max(std::hypot(cx, cy), 1e-9);
    each_colour(buffer, [&](double& r, double& g, double& b, int x, int y) {
      const double d = std::hypot(x - cx, y - cy) / corner;
      // t runs from 0 at the inner edge of the rim to 1 at the corner. With a radius of 0.1, a
      // pixel at d = 0.95 has t = 0.5 and keeps half its brightness.
      const double t = std::clamp((d - (1 - rim)) / rim, 0.0, 1.0);
      // The cubic is flat at both ends, so the darkening sets in without a visible ring.
      const double keep = 1 - t * t * (3 - 2 * t);
      r *= keep;
      g *= keep;
      b *= keep;
    });
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
