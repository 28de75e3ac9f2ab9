#pragma once
#include <cstdint>
#include <optional>

#include "engine/Display.h"

namespace engine {

// What a part of the display tree draws, summed up so that two frames can be told apart without drawing
// them: the hash changes whenever anything drawn changes (an object added, removed or reordered, a
// transform, alpha, visibility, image, frame, text, colour, mask or filter).
struct DrawnState {
  std::uint64_t hash = 0;
  // Every object drawn blends normally, so the part can be drawn into a picture of its own and laid over
  // the frame afterwards with the same pixels.
  bool normalBlend = true;
  // Where the part draws, in the coordinates it was summed up in; none when it draws nothing.
  std::optional<Bounds> bounds;
};

// The children of a group, in the group's own coordinates; the group's own transform, alpha and
// visibility don't count.
DrawnState drawn_state_of_children(const Group& group);
// An object with everything under it (its own transform, alpha and visibility too), summed onto seed.
std::uint64_t drawn_hash(const DisplayObject& obj, std::uint64_t seed = 0);
// A number summed onto a hash, for what is drawn from outside the tree (the frame's size and scale).
std::uint64_t hash_mix(std::uint64_t hash, double value);

}  // namespace engine
