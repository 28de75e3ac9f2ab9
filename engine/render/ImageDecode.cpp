#include "engine/render/ImageDecode.h"

#include <SDL_image.h>

#include <string_view>
#include <utility>

#include "engine/Files.h"
#include "engine/Png.h"

namespace engine {

sdl::Surface decode_image_file(const std::filesystem::path& file, std::string& why) {
  if (!Files::exists(file)) {
    why = "not a regular file";
    return nullptr;
  }
  // Read once: the checks and the decoder share the bytes.
  const auto bytes = Files::read(file, &why);
  if (!bytes) return nullptr;
  if (auto refused = png_refusal(std::string_view(*bytes))) {
    why = std::move(*refused);
    return nullptr;
  }
  // The name's extension stays the decoder's hint, as when it opens the file itself.
  const std::string type = file.extension().string().substr(file.has_extension() ? 1 : 0);
  sdl::Surface surface(
      IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, type.c_str()));
  if (!surface) why = std::string("it does not decode: ") + IMG_GetError();
  return surface;
}

}  // namespace engine
