#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Audio files through libsndfile (it reads ".caf" and ".ogg" alike).

// The length of one play in ms, from the file's header; nothing when the file cannot be read.
std::optional<double> sound_file_duration_ms(const std::filesystem::path& file, std::string& why);

// The whole file decoded to a 16-bit PCM WAV image in memory, for decoders that know only WAV.
std::optional<std::string> decode_to_wav(const std::filesystem::path& file, std::string& why);

}  // namespace engine
