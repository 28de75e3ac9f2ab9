// The art data of the game: where every frame lies in the sprite-sheet images, which frame sequences the
// sprites play, and the collision polygons of the baskets and the garden-shed tools.
//
// Everything here is constant data with no engine dependency: the game's image and physics helpers read
// it at run time, and the asset generator lays out the sheet images and draws the tools from it, so both
// sides always agree on every rectangle and polygon.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TrunelLib::data {

// ---------------------------------------------------------------------------------------------------------
// Sprite sheets

// One frame of a sheet image. A frame whose transparent border was cut away is `trimmed`: its rectangle
// is drawn at (sourceX, sourceY) inside a full frame of sourceWidth x sourceHeight. An untrimmed frame has
// source (0, 0) and its own size, so a renderer can always place a frame by its source fields.
struct Frame {
  int x = 0;  // the rectangle in the base-resolution sheet image, px
  int y = 0;
  int width = 0;
  int height = 0;
  bool trimmed = false;
  int sourceX = 0;
  int sourceY = 0;
  int sourceWidth = 0;
  int sourceHeight = 0;
};

struct Sheet {
  std::vector<Frame> frames;   // frame number n (from 1) is frames[n - 1]
  int sheetContentWidth = 0;   // the sheet image's size at base resolution; a denser "-hd" image is fitted
  int sheetContentHeight = 0;  // onto the same frames with it

  // The frame with this number (from 1), or nullptr when the sheet has no such frame.
  const Frame* frame(int number) const;
};

struct Sequence {
  std::string name;         // "" for a sprite's one unnamed sequence
  std::vector<int> frames;  // frame numbers (from 1) in play order; a frame may appear several times
  double time = 0;          // milliseconds for one pass through the frames
  int loopCount = 0;        // passes; 0 plays for ever
};

// The ways a sheet-data module publishes its data.
enum class SheetForm {
  // `getSheet()` and usually `getFrameIndex(name)`; the caller brings its own sequences.
  Indexed,
  // `getSpriteSheetData()`, a fresh sheet at each call; its sequences come from a `Sequences` module.
  SpriteSheet,
  // `getAnimationSequences()`, a fresh list of sequences at each call; no sheet.
  Sequences,
  // `sheet` and `sequenceData` together, read directly.
  SheetWithSequences,
};

// A sheet-data module, under the name its callers load it by (the path of the module beside its image,
// folders joined with dots, e.g. "images.sprites_.coin_.coin_UntitledSheet").
struct SheetModule {
  std::string name;
  SheetForm form = SheetForm::Indexed;
  std::string image;  // resource path of the sheet image it describes; "" for a `Sequences` module
  Sheet sheet;        // every form but `Sequences`
  // Frame name to frame number; absent in a module without an index (and in every other form).
  std::optional<std::map<std::string, int, std::less<>>> frameIndex;
  std::vector<Sequence> sequenceData;  // `Sequences` and `SheetWithSequences` forms
  // A `Sequences` module whose table is keyed by sequence name instead of being a list; the keys are
  // the sequences' names.
  bool sequencesKeyedByName = false;

  const Sheet& getSheet() const { return sheet; }
  // The number of the named frame, or nothing when the module has no index or no such frame.
  std::optional<int> getFrameIndex(std::string_view frameName) const;
  Sheet getSpriteSheetData() const { return sheet; }
  std::vector<Sequence> getAnimationSequences() const { return sequenceData; }
};

// The module loaded under this name, or nullptr when there is none.
const SheetModule* find_sheet(std::string_view module);
// Every sheet-data module of the game, the "-hd" twins and the modules no scene loads included.
std::span<const SheetModule> all_sheets();
// The sheet at `factor` times the resolution: every rectangle, source and size multiplied. This is the
// layout of a sheet image's "-hd" twin (factor 2).
Sheet scaled_sheet(const Sheet& sheet, int factor);

// ---------------------------------------------------------------------------------------------------------
// Physics bodies

struct CollisionFilter {
  int categoryBits = 1;  // the fixture's own category bits
  int maskBits = 65535;  // the categories it collides with
  int groupIndex = 0;
};

struct Fixture {
  std::string pe_fixture_id;
  double density = 0;
  double friction = 0;
  double bounce = 0;  // restitution
  CollisionFilter filter;
  // One convex polygon of 3 to 8 vertices as x1, y1, x2, y2, ..., in px around the display object's
  // origin (y grows downwards); empty for a circle.
  std::vector<double> shape;
  std::optional<double> radius;  // a circle instead of `shape`
};

using Bodies = std::map<std::string, std::vector<Fixture>, std::less<>>;

// The object `physicsData(scale)` builds: body name to that body's fixtures, in order.
struct BodyData {
  Bodies data;

  // The fixtures of the named body, in order; empty for an unknown name.
  std::span<const Fixture> get(std::string_view name) const;
  // `pe_fixture_id` of the index-th fixture (from 1) of the named body; nothing when there is none.
  std::optional<std::string> getFixtureId(std::string_view name, int index) const;
};

// A physics data module ("physics.basket", "physics.item") with its unscaled bodies.
struct BodyModule {
  std::string name;
  Bodies bodies;

  // A fresh copy of the bodies with every shape coordinate and every radius multiplied by scale; the
  // module's own data never change, so scaling never accumulates.
  BodyData physicsData(double scale = 1) const;
};

// The module loaded under this name, or nullptr when there is none.
const BodyModule* find_body_module(std::string_view module);
std::span<const BodyModule> all_body_modules();

// The garden shed's tools: tool n is drawn as "images/scene_6/tool_<n>.png" (with its shadow and
// silhouette images of the same size) around its centre, and its body "tool_<n>" of "physics.item"
// outlines that image.
struct ShedTool {
  int number = 0;
  std::string description;  // what the picture shows
  int width = 0;            // the image's size at base resolution, px
  int height = 0;
};
std::span<const ShedTool> shed_tools();

}  // namespace TrunelLib::data
