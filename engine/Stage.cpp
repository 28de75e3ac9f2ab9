/*
 * Builds display objects and finds the image files behind them. A factory makes an object, sets it
 * up and passes it to adopt, which inserts it and then runs the creation hook; sheets and masks
 * stay outside the tree. Image paths go through resolve, which picks the "-hd" or the base file,
 * and imageSize, which reads the base file's size; both cache what they find for the pack's files.
 * Sprites are also kept as weak pointers, so that advanceSprites can play them each frame.
 */
#include "engine/Stage.h"

#include <filesystem>

#include "engine/Errors.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/Screen.h"
#include "engine/render/ImageDecode.h"

namespace engine {

namespace {

// "images/a.png" -> "images/a-hd.png"
std::string with_suffix(const std::string& path, const std::string& suffix) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/icon" becomes "v1.2/icon-hd", not
  // "v1-hd.2/icon".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace

Stage::Stage(Files& files, Screen& screen, Log& log)
    : files_(files),
      screen_(screen),
      log_(log),
      root_(std::make_shared<Group>()),
      system_layer_(std::make_shared<Group>()) {
  root_->name = "stage";
  system_layer_->name = "system";
}

void Stage::adopt(Group* parent, const ObjectPtr& obj) {
  (parent ? *parent : *root_).insert(obj);
  // Runs after the insert, so the hook sees the object in its parent; factories therefore set
  // position and text before calling adopt.
  if (creation_hook_) creation_hook_(*obj);
}

std::shared_ptr<Group> Stage::newGroup(Group* parent) {
  auto g = std::make_shared<Group>();
  adopt(parent, g);
  return g;
}

std::shared_ptr<Container> Stage::newContainer(Group* parent, double w, double h) {
  auto c = std::make_shared<Container>(w, h);
  adopt(parent, c);
  return c;
}

std::shared_ptr<Image> Stage::newImage(Group* parent, const std::string& path) {
  const auto size = imageSize(path);
  // The base file's size, even when the "-hd" twin is drawn, so the image takes the same room at
  // either scale.
  const double w = size ? size->first : kMissingSize, h = size ? size->second : kMissingSize;
  return newImageRect(parent, path, w, h);
}

std::shared_ptr<Image> Stage::newImageRect(Group* parent, const std::string& path, double w, double h) {
  auto img = std::make_shared<Image>(path, resolve(path), w, h);
  adopt(parent, img);
  return img;
}

std::shared_ptr<Rect> Stage::newRect(Group* parent, double x, double y, double w, double h) {
  return newRoundedRect(parent, x, y, w, h, 0);
}

std::shared_ptr<Rect> Stage::newRoundedRect(Group* parent, double x, double y, double w, double h,
                                            double radius) {
  auto r = std::make_shared<Rect>(w, h, radius);
  r->x = x;
  r->y = y;
  adopt(parent, r);
  return r;
}

std::shared_ptr<Circle> Stage::newCircle(Group* parent, double x, double y, double radius) {
  auto c = std::make_shared<Circle>(radius);
  c->x = x;
  c->y = y;
  adopt(parent, c);
  return c;
}

std::shared_ptr<Line> Stage::newLine(Group* parent, std::vector<Point> points) {
  // Copied, as the loop turns points[0] into (0, 0). Points (10, 20), (30, 50) give a line at (10,
  // 20) with points (0, 0), (20, 30).
  const Point first = points.empty() ? Point{} : points.front();
  for (Point& p : points) p = {p.x - first.x, p.y - first.y};
  auto line = std::make_shared<Line>(std::move(points));
  line->x = first.x;
  line->y = first.y;
  line->strokeWidth = 1;
  adopt(parent, line);
  return line;
}

std::shared_ptr<Text> Stage::newText(Group* parent, const TextOptions& opts) {
  auto t = std::make_shared<Text>();
  t->metrics_ = metrics_;
  t->text_ = opts.text;
  t->font_ = opts.font;
  t->font_size_ = opts.fontSize;
  t->wrap_width_ = std::max(0.0, opts.width);
  t->align_ = opts.align;
  // Needs metrics, text, font and wrap width in place, so it comes after them.
  t->remeasure();
  t->x = opts.x;
  t->y = opts.y;
  adopt(parent, t);
  return t;
}

std::shared_ptr<ImageSheet> Stage::newImageSheet(const std::string& path, std::vector<SheetFrame> frames,
                                                 int sheetContentWidth, int sheetContentHeight) {
  // One size missing is enough for both to be read from the file; an unreadable file leaves them
  // 0.
  if (sheetContentWidth <= 0 || sheetContentHeight <= 0) {
    const auto size = imageSize(path);
    sheetContentWidth = size ? size->first : 0;
    sheetContentHeight = size ? size->second : 0;
  }
  return std::make_shared<ImageSheet>(path, resolve(path), std::move(frames), sheetContentWidth,
                                      sheetContentHeight);
}

std::shared_ptr<Sprite> Stage::newSprite(Group* parent, std::shared_ptr<ImageSheet> sheet,
                                         std::vector<SpriteSequence> sequences) {
  auto s = std::make_shared<Sprite>(std::move(sheet), std::move(sequences));
  adopt(parent, s);
  // Weak, so a sprite dropped by its owners isn't kept alive here; advanceSprites clears out the
  // expired ones.
  sprites_.push_back(s);
  return s;
}

std::shared_ptr<const Mask> Stage::newMask(const std::string& path) const {
  auto mask = std::make_shared<Mask>();
  mask->path = path;
  const auto file = files_.resourcePath(path);
  // Asks for path itself and doesn't go through resolve, so a mask never uses a "-hd" twin. On
  // failure the caller still gets a Mask, without a resolved file.
  if (const auto size = imageSize(path)) {
    mask->resolved = file.string();
    mask->width = size->first;
    mask->height = size->second;
  } else {
    log_.printOnce("missing mask: " + path, "missing mask: " + path);
  }
  return mask;
}

std::string Stage::resolve(const std::string& path) const {
  const std::string suffix = screen_.imageSuffix();
  // A file outside the pack (an absolute path: a download into the documents) is looked at anew each
  // time, as a download may replace it, and counts only when it decodes, so that an image that can't be
  // shown is missing() for whoever checks; the pack's own are made by the build and trusted.
  const bool outside = std::filesystem::path(path).is_absolute();
  // The suffix is part of the key because the scale can change with the window: "-hd|images/a.png"
  // and "|images/a.png" are kept apart.
  const std::string key = suffix + '|' + path;
  if (!outside)
    if (auto it = resolve_cache_.find(key); it != resolve_cache_.end()) return it->second;
  std::string found;
  if (!suffix.empty() && Files::exists(files_.resourcePath(with_suffix(path, suffix)))) {
    found = files_.resourcePath(with_suffix(path, suffix)).string();
  } else if (Files::exists(files_.resourcePath(path))) {
    found = files_.resourcePath(path).string();
  } else {
    log_.printOnce("missing image: " + path, "missing image: " + path);
  }
  if (outside) {
    std::string why;
    if (!found.empty() && !decode_image_file(found, why)) {
      log_.printOnce("undecodable image: " + found, "image can't be shown: " + found + ": " + why);
      found.clear();
    }
    return found;
  }
  // An empty answer is kept too, so a missing pack file isn't looked for again at this suffix.
  resolve_cache_.emplace(key, found);
  return found;
}

std::optional<std::pair<int, int>> Stage::imageSize(const std::string& path) const {
  if (auto it = size_cache_.find(path); it != size_cache_.end()) return it->second;
  auto size = png_size(files_.resourcePath(path));
  // A failed read is cached as well, as nullopt.
  size_cache_.emplace(path, size);
  return size;
}

void Stage::advanceSprites(double dt_ms, double frame_ms) {
  std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) { return w.expired(); });
  // A listener may make new sprites meanwhile: they start on the next frame.
  const auto live = sprites_;
  // Runs over a copy, since newSprite in a listener could reallocate sprites_. An earlier listener
  // may also have removed or freed a later sprite, hence lock and removed().
  for (const auto& weak : live) {
    auto sprite = weak.lock();
    if (!sprite || sprite->removed()) continue;
    guard_or_log(errors_, log_, "sprite listener", sprite->name, [&] { sprite->advance(dt_ms, frame_ms); });
  }
}

}  // namespace engine
