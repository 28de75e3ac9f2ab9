#pragma once
// Small sound files for tests.
#include <filesystem>

namespace testing_support {
// Writes a mono 16-bit WAV tone of the given length (parent folders made) and answers its path.
std::filesystem::path write_wav_tone(const std::filesystem::path& path, double ms);
}  // namespace testing_support
