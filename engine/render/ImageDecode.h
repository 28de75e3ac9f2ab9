#pragma once
#include <filesystem>
#include <string>

#include "engine/render/SdlHandles.h"

namespace engine {

// Decodes an image file as the renderer draws it. Only a regular file is opened (a FIFO would hang the
// decoder) and a PNG only when its header's size is within bounds and its chunks are whole: a small file
// can claim enough pixels to take gigabytes once decoded. Null when the file can't be shown, with what
// failed in `why`.
sdl::Surface decode_image_file(const std::filesystem::path& file, std::string& why);

}  // namespace engine
