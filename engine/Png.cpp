/*
 * Checks a PNG's header and chunk layout without decoding any pixels. The size comes from the
 * first 24 bytes; the chunk walk then needs the whole file. Chunk checksums are not verified.
 */
#include "engine/Png.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/Files.h"

namespace engine {

namespace {
std::uint32_t big_endian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Whether the chunks after the signature follow each other whole up to IEND. A file cut short, or with a
// chunk claiming more bytes than the file holds, keeps the decoder reading past its end and warning for
// seconds.
bool chunks_whole(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // Starts behind the 8 signature bytes; with fewer bytes the subtraction below would wrap around,
  // so callers check png_size first.
  std::size_t at = 8;
  while (bytes.size() - at >= 12) {
    const std::uint32_t length = big_endian(p + at);
    // The 12 bytes are length, type and checksum. Subtracting them from what is left, at least 12
    // here, can't wrap, while adding them to a huge length could.
    if (length > bytes.size() - at - 12) return false;
    if (bytes.substr(at + 4, 4) == "IEND") return true;
    // An IHDR with 13 data bytes moves from 8 to 33.
    at += 12 + std::size_t{length};
  }
  return false;
}
}  // namespace

std::optional<std::pair<int, int>> png_size(std::string_view head) {
  constexpr std::size_t kHead = 24;
  if (head.size() < kHead) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), bytes)) return std::nullopt;
  // The type follows the 8 signature bytes and the 4 length bytes.
  if (head.substr(12, 4) != "IHDR") return std::nullopt;
  // The format caps both sides at 2^31 - 1.
  const std::uint32_t w = big_endian(bytes + 16), h = big_endian(bytes + 20);
  // The upper bound also makes the casts to int below lossless.
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
  return std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<std::pair<int, int>> png_size(const std::filesystem::path& file) {
  const auto head = Files::readHead(file, 24);
  if (!head) return std::nullopt;
  return png_size(std::string_view(*head));
}

std::optional<std::string> png_refusal(std::string_view bytes) {
  const auto size = png_size(bytes);
  if (!size) return std::nullopt;
  if (size->first > kMaxImageSide || size->second > kMaxImageSide)
    return std::to_string(size->first) + " x " + std::to_string(size->second) + " pixels is larger than " +
           std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide);
  if (!chunks_whole(bytes)) return "its chunks stop before IEND";
  return std::nullopt;
}

// png_size is asked too, because png_refusal has no objection to bytes that are no PNG.
bool is_decodable_png(std::string_view bytes) { return png_size(bytes) && !png_refusal(bytes); }

bool is_decodable_png(const std::filesystem::path& file) {
  // Reads only the head first, so a file that is no PNG or claims too large a size is turned down
  // without loading it whole.
  const auto size = png_size(file);
  if (!size || size->first > kMaxImageSide || size->second > kMaxImageSide) return false;
  const auto bytes = Files::read(file);
  return bytes && chunks_whole(*bytes);
}

}  // namespace engine
