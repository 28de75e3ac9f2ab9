/*
 * Finds a target's entry by its exact name in a table fixed at compile time.
 */
#include "Targets.h"

namespace fuzz {

namespace {

struct Target {
  std::string_view name;
  Entry entry;
};

// The header declares the functions from the same list, so each entry here has its declaration.
constexpr Target kTargets[] = {
#define PLANTIVO_FUZZ_TARGET(name) {#name, &name},
#include "fuzz_targets.inc"
#undef PLANTIVO_FUZZ_TARGET
};

}  // namespace

Entry find_target(std::string_view name) {
  for (const auto& target : kTargets)
    if (target.name == name) return target.entry;
  return nullptr;
}

}  // namespace fuzz
