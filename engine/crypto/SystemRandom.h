#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Bytes from the operating system's random source, never from the run's seeded generator: for what
// must differ between installations even when two start with the same seed or in the same second.
void system_random_bytes(void* out, std::size_t size);

// A random (version 4) UUID in its 36-character lower-case form, from system_random_bytes.
std::string random_uuid();

}  // namespace engine
