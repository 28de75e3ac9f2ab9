#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Base64 with the standard alphabet ("+", "/") and "=" padding, on one line.
std::string base64_encode(std::string_view bytes);

// Strict decoding: the standard alphabet, padded to a multiple of four, no white space. Anything else
// answers nothing, so a damaged value is never mistaken for a shorter one.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace engine
