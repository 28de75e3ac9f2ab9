#pragma once
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Listeners.h"

namespace engine {

class Group;
class Sprite;
class Text;
class ImageSheet;
struct Painted;
class Display;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

struct Point {
  double x = 0, y = 0;
};

struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  double width() const { return xMax - xMin; }
  double height() const { return yMax - yMin; }
  bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

enum class BlendMode { Normal, Add, Multiply, Screen };

// A mask image (Stage::newMask): set on an object, the image's luminance becomes the alpha of the object's
// pixels (white shows, black hides) and nothing of the object shows outside the image. Its size is the
// file's own pixels in content units; no "-hd" twin is substituted.
struct Mask {
  std::string path;      // the resource path as given
  std::string resolved;  // the file read, "" when missing (the object then shows nothing)
  double width = 0, height = 0;
};

// A 2D affine transform: content = M * local.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx ; y' = b x + d y + ty
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;
  Affine inverse() const;
};

// --- events delivered to display objects ---------------------------------------------------------

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* to_string(TouchPhase phase);

class DisplayObject;

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // where this touch began
  int id = 0;                     // one id per finger
  DisplayObject* target = nullptr;
};

struct TapEvent {
  double x = 0, y = 0;
  int numTaps = 1;
  DisplayObject* target = nullptr;
};

// A sprite's playback events: "began", "next", "bounce", "loop", "ended".
struct SpriteEvent {
  std::string phase;
  DisplayObject* target = nullptr;
};

using TouchListener = std::function<bool(const TouchEvent&)>;  // true: consumed, stop propagating
using TapListener = std::function<bool(const TapEvent&)>;
using SpriteListener = std::function<void(const SpriteEvent&)>;

// --- the display tree ----------------------------------------------------------------------------

// Every node of the tree. Parents own their children (shared_ptr); everything else holds weak
// references, so the tweens, timers and listeners bound to an object end with it.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  enum class Kind { Group, Container, Image, Rect, RoundedRect, Circle, Line, Text, Sprite, Custom };

  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }
  const char* typeName() const;
  // The object as a group (of kind Group or Container), a text or a sprite, or null: the kind says which
  // class it is.
  Group* asGroup();
  const Group* asGroup() const;
  Text* asText();
  Sprite* asSprite();

  // Transform and look. The anchor is where (x, y) lies on the object, 0..1 across its box; rotation and
  // scale turn about it. Rotation is in degrees, clockwise (y grows downwards).
  double x = 0, y = 0;
  double xScale = 1, yScale = 1;
  double rotation = 0;
  double alpha = 1;
  double anchorX = 0.5, anchorY = 0.5;
  bool isVisible = true;
  bool isHitTestable = false;  // touchable while invisible or at alpha 0
  BlendMode blendMode = BlendMode::Normal;
  std::string name;
  // Free-form per-object data the game attaches (an item's kind, an action string, ...), null until
  // written. Most objects carry none: it is made by the first data() that may write.
  nlohmann::json& data();
  const nlohmann::json& data() const;
  // The object's mask, none when null; its centre lies at (maskX, maskY) in the object's own coordinates,
  // scaled and turned (degrees, clockwise) about that centre.
  std::shared_ptr<const Mask> mask;
  double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1, maskRotation = 0;

  // The object's own box size before scaling: for shapes, images, texts and sprites their size; for
  // groups the bounds of their children.
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setWidth(double w) { width_ = w; }
  virtual void setHeight(double h) { height_ = h; }

  void setFillColor(float r, float g, float b, float a = 1) { fill_ = {r, g, b, a}; }
  void setFillColor(Color c) { fill_ = c; }
  const Color& fillColor() const { return fill_; }
  void setStrokeColor(float r, float g, float b, float a = 1) { stroke_ = {r, g, b, a}; }
  const Color& strokeColor() const { return stroke_; }
  double strokeWidth = 0;

  // Tree
  Group* parent() const { return parent_; }
  // Takes the object out of its parent; idempotent. Ends what is bound to it (see Owner) and what is
  // bound to anything under it.
  void removeSelf();
  bool removed() const { return removed_; }
  // How often the object has been removed (with itself or an ancestor): an Owner tells by it that its
  // object was removed since, even when it is back in the tree.
  std::uint64_t removals() const { return removals_; }
  void toFront();
  void toBack();
  std::shared_ptr<DisplayObject> ptr() { return shared_from_this(); }  // objects live in shared_ptrs

  // Geometry. The local transform is kept until one of x, y, rotation, xScale, yScale (or, for a group
  // that anchors its children, its children's bounds) changes.
  Affine localTransform() const;
  Affine contentTransform() const;  // local -> content coordinates
  Point localToContent(double lx, double ly) const;
  Point contentToLocal(double cx, double cy) const;
  // The local box of the object: (-anchorX*w, -anchorY*h) .. ((1-anchorX)*w, (1-anchorY)*h).
  virtual Bounds localBounds() const;
  Bounds contentBounds() const;
  // Hit test against this object alone (not its children): in its own coordinates, and in content
  // coordinates. An object with a zero scale hits nothing.
  virtual bool containsLocal(double lx, double ly) const;
  bool hitsSelf(double cx, double cy) const;
  // Visible on screen: itself and every ancestor visible (alpha does not matter).
  bool visibleInTree() const;

  // Listeners, called front to back until one answers true.
  ListenerId addTouchListener(TouchListener fn);
  ListenerId addTapListener(TapListener fn);
  void removeListener(ListenerId id);
  bool hasTouchListeners() const { return !touch_listeners_.empty(); }
  bool hasTapListeners() const { return !tap_listeners_.empty(); }
  bool dispatchTouch(const TouchEvent& e);
  bool dispatchTap(const TapEvent& e);

  // The quad and fill effect of an image, a rectangle or a text; null for the other kinds.
  virtual Painted* painted() { return nullptr; }
  const Painted* painted() const { return const_cast<DisplayObject*>(this)->painted(); }

  // Bumped whenever a look-affecting property of a text or drawn texture changes (renderer caches).
  std::uint64_t revision() const { return revision_; }
  void touchRevision() { ++revision_; }

 protected:
  // Made only by the classes of this file, each with its own kind.
  explicit DisplayObject(Kind kind);
  double width_ = 0, height_ = 0;
  Color fill_{1, 1, 1, 1};
  Color stroke_{0, 0, 0, 1};
  std::uint64_t revision_ = 0;

 private:
  friend class Group;
  // Sets the removed flag of the object and everything under it.
  void mark_tree(bool removed);
  Kind kind_;
  Group* parent_ = nullptr;
  bool removed_ = false;
  std::uint64_t removals_ = 0;
  bool pinned_on_top_ = false;
  ListenerList<TouchListener> touch_listeners_;
  ListenerList<TapListener> tap_listeners_;
  ListenerId next_listener_id_ = 1;
  std::unique_ptr<nlohmann::json> data_;
  // The inputs the cached local transform was made from (NaN: not made yet).
  mutable std::array<double, 5> transform_inputs_{std::numeric_limits<double>::quiet_NaN()};
  mutable Affine transform_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;
using WeakObject = std::weak_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}

  // Appends (on top) or inserts at a 0-based index; an object already in a group moves.
  void insert(const ObjectPtr& child);
  void insert(std::size_t index, const ObjectPtr& child);
  std::size_t numChildren() const { return children_.size(); }
  const ObjectPtr& child(std::size_t i) const { return children_[i]; }
  const std::vector<ObjectPtr>& children() const { return children_; }
  // Removes a child (same as child->removeSelf()).
  void remove(const DisplayObject* child);
  // Inserts child on top and keeps it there: later inserts and toFront() of the others go beneath it.
  void pinOnTop(const ObjectPtr& child);
  // Depth-first search by name.
  ObjectPtr find(const std::string& name) const;

  // Anchor the children like one box (off by default: the group's origin is at (x, y)).
  bool anchorChildren = false;
  // For what stays still: the renderer draws the children once into a picture of their own and then that
  // picture, until something inside changes. The group's own transform and alpha don't redraw it.
  bool cached = false;

  double width() const override;
  double height() const override;
  void setWidth(double) override {}
  void setHeight(double) override {}
  Bounds localBounds() const override;  // the children's bounds in the group's coordinates
  bool containsLocal(double, double) const override { return false; }
  ~Group() override;

 private:
  friend class DisplayObject;
  friend class Container;
  explicit Group(Kind k) : DisplayObject(k) {}
  std::vector<ObjectPtr> children_;
};

// A group that clips its children to its width x height box.
class Container : public Group {
 public:
  Container(double w, double h) : Group(Kind::Container) {
    width_ = w;
    height_ = h;
  }
  double width() const override { return width_; }
  double height() const override { return height_; }
  void setWidth(double w) override { width_ = w; }
  void setHeight(double h) override { height_ = h; }
  Bounds localBounds() const override { return DisplayObject::localBounds(); }
  // Whether a point in the container's coordinates lies inside its clipping box.
  bool clips(double lx, double ly) const { return !DisplayObject::containsLocal(lx, ly); }
};

inline Group* DisplayObject::asGroup() {
  return kind_ == Kind::Group || kind_ == Kind::Container ? static_cast<Group*>(this) : nullptr;
}
inline const Group* DisplayObject::asGroup() const { return const_cast<DisplayObject*>(this)->asGroup(); }

// Corner offsets of an image's quad (x1,y1 top-left, x2,y2 bottom-left, x3,y3 bottom-right, x4,y4 top-right).
struct QuadPath {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  bool distorted() const { return x1 || y1 || x2 || y2 || x3 || y3 || x4 || y4; }
};

// A named filter effect with its parameters, applied when the object's texture is made.
struct FillEffect {
  explicit FillEffect(std::string name);  // with no parameters (an empty object)
  FillEffect(std::string name, nlohmann::json params);
  FillEffect(const FillEffect& other);
  FillEffect& operator=(const FillEffect& other);
  ~FillEffect();

  std::string name;
  nlohmann::json& params();
  const nlohmann::json& params() const;
  // Tells the effect's textures apart: name and parameters, serialised again only after they changed.
  const std::string& cacheKey() const;

 private:
  // The parameters and what cacheKey() last serialised.
  struct State;
  std::unique_ptr<State> state_;
};

// What images, rectangles and texts paint with besides their colours: the corner offsets of their quad
// and a fill effect. DisplayObject::painted() reaches it without knowing the kind.
struct Painted {
  QuadPath quad;
  std::optional<FillEffect> effect;
};

class Image : public DisplayObject, public Painted {
 public:
  // `path` is the resource path as the game names it; `resolved` the file actually drawn ("-hd" or base),
  // empty when missing (drawn as a labelled magenta box).
  Image(std::string path, std::string resolved, double w, double h)
      : DisplayObject(Kind::Image), path(std::move(path)), resolved(std::move(resolved)) {
    width_ = w;
    height_ = h;
  }
  std::string path;
  std::string resolved;
  // Whether a missing file is drawn as a placeholder (set by the factory).
  bool missing() const { return resolved.empty(); }
  using DisplayObject::painted;
  Painted* painted() override { return this; }
};

class Rect : public DisplayObject, public Painted {
 public:
  Rect(double w, double h, double radius = 0)
      : DisplayObject(radius > 0 ? Kind::RoundedRect : Kind::Rect), cornerRadius(radius) {
    width_ = w;
    height_ = h;
  }
  double cornerRadius = 0;
  using DisplayObject::painted;
  Painted* painted() override { return this; }
};

class Circle : public DisplayObject {
 public:
  explicit Circle(double r) : DisplayObject(Kind::Circle) { setRadius(r); }
  double radius() const { return width_ / 2; }
  void setRadius(double r) { width_ = height_ = 2 * r; }
  bool containsLocal(double lx, double ly) const override;
};

// A polyline drawn with the stroke colour and width. Its points are relative to its first point, which
// lies at (x, y); anchors do not apply.
class Line : public DisplayObject {
 public:
  explicit Line(std::vector<Point> pts);
  void append(Point p);
  const std::vector<Point>& points() const { return points_; }
  Bounds localBounds() const override;

 private:
  std::vector<Point> points_;
};

enum class TextAlign { Left, Center, Right };

class Text : public DisplayObject, public Painted {
 public:
  Text() : DisplayObject(Kind::Text) {}
  const std::string& text() const { return text_; }
  void setText(std::string t);
  const std::string& font() const { return font_; }  // resource path of a .ttf, or "" for the system font
  void setFont(std::string f);
  double fontSize() const { return font_size_; }
  void setFontSize(double s);
  // 0: one line as wide as it needs; else wrapped to this width.
  double wrapWidth() const { return wrap_width_; }
  void setWrapWidth(double w);
  TextAlign align() const { return align_; }
  void setAlign(TextAlign a);
  using DisplayObject::painted;
  Painted* painted() override { return this; }
  // Bitmap-font texts draw from an atlas instead of a .ttf.
  std::string bitmapFont;

  // Measured by the display's text metrics when text, font or size change.
  void setMeasuredSize(double w, double h) {
    width_ = w;
    height_ = h;
  }

 private:
  std::string text_;
  std::string font_;
  double font_size_ = 14;
  double wrap_width_ = 0;
  TextAlign align_ = TextAlign::Left;
  void remeasure();
  friend class Stage;
  std::weak_ptr<class TextMetrics> metrics_;  // measures the text again on every change
};

// Measures texts for layout (the renderer's fonts answer it). A wrapped text is as wide as its wrap
// width whatever the metrics say.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual Point measure(const Text& text) const = 0;
};

// The stand-in used without fonts (headless tests): every character advances 0.6 of the font size, a
// line is 1.2 font sizes high, wrapped texts break at blanks.
class FixedAdvanceMetrics : public TextMetrics {
 public:
  Point measure(const Text& text) const override;
};

// --- image sheets and sprites --------------------------------------------------------------------

struct SheetFrame {
  int x = 0, y = 0, width = 0, height = 0;
  // Trimmed frames: the untrimmed size and where the trimmed pixels sit in it.
  bool trimmed = false;
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

class ImageSheet {
 public:
  ImageSheet(std::string path, std::string resolved, std::vector<SheetFrame> frames, int sheetContentWidth,
             int sheetContentHeight)
      : path(std::move(path)),
        resolved(std::move(resolved)),
        frames(std::move(frames)),
        sheetContentWidth(sheetContentWidth),
        sheetContentHeight(sheetContentHeight) {}
  std::string path;
  std::string resolved;  // empty when missing
  std::vector<SheetFrame> frames;
  int sheetContentWidth = 0, sheetContentHeight = 0;  // frame coordinates are in these units
};

struct SpriteSequence {
  std::string name;
  std::vector<int> frames;  // 1-based frame indices into the sheet
  double time = 0;          // ms for the whole sequence; 0: one frame per display frame (1000/fps)
  int loopCount = 0;        // 0: for ever
  enum class Direction { Forward, Bounce } loopDirection = Direction::Forward;
  // Sequences may take frames from another sheet.
  std::shared_ptr<ImageSheet> sheet;
};

class Sprite : public DisplayObject {
 public:
  Sprite(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> sequences);

  // Starts (again from frame 1 when the sequence had ended).
  void play();
  void pause();
  // To frame 1 of that sequence, playing or paused as before; an unknown name changes nothing.
  void setSequence(const std::string& name);
  void setFrame(int frame);  // 1-based within the current sequence, clamped
  bool isPlaying() const { return playing_; }
  int frame() const { return frame_; }  // 1-based within the sequence
  int numFrames() const;
  const std::string& sequence() const;
  double timeScale = 1;

  // The sheet frame showing now, and its sheet.
  const SheetFrame* currentFrame() const;
  const ImageSheet* currentSheet() const;

  ListenerId addSpriteListener(SpriteListener fn);
  void removeSpriteListener(ListenerId id);

  // Advanced by the stage once a frame. Each frame of a sequence shows time / frames ms (frame_ms when
  // the sequence has no time); a forward loop ends after its last frame has shown, a bouncing one on
  // its way back at frame 1. Events: "began" on play, "next" on each new frame, "bounce" at the turn,
  // "loop" when a loop starts again, "ended" when the loop count is spent (playing stops).
  void advance(double dt_ms, double frame_ms);

 private:
  void apply_frame_size();
  void emit(const char* phase);
  void step();  // one frame on, by the sequence's direction
  const SpriteSequence& seq() const { return sequences_[seq_]; }
  std::shared_ptr<ImageSheet> sheet_;
  std::vector<SpriteSequence> sequences_;
  std::size_t seq_ = 0;
  int frame_ = 1;
  bool playing_ = false;
  double elapsed_ = 0;
  int loops_done_ = 0;
  int direction_ = 1;
  bool ended_ = false;
  ListenerList<SpriteListener> listeners_;
  ListenerId next_id_ = 1;
};

inline Text* DisplayObject::asText() { return kind_ == Kind::Text ? static_cast<Text*>(this) : nullptr; }
inline Sprite* DisplayObject::asSprite() {
  return kind_ == Kind::Sprite ? static_cast<Sprite*>(this) : nullptr;
}

}  // namespace engine
