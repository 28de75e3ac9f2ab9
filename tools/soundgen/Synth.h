// Sound synthesis by kind: every sound of the game is made from a few parametrised recipes.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;

struct Sound {
  std::vector<float> samples;  // mono, -1 .. 1
  bool loop = false;           // a loop's last sample leads smoothly into its first
};

// Makes the sound of one recipe entry ({"kind": ..., params}); "seed" varies the random parts.
// Throws std::runtime_error for an unknown kind.
Sound synthesize(const nlohmann::json& recipe, uint32_t seed);

}  // namespace soundgen
