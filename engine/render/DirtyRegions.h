#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawnState.h"

namespace engine {

// What of a frame must be drawn again for it to show what the tree draws now: the boxes of the objects
// that changed, came, went or changed places with one beneath them, where they were and where they are,
// joined into a few rectangles of pixels.
class DirtyRegions {
 public:
  // The rectangles of `frame` where `now` differs from the items given last: all of the frame the first
  // time and after forget(), none when nothing changed. Remembers `now`.
  std::vector<SDL_Rect> update(const std::vector<DrawnItem>& now, const SDL_Rect& frame);
  // What the frame shows is unknown (a new target, another size): the next update gives all of it.
  void forget() { known_ = false; }

 private:
  struct Seen {
    std::uint64_t look = 0;
    SDL_Rect box{};
    std::size_t order = 0;
  };
  std::unordered_map<const DisplayObject*, Seen> seen_, next_;
  bool known_ = false;
};

// The regions grown until none cuts through one of `uncut` (objects whose pixels would change where a
// clip cuts them); all of the frame when they don't settle.
std::vector<SDL_Rect> uncut_regions(std::vector<SDL_Rect> regions, const std::vector<SDL_Rect>& uncut,
                                    const SDL_Rect& frame);
// The pixels an item covers, with a margin for its edges, within the frame.
SDL_Rect item_box(const Bounds& bounds, const SDL_Rect& frame);

// Rectangles joined where one rectangle costs little more than two, at most a few of them; all of the
// frame when they would cover most of it anyway.
std::vector<SDL_Rect> joined_regions(const std::vector<SDL_Rect>& rects, const SDL_Rect& frame);

}  // namespace engine
