// The renderer's offscreen passes: masked objects, objects saved by themselves, and the image files.
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/render/DrawnState.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr int kJpegQuality = 90;

// The pixel box (whole pixels, outwards) of a local box under m.
SDL_Rect pixel_box(const Affine& m, const Bounds& box) {
  const Point p[4] = {m.apply({box.xMin, box.yMin}), m.apply({box.xMax, box.yMin}),
                      m.apply({box.xMax, box.yMax}), m.apply({box.xMin, box.yMax})};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const auto& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
  return {left, top, static_cast<int>(std::ceil(x1)) - left, static_cast<int>(std::ceil(y1)) - top};
}

// Mask pixels -> the object's local coordinates: the mask's centre at (maskX, maskY), scaled and turned
// about it.
Affine mask_transform(const DisplayObject& obj, const Mask& mask) {
  const double r = obj.maskRotation * std::numbers::pi / 180, c = std::cos(r), s = std::sin(r);
  const Affine place{c * obj.maskScaleX, s * obj.maskScaleX, -s * obj.maskScaleY,
                     c * obj.maskScaleY, obj.maskX,          obj.maskY};
  return place * Affine{1, 0, 0, 1, -mask.width / 2, -mask.height / 2};
}

// A premultiplied ARGB pixel with straight colour (an offscreen target holds premultiplied colour).
Uint32 straight(Uint32 p) {
  const Uint32 a = p >> 24;
  if (a == 0) return 0;
  const auto channel = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (channel((p >> 16) & 0xff) << 16) | (channel((p >> 8) & 0xff) << 8) | channel(p & 0xff);
}

// An SDL stream that appends whatever is written to a string: the encoders write into memory.
SDL_RWops* string_stream(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<std::string*>(ctx->hidden.unknown.data1)->size();
  };
  // Only "where am I" is answered: the encoders write straight on.
  rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
    const auto size = static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? size : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(ctx->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return rw;
}

}  // namespace

std::optional<std::string> Renderer::encode_image(SDL_Surface* surface, bool jpeg) {
  std::string bytes;
  SDL_RWops* out = string_stream(bytes);
  if (!out) return std::nullopt;
  const int result = jpeg ? IMG_SaveJPG_RW(surface, out, 1, kJpegQuality) : IMG_SavePNG_RW(surface, out, 1);
  if (result != 0) return std::nullopt;
  return bytes;
}

GraphicsInfo Renderer::graphicsInfo() const {
  GraphicsInfo out;
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    // A software renderer sets no limit: its textures are as large as memory allows.
    out.maxTextureSize = std::max(info.max_texture_width, info.max_texture_height);
    out.maxTextureUnits = 1;
  }
  return out;
}

bool Renderer::is_jpeg_name(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".jpg" || ext == ".jpeg";
}

bool Renderer::write_image(SDL_Surface* surface, const std::filesystem::path& file, bool jpeg) const {
  const auto bytes = encode_image(surface, jpeg);
  if (!bytes) {
    log_.print("RENDER: can't encode " + file.string() + ": " + IMG_GetError());
    return false;
  }
  // Written in place, and only to a regular file: the name given may lie in a folder that others write.
  std::string why;
  if (!Files::writeRegular(file, *bytes, &why)) {
    log_.print("RENDER: can't write " + file.string() + ": " + why);
    return false;
  }
  return true;
}

bool Renderer::render_offscreen(const SDL_Rect& region, const std::function<void()>& draw,
                                std::vector<Uint32>& pixels) {
  SDL_Renderer* r = renderer_.get();
  if (offscreen_level_ >= targets_.size()) targets_.resize(offscreen_level_ + 1);
  auto& target = targets_[offscreen_level_];
  int tw = 0, th = 0;
  if (target) SDL_QueryTexture(target.get(), nullptr, nullptr, &tw, &th);
  if (!target || tw != full_.w || th != full_.h) {
    target.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, full_.w, full_.h));
    if (!target) {
      log_.printOnce("offscreen target", std::string("RENDER: no offscreen target: ") + SDL_GetError());
      return false;
    }
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  const SDL_Rect saved = clip_, saved_layout = layout_clip_;
  SDL_SetRenderTarget(r, target.get());
  clip_ = layout_clip_ = region;
  SDL_RenderSetClipRect(r, &clip_);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderFillRect(r, &region);
  ++offscreen_level_;
  draw();
  --offscreen_level_;
  pixels.assign(static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h), 0);
  const bool read =
      SDL_RenderReadPixels(r, &region, SDL_PIXELFORMAT_ARGB8888, pixels.data(), region.w * 4) == 0;
  SDL_SetRenderTarget(r, previous);
  clip_ = saved;
  layout_clip_ = saved_layout;
  SDL_RenderSetClipRect(r, SDL_RectEquals(&clip_, &full_) ? nullptr : &clip_);
  return read;
}

const Renderer::MaskPixels* Renderer::mask_pixels(const Mask& mask) {
  if (mask.resolved.empty()) return nullptr;
  if (auto it = mask_pixels_.find(mask.resolved); it != mask_pixels_.end()) return &it->second;
  MaskPixels out;
  sdl::Surface loaded(IMG_Load(mask.resolved.c_str()));
  sdl::Surface argb(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
  if (argb && SDL_LockSurface(argb.get()) == 0) {
    out.w = argb->w;
    out.h = argb->h;
    out.luminance.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
    for (int y = 0; y < out.h; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < out.w; ++x) {
        const Uint32 p = row[x];
        const double lum = 0.299 * ((p >> 16) & 0xff) + 0.587 * ((p >> 8) & 0xff) + 0.114 * (p & 0xff);
        // A transparent part of the mask hides like black.
        out.luminance[static_cast<std::size_t>(y * out.w + x)] =
            static_cast<std::uint8_t>(std::lround(lum * ((p >> 24) & 0xff) / 255));
      }
    }
    SDL_UnlockSurface(argb.get());
  } else {
    log_.printOnce("mask " + mask.resolved, "RENDER: can't read the mask " + mask.resolved);
  }
  return &mask_pixels_.emplace(mask.resolved, std::move(out)).first->second;
}

void Renderer::draw_masked(const DisplayObject& obj, const Affine& parent, double parent_alpha) {
  const MaskPixels* pixels = mask_pixels(*obj.mask);
  if (!pixels || pixels->w == 0) return;  // a mask that can't be read hides everything
  const Affine mask_to_frame = parent * obj.localTransform() * mask_transform(obj, *obj.mask);
  const SDL_Rect box = pixel_box(mask_to_frame, {0, 0, obj.mask->width, obj.mask->height});
  SDL_Rect region;
  if (!SDL_IntersectRect(&clip_, &box, &region)) return;

  std::vector<Uint32> drawn;
  const DisplayObject* outer = masking_;
  masking_ = &obj;
  const bool ok = render_offscreen(
      region, [&] { draw_object(obj, parent, parent_alpha); }, drawn);
  masking_ = outer;
  if (!ok) return;

  // Each pixel's centre in mask pixels.
  const Affine to_mask = mask_to_frame.inverse();
  for (int y = 0; y < region.h; ++y) {
    for (int x = 0; x < region.w; ++x) {
      Uint32& p = drawn[static_cast<std::size_t>(y * region.w + x)];
      const Uint32 a = p >> 24;
      if (a == 0) continue;
      const Point m = to_mask.apply({region.x + x + 0.5, region.y + y + 0.5});
      const int mx = static_cast<int>(std::floor(m.x)), my = static_cast<int>(std::floor(m.y));
      const Uint32 lum = mx < 0 || my < 0 || mx >= pixels->w || my >= pixels->h
                             ? 0
                             : pixels->luminance[static_cast<std::size_t>(my * pixels->w + mx)];
      p = (((a * lum + 127) / 255) << 24) | (straight(p) & 0xffffff);
    }
  }
  sdl::Texture layer(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       region.w, region.h));
  if (!layer) return;
  SDL_UpdateTexture(layer.get(), nullptr, drawn.data(), region.w * 4);
  SDL_SetTextureBlendMode(layer.get(), SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_.get(), layer.get(), nullptr, &region);
  ++objects_;
}

namespace {
// A cached group's picture undrawn for this many frames is released (a group hidden for a while).
constexpr std::uint64_t kPictureIdleFrames = 300;

bool same_linear_part(const Affine& a, const Affine& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d;
}

bool same_transform(const Affine& a, const Affine& b) {
  return same_linear_part(a, b) && a.tx == b.tx && a.ty == b.ty;
}

// The picture's tiles by what they let through, joined along each row of tiles: the opaque ones and the
// half-transparent ones, without the empty ones. Blending only where it changes a pixel is several times
// faster in software, and most of a backdrop's picture is opaque.
std::vector<PictureSpan> picture_spans(const std::vector<Uint32>& pixels, int w, int h) {
  constexpr int kTile = 32;
  enum class Kind { Empty, Opaque, Mixed };
  std::vector<PictureSpan> out;
  for (int ty = 0; ty < h; ty += kTile) {
    const int th = std::min(kTile, h - ty);
    for (int tx = 0; tx < w; tx += kTile) {
      const int tw = std::min(kTile, w - tx);
      bool any = false, all = true;
      for (int y = ty; y < ty + th; ++y)
        for (int x = tx; x < tx + tw; ++x) {
          const Uint32 a = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x] >> 24;
          any = any || a != 0;
          all = all && a == 0xff;
        }
      const Kind kind = !any ? Kind::Empty : all ? Kind::Opaque : Kind::Mixed;
      if (kind == Kind::Empty) continue;
      const bool opaque = kind == Kind::Opaque;
      if (!out.empty() && out.back().opaque == opaque && out.back().area.y == ty &&
          out.back().area.x + out.back().area.w == tx)
        out.back().area.w += tw;
      else
        out.push_back({{tx, ty, tw, th}, opaque});
    }
  }
  // Rows of tiles spanned alike make one span.
  std::vector<PictureSpan> joined;
  for (const auto& span : out) {
    auto above = std::find_if(joined.rbegin(), joined.rend(), [&](const PictureSpan& j) {
      return j.opaque == span.opaque && j.area.x == span.area.x && j.area.w == span.area.w &&
             j.area.y + j.area.h == span.area.y;
    });
    if (above != joined.rend())
      above->area.h += span.area.h;
    else
      joined.push_back(span);
  }
  return joined;
}

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
}  // namespace

bool Renderer::draw_cached(const Group& group, const Affine& m, double alpha) {
  // Faded, the children blend one by one with what lies beneath rather than as one picture: drawn plain,
  // the picture kept for when the group is opaque again.
  if (alpha < 1) return false;
  const DrawnState state = drawn_state_of_children(group);
  auto found = group_pictures_.find(&group);
  if (found != group_pictures_.end() && found->second.owner.lock().get() != &group) {
    group_pictures_.erase(found);  // a group gone, another one made where it was
    found = group_pictures_.end();
  }
  if (!state.normalBlend) {
    if (found != group_pictures_.end()) group_pictures_.erase(found);
    return false;
  }
  if (!state.bounds) return true;  // nothing inside is drawn
  // What shows now: the drawn box on screen, a pixel wider for edges that blend, within the clip.
  SDL_Rect box = pixel_box(m, *state.bounds);
  box = {box.x - 1, box.y - 1, box.w + 2, box.h + 2};
  // The picture covers what the containers let show, whichever region of the frame is drawn now.
  SDL_Rect needed;
  if (!SDL_IntersectRect(&layout_clip_, &box, &needed)) return true;

  GroupPicture& picture = found != group_pictures_.end() ? found->second : group_pictures_[&group];
  if (!picture.texture) picture.owner = group.weak_from_this();
  picture.last_used = frames_;
  // Moved by whole pixels since it was drawn, the picture still serves where it covers what shows now.
  const double dx = m.tx - picture.m.tx, dy = m.ty - picture.m.ty;
  SDL_Rect at = picture.region;
  at.x += static_cast<int>(std::lround(dx));
  at.y += static_cast<int>(std::lround(dy));
  const bool current = picture.texture && picture.state == state.hash && picture.frame_w == full_.w &&
                       picture.frame_h == full_.h && same_linear_part(picture.m, m) && dx == std::round(dx) &&
                       dy == std::round(dy) && inside(needed, at);
  if (!current) {
    // Something changed: drawn plain until it has stayed the same for a frame, so that what changes every
    // frame costs no picture a frame.
    const bool settled = picture.seen_state == state.hash && same_transform(picture.seen_m, m) &&
                         SDL_RectEquals(&picture.seen_region, &needed);
    picture.seen_state = state.hash;
    picture.seen_m = m;
    picture.seen_region = needed;
    if (!settled || !make_picture(group, m, needed, state.hash, picture)) return false;
    at = needed;
  }

  // Opaque spans are copied, half-transparent ones blended, empty tiles left out.
  SDL_Texture* t = picture.texture.get();
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  for (const auto& span : picture.spans) {
    const SDL_Rect dst{at.x + span.area.x, at.y + span.area.y, span.area.w, span.area.h};
    if (!SDL_HasIntersection(&dst, &clip_)) continue;
    SDL_SetTextureBlendMode(t, span.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_.get(), t, &span.area, &dst);
    if (record_)
      record({.kind = DrawCall::Kind::Copy,
              .texture = t,
              .opaque = span.opaque,
              .hasSrc = true,
              .src = span.area,
              .dst = SDL_FRect{float(dst.x), float(dst.y), float(dst.w), float(dst.h)}});
  }
  ++objects_;
  return true;
}

bool Renderer::make_picture(const Group& group, const Affine& m, const SDL_Rect& region, std::uint64_t state,
                            GroupPicture& picture) {
  std::vector<Uint32> drawn;
  if (!render_offscreen(
          region, [&] { draw_children(group, m, 1); }, drawn))
    return false;
  for (auto& p : drawn) p = straight(p);
  auto spans = picture_spans(drawn, region.w, region.h);
  const SDL_Rect whole{0, 0, region.w, region.h};
  const bool opaque =
      spans.size() == 1 && spans.front().opaque && SDL_RectEquals(&spans.front().area, &whole);
  // An opaque picture in the frame's own format copies into it fastest.
  sdl::Texture texture(SDL_CreateTexture(renderer_.get(),
                                         opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, region.w, region.h));
  if (!texture || SDL_UpdateTexture(texture.get(), nullptr, drawn.data(), region.w * 4) != 0) {
    log_.printOnce("group picture",
                   std::string("RENDER: can't keep a cached group's picture: ") + SDL_GetError());
    return false;
  }
  ++cache_redraws_;
  picture.texture = std::move(texture);
  picture.spans = std::move(spans);
  picture.state = state;
  picture.region = region;
  picture.m = m;
  picture.frame_w = full_.w;
  picture.frame_h = full_.h;
  return true;
}

void Renderer::release_pictures() {
  std::erase_if(group_pictures_, [this](const auto& entry) {
    const auto owner = entry.second.owner.lock();
    return !owner || owner->removed() || frames_ - entry.second.last_used > kPictureIdleFrames;
  });
}

bool Renderer::saveObject(const DisplayObject& obj, const std::filesystem::path& file) {
  if (!renderer_) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  full_ = clip_ = SDL_Rect{0, 0, w, h};
  const double s = screen_.contentScale();
  const Affine device{s, 0, 0, s, screen_.contentOriginPixelX(), screen_.contentOriginPixelY()};
  const Affine parent = obj.parent() ? device * obj.parent()->contentTransform() : device;
  const SDL_Rect box = pixel_box(parent * obj.localTransform(), obj.localBounds());
  SDL_Rect region;
  if (!SDL_IntersectRect(&full_, &box, &region)) {
    log_.print("RENDER: nothing of the object to save in " + file.string());
    return false;
  }
  std::vector<Uint32> drawn;
  if (!render_offscreen(
          region, [&] { draw_object(obj, parent, 1); }, drawn))
    return false;
  const bool jpeg = is_jpeg_name(file);
  // A JPEG has no alpha: the premultiplied pixels are the object over black. A PNG keeps the alpha.
  if (!jpeg)
    for (auto& p : drawn) p = straight(p);
  sdl::Surface surface(
      SDL_CreateRGBSurfaceWithFormatFrom(drawn.data(), region.w, region.h, 32, region.w * 4,
                                         jpeg ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888));
  return surface && write_image(surface.get(), file, jpeg);
}

}  // namespace engine
