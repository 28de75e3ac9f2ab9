#include "engine/render/DirtyRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Pixels around an object's box drawn again with it: its edges blend into their neighbours, and copies
// snap to whole pixels.
constexpr int kMargin = 2;
// Two rectangles are drawn as one when that draws at most this many pixels more.
constexpr long kJoinSlack = 48 * 48;
// More rectangles than this are joined pairwise, the cheapest pair first; far more are one.
constexpr std::size_t kMaxRegions = 8;
constexpr std::size_t kManyRegions = 48;
// Regions covering more of the frame than this are drawn as the whole frame, which costs no more.
constexpr double kMostOfTheFrame = 0.6;

long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

SDL_Rect united(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

long growth(const SDL_Rect& a, const SDL_Rect& b) { return area(united(a, b)) - area(a) - area(b); }

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
}  // namespace

SDL_Rect item_box(const Bounds& b, const SDL_Rect& frame) {
  const int left = static_cast<int>(std::floor(b.xMin)) - kMargin;
  const int top = static_cast<int>(std::floor(b.yMin)) - kMargin;
  const SDL_Rect box{left, top, static_cast<int>(std::ceil(b.xMax)) + kMargin - left,
                     static_cast<int>(std::ceil(b.yMax)) + kMargin - top};
  SDL_Rect out{};
  if (!SDL_IntersectRect(&box, &frame, &out)) return {};
  return out;
}

std::vector<SDL_Rect> uncut_regions(std::vector<SDL_Rect> regions, const std::vector<SDL_Rect>& uncut,
                                    const SDL_Rect& frame) {
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    bool grew = false;
    for (SDL_Rect& region : regions)
      for (const SDL_Rect& object : uncut)
        if (SDL_HasIntersection(&region, &object) && !inside(object, region)) {
          region = united(region, object);
          grew = true;
        }
    if (!grew) return regions;
    regions = joined_regions(regions, frame);
  }
  return {frame};
}

std::vector<SDL_Rect> joined_regions(const std::vector<SDL_Rect>& rects, const SDL_Rect& frame) {
  std::vector<SDL_Rect> out;
  for (SDL_Rect r : rects) {
    if (r.w <= 0 || r.h <= 0) continue;
    // Joined with each rectangle kept that it overlaps or nearly meets, until it meets none.
    for (auto it = out.begin(); it != out.end();) {
      if (growth(*it, r) <= kJoinSlack) {
        r = united(*it, r);
        out.erase(it);
        it = out.begin();
      } else {
        ++it;
      }
    }
    out.push_back(r);
  }
  if (out.size() > kManyRegions) {
    SDL_Rect all = out.front();
    for (const auto& r : out) all = united(all, r);
    out = {all};
  }
  while (out.size() > kMaxRegions) {
    std::size_t best_i = 0, best_j = 1;
    long best = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < out.size(); ++i)
      for (std::size_t j = i + 1; j < out.size(); ++j)
        if (const long g = growth(out[i], out[j]); g < best) best = g, best_i = i, best_j = j;
    out[best_i] = united(out[best_i], out[best_j]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(best_j));
  }
  long covered = 0;
  for (const auto& r : out) covered += area(r);
  if (static_cast<double>(covered) > kMostOfTheFrame * static_cast<double>(area(frame))) return {frame};
  return out;
}

std::vector<SDL_Rect> DirtyRegions::update(const std::vector<DrawnItem>& now, const SDL_Rect& frame) {
  next_.clear();
  std::vector<SDL_Rect> dirty;
  // The latest place among the items already met that were there before: one met later that lay beneath
  // it before has changed places with it.
  std::size_t latest = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const DrawnItem& item = now[i];
    const SDL_Rect box = item_box(item.bounds, frame);
    next_[item.object] = {item.look, box, i};
    if (!known_) continue;
    const auto old = seen_.find(item.object);
    if (old == seen_.end()) {
      dirty.push_back(box);
      continue;
    }
    const Seen& was = old->second;
    if (was.look != item.look || !SDL_RectEquals(&was.box, &box)) {
      dirty.push_back(was.box);
      dirty.push_back(box);
    } else if (was.order < latest) {
      dirty.push_back(box);
    }
    latest = std::max(latest, was.order);
    seen_.erase(old);
  }
  // What is left of the last items is gone.
  for (const auto& [object, was] : seen_) dirty.push_back(was.box);
  std::swap(seen_, next_);
  if (!std::exchange(known_, true)) return {frame};
  return joined_regions(dirty, frame);
}

}  // namespace engine
