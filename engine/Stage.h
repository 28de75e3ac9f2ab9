#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Display.h"

namespace engine {

class Files;
class Screen;
class Log;
class Errors;

struct TextOptions {
  std::string text;
  double x = 0, y = 0;
  double width = 0;  // 0: a single line; else wrapped to this width
  std::string font;  // resource path of a .ttf; "" for the system font
  double fontSize = 14;
  TextAlign align = TextAlign::Left;
};

// The root of the display tree and the factories of every display object. Objects made with a parent
// are inserted on top of it; with none, on top of the stage.
class Stage {
 public:
  static constexpr double kMissingSize = 64;

  Stage(Files& files, Screen& screen, Log& log);

  Group& root() { return *root_; }
  const std::shared_ptr<Group>& rootPtr() const { return root_; }
  // Drawn above the stage: the engine's own native alerts and developer overlays.
  Group& systemLayer() { return *system_layer_; }
  const std::shared_ptr<Group>& systemLayerPtr() const { return system_layer_; }

  std::shared_ptr<Group> newGroup(Group* parent = nullptr);
  std::shared_ptr<Container> newContainer(Group* parent, double w, double h);
  // At the image's native size (the base image's pixels in content units; kMissingSize square for a
  // missing image).
  std::shared_ptr<Image> newImage(Group* parent, const std::string& path);
  std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, double w, double h);
  std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h);
  std::shared_ptr<Rect> newRoundedRect(Group* parent, double x, double y, double w, double h, double radius);
  std::shared_ptr<Circle> newCircle(Group* parent, double x, double y, double radius);
  std::shared_ptr<Line> newLine(Group* parent, std::vector<Point> points);
  std::shared_ptr<Text> newText(Group* parent, const TextOptions& opts);
  std::shared_ptr<ImageSheet> newImageSheet(const std::string& path, std::vector<SheetFrame> frames,
                                            int sheetContentWidth = 0, int sheetContentHeight = 0);
  std::shared_ptr<Sprite> newSprite(Group* parent, std::shared_ptr<ImageSheet> sheet,
                                    std::vector<SpriteSequence> sequences);
  // A mask from the image file at path (exactly that file); a missing file is logged once and masks
  // everything away.
  std::shared_ptr<const Mask> newMask(const std::string& path) const;

  // The file drawn for a resource path (relative to the resources, or absolute): its "-hd" twin at
  // content scale 1.75 and above when it exists, else the path itself; "" when neither exists (logged
  // once as "missing image: PATH"). The answer is a full file-system path.
  std::string resolve(const std::string& path) const;
  // Pixel size of the base image, read from its PNG header, if it can be read.
  std::optional<std::pair<int, int>> imageSize(const std::string& path) const;

  // Runs for every object the factories make, once it is in its parent (the shell's legacy set-up).
  void setCreationHook(std::function<void(DisplayObject&)> hook) { creation_hook_ = std::move(hook); }

  void setTextMetrics(std::shared_ptr<TextMetrics> metrics) { metrics_ = std::move(metrics); }
  const std::shared_ptr<TextMetrics>& textMetrics() const { return metrics_; }

  // Plays every live sprite forward; called once a frame. An exception from a sprite listener goes to
  // the errors set here (or the log when none is) and the other sprites play on.
  void advanceSprites(double dt_ms, double frame_ms);
  void setErrors(Errors* errors) { errors_ = errors; }

 private:
  void adopt(Group* parent, const ObjectPtr& obj);

  Files& files_;
  Screen& screen_;
  Log& log_;
  std::shared_ptr<Group> root_;
  std::shared_ptr<Group> system_layer_;
  std::shared_ptr<TextMetrics> metrics_;
  std::function<void(DisplayObject&)> creation_hook_;
  Errors* errors_ = nullptr;
  std::vector<std::weak_ptr<Sprite>> sprites_;
  mutable std::unordered_map<std::string, std::optional<std::pair<int, int>>> size_cache_;
  mutable std::unordered_map<std::string, std::string> resolve_cache_;
};

}  // namespace engine
