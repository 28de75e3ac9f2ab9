#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/SdlHandles.h"

namespace engine {

class Files;
class Log;
struct FillEffect;

struct CachedTexture {
  sdl::Texture texture;
  int w = 0, h = 0;
  // No pixel lets anything through (no alpha channel, or every alpha 255): drawn without blending where
  // the tint is opaque too. Found once, at the upload.
  bool opaque = false;
  std::uint64_t last_used = 0;
};

// Every texture a renderer draws from: image files (keyed by resolved path, loaded once), generated shape
// masks and rendered texts. Textures unused for a while are released; an image file is never decoded or
// uploaded twice while it stays in use. A texture with a fill effect has the effect applied to its pixels
// before the upload and is kept apart from the plain one, keyed by the effect's name and parameters too.
class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, const Files& files, Log& log)
      : renderer_(renderer), files_(files), log_(log) {}

  // An image file by resource path (or absolute path); null when it can't be loaded (logged once).
  CachedTexture* image(const std::string& resolved, const FillEffect* effect = nullptr);
  // A white mask of a w x h pixel box with corner radius r, antialiased: filled, or when stroke > 0 a ring
  // `stroke` pixels wide centred on the edge (the texture is then stroke pixels larger each way).
  CachedTexture* roundedBox(int w, int h, int r, int stroke, const FillEffect* effect = nullptr);
  // A rendered text by its content key, which tells an effected text apart too (with the effect's
  // cacheKey()); `make` renders it when it is not cached.
  template <class Make>
  CachedTexture* text(const std::string& key, Make&& make, const FillEffect* effect = nullptr) {
    auto it = texts_.find(key);
    if (it == texts_.end()) {
      make_room_for_text();
      it = texts_.emplace(key, upload(make(), effect)).first;
    }
    return use(it->second);
  }

  // Called once a drawn frame: advances the frame counter and releases what has gone unused.
  void endFrame();
  std::uint64_t uploads() const { return uploads_; }
  std::size_t size() const {
    std::size_t n = images_.size() + shapes_.size() + texts_.size();
    for (const auto& [key, map] : effected_) n += map.size();
    return n;
  }
  std::size_t generated() const { return shapes_.size() + texts_.size(); }

 private:
  // With an effect, the surface is converted to ARGB8888 and the effect applied before the upload.
  CachedTexture upload(sdl::Surface surface, const FillEffect* effect = nullptr);
  CachedTexture* use(CachedTexture& t);
  void make_room_for_text();
  sdl::Surface box_mask(int w, int h, int r, int stroke) const;

  SDL_Renderer* renderer_;
  const Files& files_;
  Log& log_;
  std::uint64_t frame_ = 1;
  std::uint64_t uploads_ = 0;
  std::unordered_map<std::string, CachedTexture> images_;
  // Images with a fill effect: by the effect's cache key, then by path.
  std::unordered_map<std::string, std::unordered_map<std::string, CachedTexture>> effected_;
  std::unordered_map<std::uint64_t, CachedTexture> shapes_;
  std::unordered_map<std::string, CachedTexture> texts_;
};

}  // namespace engine
