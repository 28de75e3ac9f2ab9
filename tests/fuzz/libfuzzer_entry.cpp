// libFuzzer's entry into the fuzz targets: PLANTIVO_FUZZ_TARGET in the environment names the target
// every input goes to.
#include <cstdio>
#include <cstdlib>

#include "Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* name = std::getenv("PLANTIVO_FUZZ_TARGET");
  const fuzz::Entry entry = fuzz::find_target(name ? name : "");
  if (!entry) {
    std::fprintf(stderr, "fuzz: PLANTIVO_FUZZ_TARGET names no target: \"%s\"\n", name ? name : "");
    std::abort();
  }
  return entry(data, size);
}
