/*
 * Parses a line-based atlas text into pages and packed regions, then turns skeleton attachments
 * into sprites cut from those pages. readFile loads the text and hands it to parse, which checks a
 * region once the next name, a blank line or the end of the text closes it. The factory keeps the
 * parsed atlas alive; called with an attachment, it finds the region by path, builds that page's
 * image sheet on first use and places a sprite in a holder group. Stage and Log are held by plain
 * pointer, so both must outlive the factory.
 */
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <map>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Stage.h"

namespace engine {

namespace {

// Bounding each number keeps sums such as x + width far from int overflow: 131072 at most.
constexpr int kMaxSide = 65536;

// The result is a view into the caller's text. Dropping a trailing '\r' makes CRLF files read like
// LF ones, and a line of blanks ends up empty, which parse takes as the end of a page.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "a, b" as two whole numbers within 0..kMaxSide (offsets may be negative down to -kMaxSide).
bool pair_of(std::string_view value, int& a, int& b, bool signedValues = false) {
  const auto comma = value.find(',');
  if (comma == std::string_view::npos) return false;
  auto one = [&](std::string_view text, int& out) {
    text = trim(text);
    // from_chars skips no leading blanks, hence the trim. It must also use up the whole text: "12"
    // passes, "12px" stops early, and an empty part gives an error code.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out <= kMaxSide &&
           out >= (signedValues ? -kMaxSide : 0);
  };
  return one(value.substr(0, comma), a) && one(value.substr(comma + 1), b);
}

}  // namespace

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
  for (const AtlasRegion& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

std::optional<Atlas> Atlas::parse(std::string_view text, std::string& error) {
  Atlas atlas;
  bool inPage = false;
  // Points into atlas.regions, whose elements may move on push_back, so finish() has to clear it
  // before the next region is added.
  AtlasRegion* region = nullptr;
  bool hasXy = false, hasSize = false, hasOrig = false;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  // A region is whole when it has its place and size and lies inside a page of known size.
  auto finish = [&]() -> bool {
    if (!region) return true;
    if (!hasXy || !hasSize) {
      error = "region " + region->name + " lacks xy or size";
      return false;
    }
    if (!hasOrig) region->origWidth = region->width, region->origHeight = region->height;
    const AtlasPage& page = atlas.pages[region->page];
    // A rotated region takes its height across the page and its width down it: 60 by 20 occupies
    // 20 by 60.
    const int w = region->rotated ? region->height : region->width;
    const int h = region->rotated ? region->width : region->height;
    if (page.width > 0 && page.height > 0 && (region->x + w > page.width || region->y + h > page.height)) {
      error = "region " + region->name + " lies outside its page";
      return false;
    }
    region = nullptr;
    return true;
  };
  std::size_t at = 0;
  // The <= admits a last line without a newline; setting at to size + 1 then ends the loop. For
  // "a\nb" at runs 0, 2, 4.
  while (at <= text.size()) {
    const auto newline = text.find('\n', at);
    const std::string_view line =
        trim(text.substr(at, newline == std::string_view::npos ? text.npos : newline - at));
    at = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
    ++lineNo;
    if (line.empty()) {  // a blank line ends the page
      if (!finish()) return std::nullopt;
      inPage = false;
      continue;
    }
    // A line without a colon is a name: outside a page it opens one, inside a page it opens a
    // region.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) {
      if (!finish()) return std::nullopt;
      if (!inPage) {
        if (!Files::isSingleName(line)) return fail("page name is not a plain file name");
        atlas.pages.push_back({std::string(line), 0, 0});
        inPage = true;
      } else {
        atlas.regions.push_back({std::string(line), atlas.pages.size() - 1});
        region = &atlas.regions.back();
        hasXy = hasSize = hasOrig = false;
      }
      continue;
    }
    if (!inPage) return fail("a field outside any page");
    const std::string_view key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
    if (!region) {
      if (key == "size" && !pair_of(value, atlas.pages.back().width, atlas.pages.back().height))
        return fail("bad page size");
      continue;  // format, filter, repeat: the renderer's own choice
    }
    // Keys not listed here are passed over without an error, and a repeated key overwrites the
    // earlier value.
    if (key == "xy") {
      if (!pair_of(value, region->x, region->y)) return fail("bad xy");
      hasXy = true;
    } else if (key == "size") {
      if (!pair_of(value, region->width, region->height)) return fail("bad size");
      hasSize = true;
    } else if (key == "orig") {
      if (!pair_of(value, region->origWidth, region->origHeight)) return fail("bad orig");
      hasOrig = true;
    } else if (key == "offset") {
      if (!pair_of(value, region->offsetX, region->offsetY, true)) return fail("bad offset");
    } else if (key == "rotate") {
      if (value == "true" || value == "90")
        region->rotated = true;
      else if (value == "false" || value == "0")
        region->rotated = false;
      else
        return fail("bad rotate");
    }
  }
  // The last region need not be followed by a blank line, so it is checked here.
  if (!finish()) return std::nullopt;
  if (atlas.pages.empty()) {
    error = "no pages";
    return std::nullopt;
  }
  return atlas;
}

std::shared_ptr<const Atlas> Atlas::readFile(const std::string& path, Log& log) {
  const auto body = Files::read(path);
  if (!body) {
    log.print("atlas: missing file " + path);
    return nullptr;
  }
  std::string error;
  auto atlas = parse(*body, error);
  if (!atlas) {
    log.print("atlas: " + path + ": " + error);
    return nullptr;
  }
  return std::make_shared<const Atlas>(std::move(*atlas));
}

AttachmentFactory atlas_attachment_factory(Stage& stage, std::shared_ptr<const Atlas> atlas,
                                           const std::string& folder, bool yUp, Log& log) {
  // One sheet per page, made when its first region shows; a region is the frame of its index + 1.
  struct Pages {
    std::map<std::size_t, std::shared_ptr<ImageSheet>> sheets;
    std::map<std::string, int> frames;
  };
  // Copies of the returned callable share this state, so they reuse the same sheets.
  auto pages = std::make_shared<Pages>();
  Stage* s = &stage;
  Log* l = &log;
  return [s, l, atlas, folder, yUp, pages](const AttachmentData& a) -> ObjectPtr {
    const AtlasRegion* region = atlas->findRegion(a.path);
    if (!region) {
      l->printOnce("atlas region " + a.path, "atlas: no region " + a.path + " for attachment " + a.name);
      return nullptr;
    }
    auto& sheet = pages->sheets[region->page];
    if (!sheet) {
      // The sheet gets a frame for each region of the page, not just the one asked for, because
      // later attachments draw from it too.
      std::vector<SheetFrame> frames;
      for (const AtlasRegion& r : atlas->regions) {
        if (r.page != region->page) continue;
        pages->frames[r.name] = static_cast<int>(frames.size()) + 1;
        frames.push_back({r.x, r.y, r.rotated ? r.height : r.width, r.rotated ? r.width : r.height});
      }
      const AtlasPage& page = atlas->pages[region->page];
      sheet = s->newImageSheet(folder + page.name, std::move(frames), page.width, page.height);
    }
    // Skeleton::show() writes position and rotation onto the returned object. The holder takes
    // those, so the sprite inside keeps its own trim offset, stretch and turn.
    auto holder = std::make_shared<Group>();
    holder->name = a.name;
    holder->yScale = yUp ? -1 : 1;
    auto sprite = s->newSprite(holder.get(), sheet, {{a.name, {pages->frames[region->name]}}});
    // The original image, centred on the attachment and stretched to its size; the packed pixels sit
    // where the trimming left them.
    const double sx = region->origWidth > 0 ? a.width / region->origWidth : 1;
    const double sy = region->origHeight > 0 ? a.height / region->origHeight : 1;
    // offsetY counts from the bottom edge; this is the distance from the top. With origHeight 50,
    // offsetY 5 and height 30 it is 15.
    const double top = region->origHeight - region->offsetY - region->height;
    // With origWidth 100, width 60 and offsetX 10 the packed centre lies at 10 + 30 - 50 = -10; an
    // attachment 200 wide makes sx 2 and x -20.
    sprite->x = (region->offsetX + region->width / 2.0 - region->origWidth / 2.0) * sx;
    sprite->y = (top + region->height / 2.0 - region->origHeight / 2.0) * sy;
    if (region->rotated) {
      // Stored turned clockwise: turned back, its page x runs down the image.
      sprite->rotation = -90;
      // The scales act along the stored axes, before the turn, so the image's vertical stretch
      // goes on x and its horizontal one on y.
      sprite->xScale = sy;
      sprite->yScale = sx;
    } else {
      sprite->xScale = sx;
      sprite->yScale = sy;
    }
    return holder;
  };
}

}  // namespace engine
