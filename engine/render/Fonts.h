#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Display.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class Files;
class Log;

// A text broken into lines, measured in content units.
struct TextLayout {
  std::vector<std::string> lines;
  double width = 0, height = 0;
};

// The fonts of a run: opens .ttf files of the pack (or the system font) once per pixel size, lays texts out
// in lines and renders them. It is the stage's text metrics, so layout and drawing break lines alike.
class FontLibrary : public TextMetrics {
 public:
  FontLibrary(const Files& files, Log& log);
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  Point measure(const Text& text) const override;

  // Lines of `text` at `size` content units: the paragraphs between "\n", each wrapped at spaces to `wrap`
  // (0: not wrapped); a word wider than the wrap width is broken between characters.
  TextLayout layout(const std::string& text, const std::string& font, double size, double wrap) const;

  // The lines in white at `px` pixels, each aligned in a box `box_w` pixels wide; coverage is in the
  // alpha channel. Null for a text with nothing to draw.
  sdl::Surface render(const TextLayout& layout, const std::string& font, int px, int box_w,
                      TextAlign align) const;

 private:
  TTF_Font* open(const std::string& font, int px) const;
  std::filesystem::path font_file(const std::string& font) const;
  double line_width(TTF_Font* f, const std::string& s) const;

  const Files& files_;
  Log& log_;
  bool ttf_ready_ = false;
  mutable std::map<std::pair<std::string, int>, sdl::Font> fonts_;
};

}  // namespace engine
