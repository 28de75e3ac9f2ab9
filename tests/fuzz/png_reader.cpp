// The PNG checks every image file passes before it is decoded (its size, and its chunks whole up to
// IEND), and the decoder an image they keep goes to: a kept image decodes to the size its header gives.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "FuzzRun.h"
#include "Targets.h"
#include "engine/Png.h"

int fuzz::png_reader(const std::uint8_t* data, std::size_t size) {
  const auto bytes = fuzz::input_text(data, size);
  const auto header_size = engine::png_size(bytes);
  if (!engine::is_decodable_png(bytes)) return 0;
  if (!header_size || header_size->first > engine::kMaxImageSide ||
      header_size->second > engine::kMaxImageSide)
    std::abort();
  SDL_Surface* image = IMG_LoadTyped_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, "PNG");
  if (!image) return 0;
  const bool as_claimed = image->w == header_size->first && image->h == header_size->second;
  SDL_FreeSurface(image);
  if (!as_claimed) std::abort();
  return 0;
}
