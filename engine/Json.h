#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

// How deep a JSON document from outside the program (a server answer, a file of the documents
// directory) may nest. Far above anything the program writes; a deeper document is damaged, because
// the library's copy and dump recurse once per level.
inline constexpr std::size_t kMaxJsonDepth = 64;

// The document, or nothing when it is not JSON or nests deeper than max_depth. The deep part is never
// built, so refusing costs no more than reading it.
std::optional<nlohmann::json> parse_json(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

}  // namespace engine
