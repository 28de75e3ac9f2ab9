/*
 * Implements the scene tree: what objects cover, how they are hit, and how texts and sprites get
 * their size. Groups own their children through shared pointers while children hold a plain
 * pointer back, and insert, removeSelf and the group's destructor keep both sides in step. Content
 * positions come from multiplying local transforms up the parents, and hit tests run the inverse
 * of that. Listeners may remove the object they are called on, so a dispatch holds it and compares
 * its removal count. Sprite playback runs from advance to step, which changes the frame and emits
 * an event.
 */
#include "engine/Display.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>
#include <utility>

#include "engine/text/Utf8.h"

namespace engine {

// --- transforms ----------------------------------------------------------------------------------

Affine Affine::operator*(const Affine& o) const {
  // The product applies o first and then this, so a parent's transform goes on the left of its
  // child's.
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// The offset is the original one sent through the inverted matrix and negated: with scale 2 and tx
// 10 the result has scale 0.5 and tx -5, so 14 goes back to 2.
Affine Affine::inverse() const {
  const double det = a * d - b * c;
  if (std::abs(det) < 1e-12) {
    // A collapsed object (scale 0) has no local point for any content point.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {0, 0, 0, 0, nan, nan};
  }
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

struct FillEffect::State {
  nlohmann::json params;
  std::string key, keyed_name;
  nlohmann::json keyed_params;
};

FillEffect::FillEffect(std::string name) : FillEffect(std::move(name), nlohmann::json::object()) {}

FillEffect::FillEffect(std::string name, nlohmann::json params)
    : name(std::move(name)), state_(std::make_unique<State>(State{std::move(params), {}, {}, {}})) {}

FillEffect::FillEffect(const FillEffect& other)
    : name(other.name), state_(std::make_unique<State>(*other.state_)) {}

FillEffect& FillEffect::operator=(const FillEffect& other) {
  if (this != &other) {
    *state_ = *other.state_;
    name = other.name;
  }
  return *this;
}

FillEffect::~FillEffect() = default;

nlohmann::json& FillEffect::params() { return state_->params; }
const nlohmann::json& FillEffect::params() const { return state_->params; }

const std::string& FillEffect::cacheKey() const {
  State& s = *state_;
  // params() hands out a reference that can be changed at any time, with nothing to mark the key
  // stale, so the inputs are compared on each call.
  if (s.key.empty() || s.keyed_name != name || s.keyed_params != s.params) {
    s.key = "\neffect\n" + name + '\n' + s.params.dump();
    s.keyed_name = name;
    s.keyed_params = s.params;
  }
  return s.key;
}

const char* to_string(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "";
}

namespace {

Bounds empty_at(Point p) { return {p.x, p.y, p.x, p.y}; }

Bounds unite(const Bounds& a, const Bounds& b) {
  return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax),
          std::max(a.yMax, b.yMax)};
}

Bounds transformed(const Bounds& box, const Affine& m) {
  const Point corners[] = {m.apply({box.xMin, box.yMin}), m.apply({box.xMax, box.yMin}),
                           m.apply({box.xMin, box.yMax}), m.apply({box.xMax, box.yMax})};
  Bounds out = empty_at(corners[0]);
  for (const Point& p : corners) out = unite(out, empty_at(p));
  return out;
}

bool is_plain_group(const DisplayObject& o) { return o.kind() == DisplayObject::Kind::Group; }

// The box an object covers, mapped by `to` (its own coordinates -> the wanted ones). Plain groups
// take the union of their children's boxes, which stays tight under rotation.
std::optional<Bounds> covered(const DisplayObject& o, const Affine& to) {
  if (!is_plain_group(o)) return transformed(o.localBounds(), to);
  std::optional<Bounds> out;
  for (const ObjectPtr& child : static_cast<const Group&>(o).children()) {
    auto b = covered(*child, to * child->localTransform());
    // An empty group gives no box at all, so it doesn't stretch its parent's box to its own
    // position.
    if (b) out = out ? unite(*out, *b) : *b;
  }
  return out;
}

}  // namespace

// --- display objects -----------------------------------------------------------------------------

DisplayObject::DisplayObject(Kind kind) : kind_(kind) {}

DisplayObject::~DisplayObject() = default;

nlohmann::json& DisplayObject::data() {
  if (!data_) data_ = std::make_unique<nlohmann::json>();
  return *data_;
}

const nlohmann::json& DisplayObject::data() const {
  static const nlohmann::json none;
  return data_ ? *data_ : none;
}

const char* DisplayObject::typeName() const {
  switch (kind_) {
    case Kind::Group:
      return "group";
    case Kind::Container:
      return "container";
    case Kind::Image:
      return "image";
    case Kind::Rect:
      return "rect";
    case Kind::RoundedRect:
      return "roundedRect";
    case Kind::Circle:
      return "circle";
    case Kind::Line:
      return "line";
    case Kind::Text:
      return "text";
    case Kind::Sprite:
      return "sprite";
    case Kind::Custom:
      return "custom";
  }
  return "";
}

// removals_ only grows, and only on removal, so a dispatch can tell that a listener removed the
// object even if it was put back at once.
void DisplayObject::mark_tree(bool removed) {
  removed_ = removed;
  if (removed) ++removals_;
  if (auto* g = asGroup()) {
    for (const ObjectPtr& child : g->children_) child->mark_tree(removed);
  }
}

void DisplayObject::removeSelf() {
  auto keep = weak_from_this().lock();  // the parent may hold the last reference
  if (parent_) {
    std::erase_if(parent_->children_, [this](const ObjectPtr& c) { return c.get() == this; });
    parent_ = nullptr;
  }
  if (!removed_) mark_tree(true);
}

void DisplayObject::toFront() {
  if (parent_) parent_->insert(ptr());
}

void DisplayObject::toBack() {
  if (parent_) parent_->insert(0, ptr());
}

Affine DisplayObject::localTransform() const {
  // The inputs are plain fields set from outside, so the cached matrix is checked against the
  // values it was made from. The anchorChildren shift stays out of the cache because it depends on
  // the children.
  const std::array<double, 5> inputs{x, y, rotation, xScale, yScale};
  if (inputs != transform_inputs_) {
    const double rad = rotation * std::numbers::pi / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    transform_ = {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
    transform_inputs_ = inputs;
  }
  // With children spanning x 20 to 60 and anchorX 0.5 the shift is -40, which puts their middle at
  // the group's x.
  if (kind_ == Kind::Group && static_cast<const Group*>(this)->anchorChildren) {
    // The children's box is placed so that its anchor point lies at (x, y).
    const Bounds b = localBounds();
    return transform_ * Affine{1, 0, 0, 1, -(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
  }
  return transform_;
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Point DisplayObject::localToContent(double lx, double ly) const { return contentTransform().apply({lx, ly}); }

Point DisplayObject::contentToLocal(double cx, double cy) const {
  return contentTransform().inverse().apply({cx, cy});
}

// The local origin is the anchor point: a width of 100 gives -50 to 50 at anchorX 0.5 and 0 to 100
// at 0.
Bounds DisplayObject::localBounds() const {
  const double w = width(), h = height();
  return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

// A group that covers nothing gives a box of no size at its origin.
Bounds DisplayObject::contentBounds() const {
  const Affine m = contentTransform();
  return covered(*this, m).value_or(empty_at(m.apply({0, 0})));
}

bool DisplayObject::containsLocal(double lx, double ly) const { return localBounds().contains(lx, ly); }

bool DisplayObject::hitsSelf(double cx, double cy) const {
  const Point p = contentToLocal(cx, cy);
  return containsLocal(p.x, p.y);
}

bool DisplayObject::visibleInTree() const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (!o->isVisible) return false;
  }
  return true;
}

// --- listeners -----------------------------------------------------------------------------------

ListenerId DisplayObject::addTouchListener(TouchListener fn) {
  // Touch and tap listeners share one id counter, so removeListener can try both lists without
  // hitting the wrong one.
  touch_listeners_.add(next_listener_id_, std::move(fn));
  return next_listener_id_++;
}

ListenerId DisplayObject::addTapListener(TapListener fn) {
  tap_listeners_.add(next_listener_id_, std::move(fn));
  return next_listener_id_++;
}

void DisplayObject::removeListener(ListenerId id) {
  if (!touch_listeners_.remove(id)) tap_listeners_.remove(id);
}

// A listener that removes the object ends the dispatch: the object's later listeners don't run.
bool DisplayObject::dispatchTouch(const TouchEvent& e) {
  auto keep = weak_from_this().lock();  // a listener may remove the object
  const auto before = removals_;
  return touch_listeners_.dispatch([&](const TouchListener& fn) { return removals_ == before && fn(e); });
}

bool DisplayObject::dispatchTap(const TapEvent& e) {
  auto keep = weak_from_this().lock();
  const auto before = removals_;
  return tap_listeners_.dispatch([&](const TapListener& fn) { return removals_ == before && fn(e); });
}

// --- groups --------------------------------------------------------------------------------------

Group::~Group() {
  // Children someone else still holds must not point at a dead parent.
  for (const ObjectPtr& child : children_) {
    child->parent_ = nullptr;
    child->mark_tree(true);
  }
}

// An object already in this group moves to the top (the index clamps once it is taken out).
void Group::insert(const ObjectPtr& child) { insert(children_.size(), child); }

// Null, the group itself and its ancestors are refused, since a cycle would make the walks up and
// down the tree endless. The child leaves its old parent before the index is clamped, so moving
// within one group works on the shortened list.
void Group::insert(std::size_t index, const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  for (const Group* p = parent_; p; p = p->parent_) {
    if (p == child.get()) return;  // a group can't go into its own subtree
  }
  // child may refer to the very slot in the old parent's list that the erase clears, so a copy
  // holds the object.
  ObjectPtr keep = child;
  if (Group* old = keep->parent_) {
    std::erase(old->children_, keep);
  }
  keep->parent_ = this;
  if (keep->removed_) keep->mark_tree(false);
  // Children pinned on top stay above the others, whatever index an insert or toFront asks for.
  std::size_t limit = children_.size();
  // limit ends at the first of the pinned children on top: with five children, the last two
  // pinned, an insert at 5 lands at 3.
  if (!keep->pinned_on_top_)
    while (limit > 0 && children_[limit - 1]->pinned_on_top_) --limit;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, limit)), keep);
}

void Group::pinOnTop(const ObjectPtr& child) {
  if (!child) return;
  // The flag is set first, or insert would place the child below others already pinned.
  child->pinned_on_top_ = true;
  insert(child);
}

void Group::remove(const DisplayObject* child) {
  for (const ObjectPtr& c : children_) {
    if (c.get() == child) {
      // The copy is needed because removeSelf erases the slot c refers to, and the loop must end
      // there as the list has changed.
      ObjectPtr keep = c;
      keep->removeSelf();
      return;
    }
  }
}

// The search goes depth first: a match inside an earlier child wins over a later direct child.
ObjectPtr Group::find(const std::string& wanted) const {
  for (const ObjectPtr& c : children_) {
    if (c->name == wanted) return c;
    if (const auto* g = c->asGroup()) {
      if (auto found = g->find(wanted)) return found;
    }
  }
  return nullptr;
}

Bounds Group::localBounds() const {
  std::optional<Bounds> out;
  for (const ObjectPtr& child : children_) {
    auto b = covered(*child, child->localTransform());
    if (b) out = out ? unite(*out, *b) : *b;
  }
  return out.value_or(Bounds{});
}

double Group::width() const { return localBounds().width(); }
double Group::height() const { return localBounds().height(); }

// --- shapes --------------------------------------------------------------------------------------

bool Circle::containsLocal(double lx, double ly) const {
  const double r = radius();
  // The centre's offset from the anchor point: none at anchor 0.5, half the width or height at 0.
  const double cx = (0.5 - anchorX) * width(), cy = (0.5 - anchorY) * height();
  return (lx - cx) * (lx - cx) + (ly - cy) * (ly - cy) <= r * r;
}

Line::Line(std::vector<Point> pts) : DisplayObject(Kind::Line), points_(std::move(pts)) {
  anchorX = anchorY = 0;
}

void Line::append(Point p) {
  points_.push_back(p);
  touchRevision();
}

Bounds Line::localBounds() const {
  if (points_.empty()) return {};
  Bounds b = empty_at(points_.front());
  for (const Point& p : points_) b = unite(b, empty_at(p));
  return b;
}

// --- texts ---------------------------------------------------------------------------------------

void Text::setText(std::string t) {
  text_ = std::move(t);
  remeasure();
}
void Text::setFont(std::string f) {
  font_ = std::move(f);
  remeasure();
}
void Text::setFontSize(double s) {
  font_size_ = s;
  remeasure();
}
void Text::setWrapWidth(double w) {
  wrap_width_ = std::max(0.0, w);
  remeasure();
}
void Text::setAlign(TextAlign a) {
  align_ = a;
  touchRevision();
}

void Text::remeasure() {
  touchRevision();
  Point size;
  if (auto metrics = metrics_.lock()) {
    size = metrics->measure(*this);
  } else {
    size = FixedAdvanceMetrics{}.measure(*this);
  }
  // A wrapped text is as wide as its wrap width, however short its lines are.
  setMeasuredSize(wrap_width_ > 0 ? wrap_width_ : size.x, size.y);
}

Point FixedAdvanceMetrics::measure(const Text& text) const {
  const double advance = 0.6 * text.fontSize(), line_height = 1.2 * text.fontSize();
  const std::string& s = text.text();
  const double wrap = text.wrapWidth();
  double widest = 0;
  int lines = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(s.find('\n', start), s.size());
    const std::string_view paragraph(s.data() + start, end - start);
    // Greedy word wrap of one paragraph by the fixed advance.
    double line = 0;
    ++lines;
    std::size_t pos = 0;
    while (pos <= paragraph.size()) {
      std::size_t blank = paragraph.find(' ', pos);
      if (blank == std::string_view::npos) blank = paragraph.size();
      const double word = advance * static_cast<double>(utf8_count(paragraph.substr(pos, blank - pos)));
      const double with_word = line > 0 ? line + advance + word : word;
      // A word alone on its line is never broken, even when wider than the wrap.
      if (wrap > 0 && line > 0 && with_word > wrap) {
        widest = std::max(widest, line);
        ++lines;
        line = word;
      } else {
        line = with_word;
      }
      pos = blank + 1;
    }
    widest = std::max(widest, line);
    // A text ending in a line break goes round once more for its empty last line.
    if (end >= s.size()) break;
    start = end + 1;
  }
  return {widest, lines * line_height};
}

// --- sprites -------------------------------------------------------------------------------------

Sprite::Sprite(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> sequences)
    : DisplayObject(Kind::Sprite), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
  // numFrames and the rest read the current sequence without checking that there is one, so the
  // list is never left empty.
  if (sequences_.empty()) sequences_.push_back({});
  for (SpriteSequence& s : sequences_) {
    if (!s.frames.empty()) continue;
    // A sequence without frames plays the whole sheet.
    const ImageSheet* from = s.sheet ? s.sheet.get() : sheet_.get();
    const int count = from ? static_cast<int>(from->frames.size()) : 0;
    for (int i = 1; i <= count; ++i) s.frames.push_back(i);
  }
  apply_frame_size();
}

int Sprite::numFrames() const { return static_cast<int>(seq().frames.size()); }
const std::string& Sprite::sequence() const { return seq().name; }

const ImageSheet* Sprite::currentSheet() const { return seq().sheet ? seq().sheet.get() : sheet_.get(); }

// frame_ is a position in the sequence, whose entry is in turn a frame number in the sheet; both
// count from 1. With frames {4, 5, 6}, frame_ 2 shows sheet frame 5, stored at index 4.
const SheetFrame* Sprite::currentFrame() const {
  const ImageSheet* sheet = currentSheet();
  if (!sheet || frame_ < 1 || frame_ > numFrames()) return nullptr;
  const int index = seq().frames[static_cast<std::size_t>(frame_ - 1)];
  if (index < 1 || index > static_cast<int>(sheet->frames.size())) return nullptr;
  return &sheet->frames[static_cast<std::size_t>(index - 1)];
}

void Sprite::apply_frame_size() {
  if (const SheetFrame* f = currentFrame()) {
    // A trimmed frame takes its untrimmed size, so the sprite's box keeps to the source image.
    // Without a current frame the last size stays.
    width_ = f->trimmed ? f->sourceWidth : f->width;
    height_ = f->trimmed ? f->sourceHeight : f->height;
  }
  touchRevision();
}

// After a pause playback goes on from the same frame and time; only a finished sequence starts
// over.
void Sprite::play() {
  if (playing_) return;
  if (ended_) {
    ended_ = false;
    frame_ = 1;
    loops_done_ = 0;
    direction_ = 1;
    elapsed_ = 0;
    apply_frame_size();
  }
  playing_ = true;
  emit("began");
}

void Sprite::pause() { playing_ = false; }

// Rewinds even when the sequence is already current, leaves playing_ as it is, and ignores an
// unknown name.
void Sprite::setSequence(const std::string& wanted) {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    if (sequences_[i].name != wanted) continue;
    seq_ = i;
    frame_ = 1;
    elapsed_ = 0;
    loops_done_ = 0;
    direction_ = 1;
    ended_ = false;
    apply_frame_size();
    return;
  }
}

void Sprite::setFrame(int f) {
  frame_ = std::clamp(f, 1, std::max(1, numFrames()));
  elapsed_ = 0;
  apply_frame_size();
}

ListenerId Sprite::addSpriteListener(SpriteListener fn) {
  listeners_.add(next_id_, std::move(fn));
  return next_id_++;
}

void Sprite::removeSpriteListener(ListenerId id) { listeners_.remove(id); }

void Sprite::emit(const char* phase) {
  if (listeners_.empty()) return;
  auto keep = weak_from_this().lock();
  const SpriteEvent e{phase, this};
  const auto before = removals();
  listeners_.dispatch([&](const SpriteListener& fn) {
    if (removals() != before) return true;  // removed by an earlier listener
    fn(e);
    return false;
  });
}

// Bouncing over three frames shows 2 (next), 3 (bounce), 2 (next), 1 (loop), so a round takes four
// steps. Forward, frames 2 and 3 are followed by the loop event back to 1, which gives the last
// frame its full time.
void Sprite::step() {
  const int n = numFrames();
  const bool bounce = seq().loopDirection == SpriteSequence::Direction::Bounce && n > 1;
  const char* event = "next";
  bool loop_done = false;
  if (direction_ > 0 && frame_ < n) {
    ++frame_;
    if (bounce && frame_ == n) {
      direction_ = -1;
      event = "bounce";
    }
  } else if (direction_ < 0 && frame_ > 1) {
    --frame_;
    if (frame_ == 1) loop_done = true;
  } else {
    loop_done = true;  // a forward loop: its last frame has shown
  }
  if (loop_done) {
    ++loops_done_;
    // A loopCount of 0 or less repeats without end. At the limit the flags are set before the
    // event goes out, so a listener can call play to start again, and a forward run stays on its
    // last frame.
    if (seq().loopCount > 0 && loops_done_ >= seq().loopCount) {
      playing_ = false;
      ended_ = true;
      apply_frame_size();
      emit("ended");
      return;
    }
    if (direction_ > 0) frame_ = 1;
    direction_ = 1;
    event = "loop";
  }
  apply_frame_size();
  emit(event);
}

void Sprite::advance(double dt_ms, double frame_ms) {
  if (!playing_ || numFrames() == 0) return;
  // A time of 600 ms over 6 frames is 100 ms each, so 250 ms makes two steps and leaves 50 for
  // later; without a time, frame_ms is the length of a frame.
  const double per_frame = seq().time > 0 ? seq().time / numFrames() : frame_ms;
  if (per_frame <= 0) return;
  elapsed_ += dt_ms * timeScale;
  // A small tolerance keeps 1000/60 ms frames from drifting a frame late.
  while (playing_ && elapsed_ + 1e-6 >= per_frame) {
    elapsed_ -= per_frame;
    step();
  }
  // Time left when playback stops inside the loop is dropped, so it isn't counted on resuming.
  if (!playing_) elapsed_ = 0;
}

}  // namespace engine
