/*
 * Opens fonts, breaks text into lines, measures it and draws it as white surfaces to be tinted
 * later. layout() works at a whole pixel size and scales the result back to the exact one;
 * render() takes the lines it found and draws them without breaking them again. Both get their
 * fonts through open(), which keeps one handle per font name and pixel size.
 */
#include "engine/render/Fonts.h"

#include <algorithm>
#include <cmath>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {
constexpr const char* kSystemFont = "DejaVuSans.ttf";
constexpr const char* kSystemFontFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// At least one pixel, since a size such as 0.3 would round to 0.
int pixel_size(double size) { return std::max(1, static_cast<int>(std::lround(size))); }

// Empty parts are kept: "a\n\nb" gives three, and an empty string gives one.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}
}  // namespace

FontLibrary::FontLibrary(const Files& files, Log& log) : files_(files), log_(log) {
  ttf_ready_ = TTF_Init() == 0;
  if (!ttf_ready_) log_.print(std::string("RENDER: fonts unavailable: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed while SDL_ttf is still running; left to the member's own destructor, they
  // would close after TTF_Quit.
  fonts_.clear();
  if (ttf_ready_) TTF_Quit();
}

// Tries the named font, then the packed system font, then a fixed path. That last path isn't
// checked here, so a missing file only shows when open() fails.
std::filesystem::path FontLibrary::font_file(const std::string& font) const {
  if (!font.empty()) {
    auto p = files_.resourcePath(font);
    if (Files::exists(p)) return p;
    log_.printOnce("font:" + font, "RENDER: font \"" + font + "\" not found, using the system font");
  }
  auto packed = files_.resourcePath(kSystemFont);
  if (Files::exists(packed)) return packed;
  return kSystemFontFallback;
}

// The library keeps ownership of the font it returns, so callers must not close it. Null means
// that SDL_ttf or the font could not be loaded.
TTF_Font* FontLibrary::open(const std::string& font, int px) const {
  if (!ttf_ready_) return nullptr;
  auto key = std::make_pair(font, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  sdl::Font f(TTF_OpenFont(font_file(font).c_str(), px));
  if (!f)
    log_.printOnce("fontopen:" + font, "RENDER: can't open font \"" + font + "\": " + TTF_GetError());
  else
    TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
  // A failed open is stored too, as a null handle, so later calls don't try the file again.
  return fonts_.emplace(key, std::move(f)).first->second.get();
}

double FontLibrary::line_width(TTF_Font* f, const std::string& s) const {
  int w = 0, h = 0;
  // A failed measurement counts as width 0, so the text is taken to fit and the breaking loop in
  // layout() ends.
  if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

TextLayout FontLibrary::layout(const std::string& text, const std::string& font, double size,
                               double wrap) const {
  TextLayout out;
  const int px = pixel_size(size);
  TTF_Font* f = open(font, px);
  if (!f) return out;
  // Measured at whole pixels, then scaled to the exact size.
  const double k = size / px;
  // The limit is converted to the measured size: size 12.5 is measured at 13, k is about 0.96, and
  // a wrap of 100 becomes 104.
  const double limit = wrap > 0 ? wrap / k : 0;

  for (const auto& paragraph : split(text, '\n')) {
    if (limit <= 0) {
      out.lines.push_back(paragraph);
      continue;
    }
    std::string current;
    for (auto word : split(paragraph, ' ')) {
      // Runs of spaces shrink to one, but only in wrapped text; unwrapped paragraphs are kept as
      // they are.
      if (word.empty()) continue;
      const std::string candidate = current.empty() ? word : current + " " + word;
      if (line_width(f, candidate) <= limit) {
        current = candidate;
        continue;
      }
      if (!current.empty()) out.lines.push_back(current);
      // A word that fits no line is broken before the first character that does not fit (one
      // character at least), as far as SDL_ttf measures in one go.
      while (line_width(f, word) > limit) {
        int extent = 0, fitting = 0;
        if (TTF_MeasureUTF8(f, word.c_str(), static_cast<int>(limit), &extent, &fitting) != 0) fitting = 0;
        // fitting counts characters while substr takes bytes, hence the conversion. Taking at
        // least one character makes the loop advance even where nothing fits.
        const std::size_t cut = utf8_offset(word, static_cast<std::size_t>(std::max(fitting, 1)));
        out.lines.push_back(word.substr(0, cut));
        word.erase(0, cut);
      }
      // The rest of a broken word starts a line that the following words may still join.
      current = word;
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    out.lines.push_back(current);
  }

  double widest = 0;
  for (const auto& line : out.lines) widest = std::max(widest, line_width(f, line));
  out.width = wrap > 0 ? wrap : widest * k;
  const auto n = static_cast<double>(out.lines.size());
  // The last line counts with its full height, the others with the line skip: three lines with
  // skip 20 and height 18 give 58, times k.
  out.height = ((n - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f)) * k;
  return out;
}

Point FontLibrary::measure(const Text& text) const {
  const auto l = layout(text.text(), text.font(), text.fontSize(), text.wrapWidth());
  return {l.width, l.height};
}

sdl::Surface FontLibrary::render(const TextLayout& layout, const std::string& font, int px, int box_w,
                                 TextAlign align) const {
  TTF_Font* f = open(font, std::max(1, px));
  if (!f) return nullptr;
  std::vector<sdl::Surface> lines;
  int widest = 0;
  bool any = false;
  for (const auto& line : layout.lines) {
    sdl::Surface s;
    // An empty line stays a null surface in the list, so the lines after it keep their rows.
    if (!line.empty()) s.reset(TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255}));
    if (s) {
      widest = std::max(widest, s->w);
      any = true;
    }
    lines.push_back(std::move(s));
  }
  // This also covers a layout without lines, for which lines.size() - 1 below would wrap around.
  if (!any) return nullptr;

  const int skip = TTF_FontLineSkip(f);
  // The box is widened to the longest line rather than cutting it.
  const int width = std::max(box_w, widest);
  const int height = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(f);
  sdl::Surface out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  // White with no coverage: blending white lines onto it keeps the colour white, so tinting stays exact.
  SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i]) continue;
    int x = 0;
    if (align == TextAlign::Center)
      x = (width - lines[i]->w) / 2;
    else if (align == TextAlign::Right)
      x = width - lines[i]->w;
    SDL_Rect dst{x, static_cast<int>(i) * skip, lines[i]->w, lines[i]->h};
    // Blending matters where rows overlap: a plain copy would let the clear top of one line erase
    // the descenders of the line above.
    SDL_SetSurfaceBlendMode(lines[i].get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(lines[i].get(), nullptr, out.get(), &dst);
  }
  return out;
}

}  // namespace engine
