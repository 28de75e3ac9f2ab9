/*
 * Sums up what a display tree draws as hashes, boxes and lists of items, so that frames can be
 * compared without drawing them. Summer folds a whole subtree into one hash and one box.
 * ItemWalker carries transform, alpha, clip and cached group down the tree and uses a fresh Summer
 * for each object it lists. Addresses go into the hashes, so they are comparable only within one
 * run. Both walks must leave out and count the same things as the renderer, or changes on screen
 * go unnoticed.
 */
#include "engine/render/DrawnState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string_view>

namespace engine {

namespace {

// The order of the values counts: summing 1 and then 2 gives another hash than 2 and then 1, which
// is how reordered children show.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  // splitmix64's finaliser over the running hash and the value.
  std::uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Folds values into state.hash one after another; callers cast enums, flags and counts to
// std::uint64_t to pick the integer overload over the double one.
class Summer {
 public:
  explicit Summer(bool with_bounds) : with_bounds_(with_bounds) {}

  DrawnState state;

  // The bit pattern is summed, not the numeric value, so 0.0 and -0.0 count as different.
  void add(double v) { state.hash = mix(state.hash, std::bit_cast<std::uint64_t>(v)); }
  void add(std::uint64_t v) { state.hash = mix(state.hash, v); }
  void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void add(std::string_view s) { add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(s))); }
  void add(const Color& c) {
    for (const float v : {c.r, c.g, c.b, c.a}) add(static_cast<double>(v));
  }
  void add(const Affine& m) {
    for (const double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) add(v);
  }
  void add(const Bounds& b) {
    for (const double v : {b.xMin, b.yMin, b.xMax, b.yMax}) add(v);
  }

  void children(const Group& group, const Affine& m) {
    // The count marks where a group's children end, so a last child that moves out to the parent's
    // list changes the sum even if it draws the same.
    add(static_cast<std::uint64_t>(group.numChildren()));
    for (const auto& child : group.children()) object(*child, m);
  }

  // An object under its parent's transform m.
  void object(const DisplayObject& obj, const Affine& parent) {
    // Address and visibility are summed before the early return, so hiding an object changes the
    // hash once, while later changes to a hidden object don't.
    add(&obj);
    add(static_cast<std::uint64_t>(obj.isVisible && obj.alpha > 0));
    // Nothing of an invisible or transparent object is drawn.
    if (!obj.isVisible || obj.alpha <= 0) return;
    const Affine local = obj.localTransform();
    add(local);
    add(obj.alpha);
    add(static_cast<std::uint64_t>(obj.blendMode));
    if (obj.mask) {
      add(obj.mask.get());
      for (const double v : {obj.maskX, obj.maskY, obj.maskScaleX, obj.maskScaleY, obj.maskRotation}) add(v);
    }
    // The local transform applies first and the parent's after it.
    const Affine m = parent * local;
    if (obj.kind() == DisplayObject::Kind::Group || obj.kind() == DisplayObject::Kind::Container) {
      const auto& group = static_cast<const Group&>(obj);
      // A Container clips its children to its box, so the box counts towards the hash. The bounds
      // gathered below it are not cut to that clip and may be larger than what shows.
      if (obj.kind() == DisplayObject::Kind::Container) add(group.localBounds());
      return children(group, m);
    }
    // One such object clears the flag for the whole part, and nothing sets it back. Hidden objects
    // have returned by now and don't count.
    if (obj.blendMode != BlendMode::Normal) state.normalBlend = false;
    own_look(obj);
    if (with_bounds_) cover(obj, m);
  }

  // What the object itself shows, wherever it is.
  void own_look(const DisplayObject& obj) {
    // Transform, alpha and blend mode are left to the callers. A new property that affects drawing
    // must be summed here, or changing it leaves the old pixels on screen.
    add(static_cast<std::uint64_t>(obj.kind()));
    add(obj.revision());
    add(obj.fillColor());
    add(obj.strokeColor());
    add(obj.strokeWidth);
    add(obj.localBounds());
    if (const Painted* p = obj.painted()) {
      const QuadPath& q = p->quad;
      for (const double v : {q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4}) add(v);
      add(std::string_view(p->effect ? p->effect->cacheKey() : std::string_view{}));
    }
    // The casts rely on kind() naming the actual class; a RoundedRect is read through Rect.
    switch (obj.kind()) {
      case DisplayObject::Kind::Image: {
        const auto& img = static_cast<const Image&>(obj);
        add(std::string_view(img.path));
        add(std::string_view(img.resolved));
        break;
      }
      case DisplayObject::Kind::Rect:
      case DisplayObject::Kind::RoundedRect:
        add(static_cast<const Rect&>(obj).cornerRadius);
        break;
      case DisplayObject::Kind::Line:
        for (const Point& p : static_cast<const Line&>(obj).points()) add(p.x), add(p.y);
        break;
      case DisplayObject::Kind::Text: {
        const auto& t = static_cast<const Text&>(obj);
        add(std::string_view(t.text()));
        add(std::string_view(t.font()));
        add(std::string_view(t.bitmapFont));
        add(t.fontSize());
        add(t.wrapWidth());
        add(static_cast<std::uint64_t>(t.align()));
        break;
      }
      case DisplayObject::Kind::Sprite: {
        const auto& s = static_cast<const Sprite&>(obj);
        add(s.currentSheet());
        add(s.currentFrame());
        break;
      }
      default:
        break;
    }
  }

  // Where the object draws: its box grown by its stroke, with its quad's corners moved.
  void cover(const DisplayObject& obj, const Affine& m) {
    Bounds b = obj.localBounds();
    // Half of a stroke lies outside the edge: a width of 6 grows the box by 3 on each side, and a
    // Line's by 4, so that even a flat line covers some area.
    const double grow = obj.strokeWidth / 2 + (obj.kind() == DisplayObject::Kind::Line ? 1 : 0);
    // The corners run top left, top right, bottom right, bottom left.
    Point p[4] = {{b.xMin - grow, b.yMin - grow},
                  {b.xMax + grow, b.yMin - grow},
                  {b.xMax + grow, b.yMax + grow},
                  {b.xMin - grow, b.yMax + grow}};
    if (const Painted* painted = obj.painted(); painted && painted->quad.distorted()) {
      const QuadPath& q = painted->quad;
      // The quad numbers its corners the other way round, top left, bottom left, bottom right, top
      // right, hence the indices 0, 3, 2, 1.
      p[0].x += q.x1, p[0].y += q.y1;
      p[3].x += q.x2, p[3].y += q.y2;
      p[2].x += q.x3, p[2].y += q.y3;
      p[1].x += q.x4, p[1].y += q.y4;
    }
    for (const Point& corner : p) {
      const Point c = m.apply(corner);
      // An infinite or NaN corner would spoil the box for the rest of the part. If no corner is
      // finite, bounds stays empty and the object gives no item.
      if (!std::isfinite(c.x) || !std::isfinite(c.y)) continue;
      // The first corner opens a box of no size; later corners, and later objects of the same sum,
      // widen it.
      Bounds& out = state.bounds ? *state.bounds : state.bounds.emplace(Bounds{c.x, c.y, c.x, c.y});
      out = {std::min(out.xMin, c.x), std::min(out.yMin, c.y), std::max(out.xMax, c.x),
             std::max(out.yMax, c.y)};
    }
  }

  bool with_bounds_;
};

// Walks the tree as the renderer draws it, one item per drawn object.
class ItemWalker {
 public:
  ItemWalker(double faintest, std::vector<DrawnItem>& out) : faintest_(faintest), out_(out) {}

  // parent_alpha is the product of the alphas above, clip the intersection of the Containers above
  // in the coordinates of the root's transform, and picture the outermost opaque cached group met
  // so far.
  void object(const DisplayObject& obj, const Affine& parent, double parent_alpha,
              const std::optional<Bounds>& clip, const Group* picture) {
    if (!obj.isVisible) return;
    // Alphas multiply on the way down: 0.5 under 0.1 is 0.05, and below faintest the whole subtree
    // is skipped.
    const double alpha = parent_alpha * obj.alpha;
    if (alpha < faintest_) return;
    if (obj.mask) {
      // Drawn offscreen as a whole, so it changes as a whole.
      Summer sum(true);
      // This takes the parent's transform, since Summer::object applies the object's own; passing
      // the combined one would apply it twice.
      sum.object(obj, parent);
      return item(obj, sum.state, parent, alpha, clip, nullptr);
    }
    const Affine m = parent * obj.localTransform();
    if (obj.kind() == DisplayObject::Kind::Group || obj.kind() == DisplayObject::Kind::Container) {
      const auto& group = static_cast<const Group&>(obj);
      std::optional<Bounds> inner = clip;
      // A faded cached group is drawn plain.
      if (group.cached && !picture && alpha >= 1) picture = &group;
      if (obj.kind() == DisplayObject::Kind::Container) {
        Summer box(true);
        // Only the box is used here, not the hash. It is upright, so a turned Container clips to
        // the box around its corners.
        box.cover(obj, m);
        if (!box.state.bounds) return;
        // Nested clips only narrow: 0 to 100 with 80 to 200 leaves 80 to 100. With nothing left,
        // the children are skipped.
        inner = clip ? intersection(*clip, *box.state.bounds) : box.state.bounds;
        if (!inner) return;
      }
      for (const auto& child : group.children()) object(*child, m, alpha, inner, picture);
      return;
    }
    Summer sum(true);
    // own_look() leaves the blend mode out, so it is added here.
    sum.add(static_cast<std::uint64_t>(obj.blendMode));
    sum.own_look(obj);
    sum.cover(obj, m);
    item(obj, sum.state, m, alpha, clip, picture);
    const Painted* painted = obj.painted();
    // item() adds nothing for an object without bounds or wholly clipped away, and the last entry
    // is then another object's.
    if (!out_.empty() && out_.back().object == &obj)
      out_.back().turned = m.b != 0 || m.c != 0 || (painted && painted->quad.distorted());
  }

 private:
  static std::optional<Bounds> intersection(const Bounds& a, const Bounds& b) {
    const Bounds out{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
                     std::min(a.yMax, b.yMax)};
    // Boxes that only share an edge, such as 0 to 10 and 10 to 20, don't count as meeting.
    if (out.xMin >= out.xMax || out.yMin >= out.yMax) return std::nullopt;
    return out;
  }

  void item(const DisplayObject& obj, const DrawnState& state, const Affine& m, double alpha,
            const std::optional<Bounds>& clip, const Group* picture) {
    if (!state.bounds) return;
    const auto shown = clip ? intersection(*clip, *state.bounds) : state.bounds;
    if (!shown) return;
    // For a masked object m is the parent's transform, which is enough because its own is already
    // in state.hash.
    std::uint64_t look = mix(state.hash, std::bit_cast<std::uint64_t>(alpha));
    for (const double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) look = mix(look, std::bit_cast<std::uint64_t>(v));
    // The whole clip is summed, so an object that stays put is still drawn again when its clip
    // moves.
    if (clip)
      for (const double v : {clip->xMin, clip->yMin, clip->xMax, clip->yMax})
        look = mix(look, std::bit_cast<std::uint64_t>(v));
    out_.push_back({.object = &obj, .look = look, .bounds = *shown, .picture = picture});
  }

  double faintest_;
  std::vector<DrawnItem>& out_;
};

}  // namespace

DrawnState drawn_state_of_children(const Group& group) {
  Summer sum(true);
  // Starting from the identity puts the bounds in the group's own coordinates.
  sum.children(group, Affine{});
  return sum.state;
}

std::uint64_t drawn_hash(const DisplayObject& obj, std::uint64_t seed) {
  Summer sum(false);
  // Passing one result as the next seed chains several trees into one hash.
  sum.state.hash = seed;
  sum.object(obj, Affine{});
  return sum.state.hash;
}

void drawn_items(const DisplayObject& root, const Affine& m, double faintest, std::vector<DrawnItem>& out) {
  // The walk starts opaque, unclipped and outside any cached group. Items are appended to out,
  // which is not cleared.
  ItemWalker(faintest, out).object(root, m, 1, std::nullopt, nullptr);
}

std::uint64_t hash_mix(std::uint64_t hash, double value) {
  return mix(hash, std::bit_cast<std::uint64_t>(value));
}

}  // namespace engine
