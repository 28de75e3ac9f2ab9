/*
 * Turns a BMFont text descriptor into glyph metrics, keeps loaded fonts by name, and places or
 * measures text with them. A request by name goes through the cache to the loader, which reads the
 * file and hands its text to the parser. A font comes out of the parser only with a positive line
 * height and size, an atlas path and at least one glyph, and the layout's division by the size
 * relies on that. Measuring runs the same layout as placing glyphs, so both agree on line breaks
 * and box size.
 */
#include "engine/text/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// The key=value pairs of one descriptor line after its keyword; quoted values lose their quotes.
std::map<std::string, std::string, std::less<>> pairs(std::string_view line) {
  // For " id=65 x=2" this gives id to "65" and x to "2". Reading stops at the first stretch with
  // no '=' left, and a key that occurs twice keeps its last value.
  std::map<std::string, std::string, std::less<>> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t eq = line.find('=', i);
    if (eq == std::string_view::npos) break;
    const std::string key(line.substr(i, eq - i));
    std::size_t v = eq + 1, end;
    std::string value;
    if (v < line.size() && line[v] == '"') {
      end = line.find('"', v + 1);
      if (end == std::string_view::npos) end = line.size();
      value = line.substr(v + 1, end - v - 1);
      // Steps over the closing quote. With no closing quote the value runs to the end of the line
      // and this lands one past it, which the loop condition still treats as finished.
      ++end;
    } else {
      end = line.find(' ', v);
      if (end == std::string_view::npos) end = line.size();
      value = line.substr(v, end - v);
    }
    out[key] = value;
    i = end;
  }
  return out;
}

// Absent keys, text that does not start with a number and values too large for an int all give 0,
// because from_chars leaves v untouched on failure. Digits followed by other text count up to that
// text, so "12px" reads as 12.
int integer(const std::map<std::string, std::string, std::less<>>& p, std::string_view key) {
  const auto it = p.find(key);
  if (it == p.end()) return 0;
  int v = 0;
  std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
  return v;
}

}  // namespace

// The pointer refers into the font's own map, so it is valid only as long as the font is.
const BitmapFont::Glyph* BitmapFont::glyph(char32_t code) const {
  const auto it = glyphs.find(code);
  return it == glyphs.end() ? nullptr : &it->second;
}

std::optional<BitmapFont> BitmapFont::parse(std::string_view descriptor, const std::filesystem::path& dir,
                                            std::string& error) {
  BitmapFont f;
  bool common = false;
  std::istringstream in{std::string(descriptor)};
  std::string line;
  while (std::getline(in, line)) {
    // getline splits at "\n" only, so a file with CRLF endings would otherwise leave "\r" on the
    // last value of each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t space = line.find(' ');
    const std::string keyword = line.substr(0, space);
    const auto p =
        pairs(space == std::string::npos ? std::string_view() : std::string_view(line).substr(space));
    if (keyword == "info") {
      f.face = p.contains("face") ? p.at("face") : "";
      // A negative size names the same pixel size; the lowest int has no positive twin and counts as
      // none (the line height is used).
      const int size = integer(p, "size");
      f.size = size == std::numeric_limits<int>::min() ? 0 : std::abs(size);
    } else if (keyword == "common") {
      common = true;
      f.lineHeight = integer(p, "lineHeight");
      f.base = integer(p, "base");
      f.scaleW = integer(p, "scaleW");
      f.scaleH = integer(p, "scaleH");
    } else if (keyword == "page" && integer(p, "id") == 0 && p.contains("file")) {
      const std::string& file = p.at("file");
      // Joining dir with an absolute path would drop dir altogether, so a name with more than one
      // part ends the parse.
      if (!Files::isSingleName(file)) {
        error = "page file \"" + file + "\" is not a single file name";
        return std::nullopt;
      }
      f.atlas = dir / file;
    } else if (keyword == "char") {
      const int id = integer(p, "id");
      // The cast below would turn an id of -1 into the code 0xFFFFFFFF, so negative ids are left
      // out.
      if (id < 0) continue;
      f.glyphs[static_cast<char32_t>(id)] = {
          integer(p, "x"),       integer(p, "y"),       integer(p, "width"),   integer(p, "height"),
          integer(p, "xoffset"), integer(p, "yoffset"), integer(p, "xadvance")};
    }
  }
  // These checks run after the whole descriptor is read, so the order of its lines does not
  // matter. When several things are absent, the first failed check names the error.
  if (!common || f.lineHeight <= 0)
    error = "no common line with a line height";
  else if (f.atlas.empty())
    error = "no page";
  else if (f.glyphs.empty())
    error = "no glyphs";
  else {
    // lineHeight is known to be positive here, so the size that layouts divide by ends up positive
    // as well.
    if (f.size <= 0) f.size = f.lineHeight;
    return f;
  }
  return std::nullopt;
}

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::filesystem::path& descriptor, Log& log) {
  const auto body = Files::read(descriptor);
  if (!body) {
    log.print("bitmap font: missing " + descriptor.string());
    return nullptr;
  }
  std::string error;
  // The descriptor's own folder is passed on, which makes the atlas path point beside the
  // descriptor. The atlas itself is not opened here.
  auto font = parse(*body, descriptor.parent_path(), error);
  if (!font) {
    log.print("bitmap font: " + descriptor.string() + ": " + error);
    return nullptr;
  }
  return std::make_shared<const BitmapFont>(std::move(*font));
}

BitmapTextLayout layout_bitmap_text(const BitmapFont& font, std::string_view text, double fontSize,
                                    double wrapWidth, TextAlign align) {
  // A font rendered at 64 and asked for at 32 gives 0.5, and every metric below is multiplied by
  // it.
  const double scale = fontSize / font.size;
  const std::u32string codes = decode_utf8(text);
  auto advance = [&](char32_t c) {
    const auto* g = font.glyph(c);
    return g ? g->xadvance * scale : 0.0;
  };
  // Split into lines: hard breaks, then wrapping at blanks.
  std::vector<std::u32string> lines;
  std::u32string current;
  double width = 0;
  std::size_t lastBlank = std::u32string::npos;
  for (char32_t c : codes) {
    if (c == U'\n') {
      lines.push_back(current);
      current.clear();
      width = 0;
      lastBlank = std::u32string::npos;
      continue;
    }
    // Blanks never trigger a wrap, so they may hang past the width. With a width of 50 and 10 per
    // character, "aaa bbb" reaches 50 at the first b and would pass it at the second: "aaa"
    // becomes a line, the blank is dropped, and "b" carries over with its width summed again.
    // Without a blank to break at, the line simply grows.
    if (wrapWidth > 0 && c != U' ' && width + advance(c) > wrapWidth && lastBlank != std::u32string::npos) {
      lines.push_back(current.substr(0, lastBlank));
      current = current.substr(lastBlank + 1);
      width = 0;
      for (char32_t k : current) width += advance(k);
      lastBlank = std::u32string::npos;
    }
    if (c == U' ') lastBlank = current.size();
    current.push_back(c);
    width += advance(c);
  }
  // The last line is added even when empty, so empty text still has one line and its height, and a
  // final "\n" adds an empty line.
  lines.push_back(current);

  BitmapTextLayout out;
  out.lines = static_cast<int>(lines.size());
  std::vector<double> widths;
  for (const auto& l : lines) {
    double w = 0;
    for (char32_t c : l) w += advance(c);
    widths.push_back(w);
    out.width = std::max(out.width, w);
  }
  const double box = wrapWidth > 0 ? wrapWidth : out.width;
  if (wrapWidth > 0) out.width = wrapWidth;
  out.height = lines.size() * font.lineHeight * scale;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // A line wider than the box gets a negative start when centred or right-aligned, so it sticks
    // out on both sides or on the left.
    double pen = align == TextAlign::Left     ? 0
                 : align == TextAlign::Center ? (box - widths[n]) / 2
                                              : box - widths[n];
    const double top = n * font.lineHeight * scale;
    for (char32_t c : lines[n]) {
      const auto* g = font.glyph(c);
      if (!g) continue;
      // Glyphs without an area, such as a typical blank, place nothing but still move the pen. The
      // placed entries point into the font, which must outlive the layout.
      if (g->width > 0 && g->height > 0)
        out.glyphs.push_back(
            {g, pen + g->xoffset * scale, top + g->yoffset * scale, g->width * scale, g->height * scale});
      pen += g->xadvance * scale;
    }
  }
  return out;
}

std::shared_ptr<const BitmapFont> BitmapFonts::font(const std::string& name) {
  // A remembered failure is found here as well and returned as nullptr without reading the file
  // again.
  if (const auto it = fonts_.find(name); it != fonts_.end()) return it->second;
  std::shared_ptr<const BitmapFont> f;
  if (!Files::isSingleName(name + ".fnt"))
    log_.print("bitmap font: \"" + name + "\" is not a single file name");
  else
    f = BitmapFont::load(resources_ / (name + ".fnt"), log_);
  fonts_[name] = f;  // a failure is remembered too, so it is logged once
  return f;
}

// The first measurement with a given font may read its file, as the lookup loads on demand. A font
// that cannot be loaded is measured by the fallback, and without a fallback the result is a
// default Point.
Point BitmapAwareMetrics::measure(const Text& text) const {
  if (text.bitmapFont.empty()) return fallback_ ? fallback_->measure(text) : Point{};
  const auto font = fonts_.font(text.bitmapFont);
  if (!font) return fallback_ ? fallback_->measure(text) : Point{};
  const auto layout = layout_bitmap_text(*font, text.text(), text.fontSize(), text.wrapWidth(), text.align());
  return {layout.width, layout.height};
}

}  // namespace engine
