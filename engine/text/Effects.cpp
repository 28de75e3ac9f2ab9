#include "engine/text/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

double param(const FillEffect& e, const char* key, double fallback) {
  const auto it = e.params.find(key);
  return it != e.params.end() && it->is_number() ? it->get<double>() : fallback;
}

std::uint8_t alphaOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 24); }

}  // namespace

void outlineTextEffect(PixelBuffer& buf, double width, double height) {
  if (buf.width <= 0 || buf.height <= 0) return;
  // One step of the texture coordinate is 1 / width of the texture: buf.width / width pixels.
  const double hstep = buf.width / std::clamp(width, 1.0, 1000.0);
  const double vstep = buf.height / std::clamp(height, 1.0, 1000.0);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(buf.width) * buf.height);
  int dx[32], dy[32];
  for (int i = 1; i <= 32; ++i) {
    const double a = i * std::numbers::pi / 16;
    dx[i - 1] = static_cast<int>(std::lround(std::cos(a) * hstep));
    dy[i - 1] = static_cast<int>(std::lround(std::sin(a) * vstep));
  }
  for (int y = 0; y < buf.height; ++y) {
    for (int x = 0; x < buf.width; ++x) {
      std::uint8_t a = 255;
      for (int i = 0; i < 32 && a > 0; ++i) {
        const int sx = x + dx[i], sy = y + dy[i];
        const bool inside = sx >= 0 && sy >= 0 && sx < buf.width && sy < buf.height;
        a = std::min<std::uint8_t>(a, inside ? alphaOf(buf.at(sx, sy)) : 0);
      }
      out[static_cast<std::size_t>(y) * buf.width + x] = std::uint32_t{a} << 24 | a << 16 | a << 8 | a;
    }
  }
  for (int y = 0; y < buf.height; ++y)
    std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(y) * buf.width, buf.width, &buf.at(0, y));
}

void gaussianBlur(PixelBuffer& buf, double size) {
  if (buf.width <= 0 || buf.height <= 0 || !(size > 0)) return;
  const double sigma = std::max(size / 6, 0.3);
  const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
  std::vector<double> kernel(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i)
    sum += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
  for (double& k : kernel) k /= sum;

  // Premultiplied channels, blurred across then down; outside the buffer is transparent.
  const std::size_t n = static_cast<std::size_t>(buf.width) * buf.height;
  std::vector<std::array<double, 4>> a(n), b(n);
  for (int y = 0; y < buf.height; ++y)
    for (int x = 0; x < buf.width; ++x) {
      const std::uint32_t p = buf.at(x, y);
      const double al = (p >> 24) / 255.0;
      a[y * buf.width + x] = {al, ((p >> 16) & 0xFF) / 255.0 * al, ((p >> 8) & 0xFF) / 255.0 * al,
                              (p & 0xFF) / 255.0 * al};
    }
  auto pass = [&](const std::vector<std::array<double, 4>>& from, std::vector<std::array<double, 4>>& to,
                  int sx, int sy) {
    for (int y = 0; y < buf.height; ++y)
      for (int x = 0; x < buf.width; ++x) {
        std::array<double, 4> acc{};
        for (int k = -radius; k <= radius; ++k) {
          const int px = x + k * sx, py = y + k * sy;
          if (px < 0 || py < 0 || px >= buf.width || py >= buf.height) continue;
          const auto& s = from[py * buf.width + px];
          for (int c = 0; c < 4; ++c) acc[c] += s[c] * kernel[k + radius];
        }
        to[y * buf.width + x] = acc;
      }
  };
  pass(a, b, 1, 0);
  pass(b, a, 0, 1);
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  for (int y = 0; y < buf.height; ++y)
    for (int x = 0; x < buf.width; ++x) {
      const auto& p = a[y * buf.width + x];
      const double al = p[0];
      const double inv = al > 1e-9 ? 1 / al : 0;
      buf.at(x, y) = byte(al) << 24 | byte(p[1] * inv) << 16 | byte(p[2] * inv) << 8 | byte(p[3] * inv);
    }
}

bool applyFillEffect(const FillEffect& effect, PixelBuffer& buffer) {
  if (effect.name == "outline_text") {
    outlineTextEffect(buffer, param(effect, "width", 1), param(effect, "height", 1));
    return true;
  }
  if (effect.name == "blur") {
    gaussianBlur(buffer, param(effect, "size", 64));
    return true;
  }
  return false;
}

}  // namespace engine
