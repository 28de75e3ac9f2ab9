/*
 * Lets std::unique_ptr own SDL surfaces, textures, renderers, windows and fonts. The deleters hold
 * no state, and unique_ptr doesn't call them for a null handle, so the result of a failed SDL
 * create call can be stored and tested directly.
 */
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace engine::sdl {

// Owning handles of SDL objects: each frees its object with the matching SDL call.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
// Destroying a renderer frees its textures as well, so a texture handle must be released before
// its renderer.
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
// Fonts have to be closed before TTF_Quit.
struct FontDeleter {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;
using Renderer = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using Window = std::unique_ptr<SDL_Window, WindowDeleter>;
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

}  // namespace engine::sdl
