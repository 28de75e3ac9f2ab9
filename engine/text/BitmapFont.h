#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Display.h"

namespace engine {

class Log;

// A bitmap font in the BMFont text format (assets/fonts/FORMAT.md): glyph rectangles in one atlas.
struct BitmapFont {
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas
    int xoffset = 0, yoffset = 0, xadvance = 0;
  };
  std::string face;
  int size = 0;        // pixel size the glyphs were rendered at
  int lineHeight = 0;  // baseline to baseline
  int base = 0;        // top of the line to the baseline
  int scaleW = 0, scaleH = 0;
  std::filesystem::path atlas;  // the page file, next to the descriptor
  std::unordered_map<char32_t, Glyph> glyphs;

  const Glyph* glyph(char32_t code) const;

  // An error text when the descriptor has no common line, no page or no glyph.
  static std::optional<BitmapFont> parse(std::string_view descriptor, const std::filesystem::path& dir,
                                         std::string& error);
  static std::shared_ptr<const BitmapFont> load(const std::filesystem::path& descriptor, Log& log);
};

// One glyph of a laid-out text: its atlas rectangle drawn at (x, y) - (x + width, y + height) in the
// text's own box (top-left origin), already scaled to the font size asked for.
struct PlacedGlyph {
  const BitmapFont::Glyph* glyph = nullptr;
  double x = 0, y = 0, width = 0, height = 0;
};

struct BitmapTextLayout {
  std::vector<PlacedGlyph> glyphs;
  double width = 0, height = 0;
  int lines = 0;
};

// Lays out UTF-8 text at fontSize: glyphs advance by xadvance, lines are lineHeight apart, "\n" breaks
// a line and, with a wrapWidth, a line breaks at the last blank that keeps it within the width (a word
// longer than the width keeps a line to itself). Characters without a glyph are skipped.
BitmapTextLayout layout_bitmap_text(const BitmapFont& font, std::string_view text, double fontSize,
                                    double wrapWidth = 0, TextAlign align = TextAlign::Left);

// Fonts by name ("open_sans_regular_64" is "open_sans_regular_64.fnt" in the resources), loaded once.
class BitmapFonts {
 public:
  BitmapFonts(std::filesystem::path resources, Log& log) : resources_(std::move(resources)), log_(log) {}
  // nullptr (logged once) when the font is missing or malformed; a name that is no plain file name is
  // refused.
  std::shared_ptr<const BitmapFont> font(const std::string& name);

 private:
  std::filesystem::path resources_;
  Log& log_;
  std::map<std::string, std::shared_ptr<const BitmapFont>> fonts_;
};

// Measures texts: a Text with bitmapFont set by its bitmap font's layout, others by the fallback (the
// renderer's fonts).
class BitmapAwareMetrics : public TextMetrics {
 public:
  BitmapAwareMetrics(BitmapFonts& fonts, std::shared_ptr<TextMetrics> fallback)
      : fonts_(fonts), fallback_(std::move(fallback)) {}
  Point measure(const Text& text) const override;

 private:
  BitmapFonts& fonts_;
  std::shared_ptr<TextMetrics> fallback_;
};

}  // namespace engine
