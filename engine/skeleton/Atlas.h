#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Skeleton.h"

namespace engine {

class Log;
class Stage;

// A texture atlas in the text format of FORMAT.md: pages (one image each) holding packed regions.
struct AtlasPage {
  std::string name;  // the page's image file, a single name
  int width = 0, height = 0;
};

struct AtlasRegion {
  std::string name;
  std::size_t page = 0;
  int x = 0, y = 0;                   // top-left corner in the page
  int width = 0, height = 0;          // the packed pixels, unrotated
  int origWidth = 0, origHeight = 0;  // the image before its blank edges were trimmed
  int offsetX = 0, offsetY = 0;       // the packed pixels in it, from its left and its bottom edge
  bool rotated = false;               // stored turned 90 degrees clockwise
};

class Atlas {
 public:
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;

  const AtlasRegion* findRegion(std::string_view name) const;

  // The atlas of a text; an error text (with its line) when it is not one.
  static std::optional<Atlas> parse(std::string_view text, std::string& error);
  // Reads and parses a file; logs and answers nothing when it is missing or malformed.
  static std::shared_ptr<const Atlas> readFile(const std::string& path, Log& log);
};

// An attachment loader over an atlas: each attachment shows the region named by its path, from the page
// image folder + the page's name, stretched to the attachment's size. A skeleton authored y up (drawn
// flipped on the y axis) gets its images mirrored, so that they show upright. A region the atlas lacks
// is logged once and leaves the slot empty.
AttachmentFactory atlas_attachment_factory(Stage& stage, std::shared_ptr<const Atlas> atlas,
                                           const std::string& folder, bool yUp, Log& log);

}  // namespace engine
