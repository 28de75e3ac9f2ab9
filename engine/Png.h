#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The longest side of an image the program decodes: a larger one (a small file can claim 16000 x 16000
// pixels) would take gigabytes once decoded.
inline constexpr int kMaxImageSide = 4096;

// Width and height from a PNG's signature and IHDR chunk (the first 24 bytes of a regular file);
// nothing for anything else.
std::optional<std::pair<int, int>> png_size(const std::filesystem::path& file);
// The same from a file's bytes already in memory.
std::optional<std::pair<int, int>> png_size(std::string_view bytes);

// Why a PNG is refused before it is decoded ("16000 x 16000 pixels is larger than 4096 x 4096", "its
// chunks stop before IEND"); nothing for one that may be decoded and for bytes that are no PNG.
std::optional<std::string> png_refusal(std::string_view bytes);

// A PNG whose size is within kMaxImageSide on both sides and whose chunks are all there, up to IEND (the
// decoder would spend seconds on a file cut short).
bool is_decodable_png(const std::filesystem::path& file);
// The same from a file's bytes already in memory.
bool is_decodable_png(std::string_view bytes);

}  // namespace engine
