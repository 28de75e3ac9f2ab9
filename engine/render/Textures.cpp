#include "engine/render/Textures.h"

#include <algorithm>
#include <cmath>

#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/ImageDecode.h"
#include "engine/text/Effects.h"

namespace engine {

namespace {
// Frames a texture may go unused before it is released: generated ones soon, image files after a minute.
constexpr std::uint64_t kShapeIdleFrames = 300;
constexpr std::uint64_t kImageIdleFrames = 3600;
constexpr int kMaxShapeSide = 2048;
// At most this many generated textures are kept: a shape whose size is tweened, or a counter's text, makes
// a new one every frame, and the oldest go first.
constexpr std::size_t kMaxShapes = 192;
constexpr std::size_t kMaxTexts = 512;

template <class Map>
void evict_idle(Map& map, std::uint64_t frame, std::uint64_t idle) {
  for (auto it = map.begin(); it != map.end();) {
    if (frame - it->second.last_used > idle)
      it = map.erase(it);
    else
      ++it;
  }
}

// Drops the least recently used entries beyond the cap (only when a new entry went in).
template <class Map>
void cap(Map& map, std::size_t limit) {
  while (map.size() > limit) {
    auto oldest = map.begin();
    for (auto it = map.begin(); it != map.end(); ++it)
      if (it->second.last_used < oldest->second.last_used) oldest = it;
    map.erase(oldest);
  }
}

// Whether every pixel of the surface is fully opaque: no colour key, and no alpha channel or an alpha of
// 255 throughout.
bool all_opaque(SDL_Surface* s) {
  if (SDL_HasColorKey(s)) return false;
  const SDL_PixelFormat* f = s->format;
  if (f->palette) {
    for (int i = 0; i < f->palette->ncolors; ++i)
      if (f->palette->colors[i].a != SDL_ALPHA_OPAQUE) return false;
    return true;
  }
  if (f->Amask == 0) return true;
  if (f->BytesPerPixel != 4) return false;  // rare layouts: blended, as before
  SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// Coverage (0..1) of a pixel at signed distance d from a shape's edge (negative inside).
float coverage(double d) { return static_cast<float>(std::clamp(0.5 - d, 0.0, 1.0)); }

}  // namespace

CachedTexture* TextureCache::use(CachedTexture& t) {
  t.last_used = frame_;
  return t.texture ? &t : nullptr;
}

CachedTexture TextureCache::upload(sdl::Surface surface, const FillEffect* effect) {
  CachedTexture t;
  if (!surface) return t;
  if (effect) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
      surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!surface) {
      log_.print(std::string("RENDER: can't convert pixels for an effect: ") + SDL_GetError());
      return t;
    }
    SDL_LockSurface(surface.get());
    PixelBuffer pixels{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                       surface->pitch / 4};
    const bool applied = apply_fill_effect(*effect, pixels);
    SDL_UnlockSurface(surface.get());
    if (!applied)
      log_.printOnce("effect:" + effect->name,
                     "RENDER: unknown fill effect \"" + effect->name + "\", drawn without it");
  }
  t.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!t.texture) {
    log_.print(std::string("RENDER: can't make a texture: ") + SDL_GetError());
    return t;
  }
  ++uploads_;
  t.w = surface->w;
  t.h = surface->h;
  t.opaque = all_opaque(surface.get());
  return t;
}

CachedTexture* TextureCache::image(const std::string& resolved, const FillEffect* effect) {
  // Looked up by the path itself (an effected image by path and effect), so a draw builds no key.
  auto& map = effect ? effected_[effect->cacheKey()] : images_;
  auto it = map.find(resolved);
  if (it == map.end()) {
    std::filesystem::path file = resolved;
    if (file.is_relative()) file = files_.resourcePath(resolved);
    std::string why;
    sdl::Surface surface = decode_image_file(file, why);
    if (!surface)
      log_.printOnce("image:" + resolved, "RENDER: can't load image \"" + resolved + "\": " + why);
    it = map.emplace(resolved, upload(std::move(surface), effect)).first;
  }
  return use(it->second);
}

CachedTexture* TextureCache::roundedBox(int w, int h, int r, int stroke, const FillEffect* effect) {
  w = std::clamp(w, 1, kMaxShapeSide);
  h = std::clamp(h, 1, kMaxShapeSide);
  r = std::clamp(r, 0, std::min(w, h) / 2);
  stroke = std::clamp(stroke, 0, kMaxShapeSide);
  const std::uint64_t key =
      (std::uint64_t(w) << 48) | (std::uint64_t(h) << 32) | (std::uint64_t(r) << 16) | std::uint64_t(stroke);
  // An effected shape is rare: it is kept with the other generated textures under a text key.
  if (effect)
    return text(
        "shape\n" + std::to_string(key) + effect->cacheKey(), [&] { return box_mask(w, h, r, stroke); },
        effect);
  auto it = shapes_.find(key);
  if (it != shapes_.end()) return use(it->second);
  cap(shapes_, kMaxShapes - 1);
  it = shapes_.emplace(key, upload(box_mask(w, h, r, stroke))).first;
  return use(it->second);
}

sdl::Surface TextureCache::box_mask(int w, int h, int r, int stroke) const {
  const int tw = w + stroke, th = h + stroke;
  sdl::Surface s(SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) return s;
  SDL_LockSurface(s.get());
  const double hw = w / 2.0, hh = h / 2.0;
  for (int y = 0; y < th; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < tw; ++x) {
      // Signed distance from the rounded box's edge, with the box centred in the texture.
      const double qx = std::abs(x + 0.5 - tw / 2.0) - (hw - r);
      const double qy = std::abs(y + 0.5 - th / 2.0) - (hh - r);
      const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
      const float a = stroke > 0 ? coverage(d - stroke / 2.0) * coverage(-d - stroke / 2.0) : coverage(d);
      row[x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255)));
    }
  }
  SDL_UnlockSurface(s.get());
  return s;
}

void TextureCache::make_room_for_text() { cap(texts_, kMaxTexts - 1); }

void TextureCache::endFrame() {
  // Idle textures are looked for once a second, not every frame.
  if (++frame_ % 60 != 0) return;
  evict_idle(shapes_, frame_, kShapeIdleFrames);
  evict_idle(texts_, frame_, kShapeIdleFrames);
  evict_idle(images_, frame_, kImageIdleFrames);
  for (auto it = effected_.begin(); it != effected_.end();) {
    evict_idle(it->second, frame_, kImageIdleFrames);
    it = it->second.empty() ? effected_.erase(it) : std::next(it);
  }
}

}  // namespace engine
