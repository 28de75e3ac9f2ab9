#pragma once
#include <filesystem>
#include <optional>
#include <utility>

namespace engine {

// The longest side of an image the program decodes: a larger one (a small file can claim 16000 x 16000
// pixels) would take gigabytes once decoded.
inline constexpr int kMaxImageSide = 4096;

// Width and height from a PNG's signature and IHDR chunk (the first 24 bytes of a regular file);
// nothing for anything else.
std::optional<std::pair<int, int>> png_size(const std::filesystem::path& file);

// A PNG whose size is within kMaxImageSide on both sides and whose chunks are all there, up to IEND (the
// decoder would spend seconds on a file cut short).
bool is_decodable_png(const std::filesystem::path& file);

}  // namespace engine
