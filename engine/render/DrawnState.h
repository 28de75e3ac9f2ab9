#pragma once
#include <cstdint>
#include <optional>
#include <vector>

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
// One object as the frame draws it: what it looks like there and where. A masked object is one item with
// everything under it.
struct DrawnItem {
  const DisplayObject* object = nullptr;
  std::uint64_t look = 0;  // its look, its transform on screen, its alpha and its clip, summed
  Bounds bounds;           // where it draws on screen, within its clip
  bool turned = false;     // turned, skewed or its corners moved: not drawn as an upright copy
  // The outermost cached group it lies in, opaque, whose picture may draw it; null when none.
  const Group* picture = nullptr;
};
// What the tree under `root` draws at `m`, in drawing order: the objects with nothing under them (or
// masked), fainter than `faintest` left out as the renderer leaves them out.
void drawn_items(const DisplayObject& root, const Affine& m, double faintest, std::vector<DrawnItem>& out);

// A number summed onto a hash, for what is drawn from outside the tree (the frame's size and scale).
std::uint64_t hash_mix(std::uint64_t hash, double value);

}  // namespace engine
