/*
 * Fills buffers from the kernel's random source and builds UUIDs on top of that. The fill goes on
 * until the buffer is full, since getrandom may deliver less than it was asked for.
 */
#include "engine/crypto/SystemRandom.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <random>

namespace engine {

void system_random_bytes(void* out, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(out);
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = getrandom(bytes + filled, size - filled, 0);
    if (got > 0) {
      // A call interrupted by a signal (EINTR) takes neither branch and is simply tried again.
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      // A kernel without getrandom: the library's device source, still not the seeded generator.
      std::random_device device;
      for (; filled < size; ++filled) bytes[filled] = static_cast<unsigned char>(device());
    }
  }
}

std::string random_uuid() {
  std::array<std::uint8_t, 16> b{};
  system_random_bytes(b.data(), b.size());
  // The upper half of the byte is replaced and the lower stays random: 0xA7 becomes 0x47.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits: 32 digits and 4 dashes.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[b[i] >> 4];
    id += kHex[b[i] & 0xF];
  }
  return id;
}

}  // namespace engine
