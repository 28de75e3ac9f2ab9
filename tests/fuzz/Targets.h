#pragma once
// The fuzz targets: one entry per reader, named after its seed corpus folder. fuzz_targets.inc (made by
// the build from the list in CMakeLists.txt) holds one PLANTIVO_FUZZ_TARGET(name) line per target.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

#define PLANTIVO_FUZZ_TARGET(name) int name(const std::uint8_t* data, std::size_t size);
#include "fuzz_targets.inc"
#undef PLANTIVO_FUZZ_TARGET

// The target of that name; null when there is none.
Entry find_target(std::string_view name);

}  // namespace fuzz
