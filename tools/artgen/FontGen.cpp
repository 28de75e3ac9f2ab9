// fontgen PACK_DIR: installs the game's fonts under the names the game asks for, and renders the bitmap
// font "open_sans_regular_64" (an atlas PNG and a BMFont text descriptor, see assets/fonts/FORMAT.md).
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An absolute source path and the file name it takes inside the pack; the two names may differ.
struct FontCopy {
  const char* from;
  const char* to;
};

// Debian's rounded face stands in for the game's rounded display font.
constexpr FontCopy kFonts[] = {
    {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "FredokaOne-Regular.ttf"},
    {"/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf", "OpenSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", "OpenSans-Regular.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
};

// The cell (x, y, w, h) lies in atlas pixels; the offsets run from the pen position and the line's
// top to the cell's top left corner.
struct Glyph {
  unsigned code;
  int x, y, w, h, xoffset, yoffset, xadvance;
};

// Encodes one code point as UTF-8 for cairo's text calls.
std::string utf8(unsigned c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else {
    // Two bytes are enough for code points up to 0x7FF. For 0xE9 they are 0xC3 and 0xA9.
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Measures each glyph and gives it a cell in rows from left to right, then draws the glyphs into
// those cells and writes the same numbers to the descriptor. Any change to a cell or offset
// therefore has to keep both passes in agreement.
bool bitmapFont(const fs::path& ttf, const fs::path& pack, const std::string& name, double size) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, ttf.c_str(), 0, &face) != 0) {
    std::cerr << "fontgen: cannot open " << ttf << "\n";
    return false;
  }
  cairo_font_face_t* ff = cairo_ft_font_face_create_for_ft_face(face, 0);
  const int atlasW = 1024, pad = 2;
  // First pass measures, second draws.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  // Measuring leaves no pixels behind, so a 1x1 surface will do; font face and size must match
  // those set on the atlas context below.
  cairo_t* pc = cairo_create(probe);
  cairo_set_font_face(pc, ff);
  cairo_set_font_size(pc, size);
  cairo_font_extents_t fe;
  cairo_font_extents(pc, &fe);
  std::vector<Glyph> glyphs;
  int x = pad, y = pad, rowH = 0;
  std::vector<unsigned> codes;
  // Printable ASCII and the upper half of Latin-1, without the control codes: 95 + 96 = 191
  // glyphs.
  for (unsigned c = 32; c < 127; ++c) codes.push_back(c);
  for (unsigned c = 160; c < 256; ++c) codes.push_back(c);
  for (unsigned c : codes) {
    cairo_text_extents_t te;
    cairo_text_extents(pc, utf8(c).c_str(), &te);
    // The extra two pixels leave a margin on both sides of the ink, and the -1 in the offsets
    // below moves the cell to match. A width of 30.4 gives a cell of 33.
    int w = static_cast<int>(std::ceil(te.width)) + 2, h = static_cast<int>(std::ceil(te.height)) + 2;
    // A glyph without ink, such as the space, takes an empty cell but stays in the list because
    // its xadvance is still needed.
    if (te.width == 0) w = h = 0;
    // Starts a new row when the cell would cross the right edge: at x = 1000 a width of 33 needs
    // 1035 > 1024. The row's tallest cell sets the step down.
    if (x + w + pad > atlasW) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    glyphs.push_back({c, x, y, w, h, static_cast<int>(std::floor(te.x_bearing)) - 1,
                      static_cast<int>(std::floor(fe.ascent + te.y_bearing)) - 1,
                      static_cast<int>(std::lround(te.x_advance))});
    x += w + pad;
    rowH = std::max(rowH, h);
  }
  cairo_destroy(pc);
  cairo_surface_destroy(probe);
  // Doubles up to the next power of two, so 300 needed rows give a height of 512.
  int atlasH = 1;
  while (atlasH < y + rowH + pad) atlasH *= 2;

  cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, atlasW, atlasH);
  cairo_t* cr = cairo_create(atlas);
  cairo_set_font_face(cr, ff);
  cairo_set_font_size(cr, size);
  cairo_set_source_rgb(cr, 1, 1, 1);
  for (const auto& g : glyphs) {
    if (g.w == 0) continue;
    // Undoes the offsets to find the baseline origin. With ascent 68.4 and y_bearing -46.2,
    // yoffset is 21, the baseline is g.y + 47.4 and the ink starts at g.y + 1.2, inside the cell.
    cairo_move_to(cr, g.x - g.xoffset, g.y - g.yoffset + fe.ascent);
    cairo_show_text(cr, utf8(g.code).c_str());
  }
  cairo_destroy(cr);
  const std::string png = name + ".png";
  bool ok = cairo_surface_write_to_png(atlas, (pack / png).c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(atlas);

  std::ofstream out(pack / (name + ".fnt"));
  out << "info face=\"Open Sans\" size=" << static_cast<int>(size)
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
      << "smooth=1 aa=1 padding=0,0,0,0 spacing=" << pad << "," << pad << "\n";
  out << "common lineHeight=" << std::lround(fe.height) << " base=" << std::lround(fe.ascent)
      << " scaleW=" << atlasW << " scaleH=" << atlasH << " pages=1 packed=0\n";
  out << "page id=0 file=\"" << png << "\"\n";
  out << "chars count=" << glyphs.size() << "\n";
  for (const auto& g : glyphs)
    out << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.w << " height=" << g.h
        << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
        << " page=0 chnl=15\n";
  cairo_font_face_destroy(ff);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return ok && out.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fontgen PACK_DIR\n";
    return 2;
  }
  const fs::path pack = argv[1];
  fs::create_directories(pack);
  bool ok = true;
  for (const auto& f : kFonts) {
    std::error_code ec;
    // The error_code overload does not throw on a failed copy, so the remaining fonts are still
    // installed and the exit code reports the failure.
    fs::copy_file(f.from, pack / f.to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::cerr << "fontgen: cannot install " << f.to << " from " << f.from << ": " << ec.message() << "\n";
      ok = false;
    }
  }
  // The call stands before "&& ok" so that it runs even when a copy has failed.
  ok = bitmapFont("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", pack, "open_sans_regular_64",
                  64) &&
       ok;
  return ok ? 0 : 1;
}
