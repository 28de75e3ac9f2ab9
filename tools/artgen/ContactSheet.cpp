// contact_sheet PACK_DIR OUT_DIR: every base-size image of the pack (not the "-hd" twins) on labelled pages,
// scaled down to fit its cell, over a checkerboard so transparency shows.
#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A cell is a 150 pixel square with a 26 pixel label strip below it, so a page measures 1200 by
// 1056 and holds 48 images.
constexpr int kCols = 8, kRows = 6, kCell = 150, kLabel = 26;

void checker(cairo_t* cr, double x, double y, double w, double h) {
  for (double yy = y; yy < y + h; yy += 10)
    for (double xx = x; xx < x + w; xx += 10) {
      // Tiles alternate by the parity of column plus row, counted from the rectangle's own corner
      // so that cells look alike. Tiles on the right and bottom edges are cut to fit: a width of
      // 144 ends in a tile 4 wide.
      bool dark = (static_cast<int>((xx - x) / 10) + static_cast<int>((yy - y) / 10)) % 2;
      cairo_set_source_rgb(cr, dark ? 0.82 : 0.92, dark ? 0.82 : 0.92, dark ? 0.82 : 0.92);
      cairo_rectangle(cr, xx, yy, std::min(10.0, x + w - xx), std::min(10.0, y + h - yy));
      cairo_fill(cr);
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: contact_sheet PACK_DIR OUT_DIR\n";
    return 2;
  }
  const fs::path pack = argv[1], out = argv[2];
  std::vector<fs::path> images;
  for (const auto& e : fs::recursive_directory_iterator(pack)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && e.path().extension() == ".png" && name.find("-hd.png") == std::string::npos)
      images.push_back(e.path());
  }
  // Directory iteration has no defined order; sorting keeps related images together and the pages
  // the same from run to run.
  std::sort(images.begin(), images.end());
  fs::create_directories(out);
  const int perPage = kCols * kRows;
  int pages = 0;
  // The last page may be partly filled: 100 images give pages of 48, 48 and 4.
  for (size_t start = 0; start < images.size(); start += perPage, ++pages) {
    cairo_surface_t* page =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCols * kCell, kRows * (kCell + kLabel));
    cairo_t* cr = cairo_create(page);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = start; i < std::min(images.size(), start + perPage); ++i) {
      int slot = static_cast<int>(i - start);
      // Slots fill row by row: slot 11 is column 3 of row 1, at x 450 and y 176.
      double x = (slot % kCols) * kCell, y = (slot / kCols) * (kCell + kLabel);
      checker(cr, x + 3, y + 3, kCell - 6, kCell - 6);
      cairo_surface_t* img = cairo_image_surface_create_from_png(images[i].c_str());
      int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
      // For a PNG it can't read, Cairo returns a surface in an error state, not null. Such a cell
      // keeps its checkerboard and label but gets no picture, and the run goes on.
      if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS && w > 0 && h > 0) {
        // The cap of 1 keeps small images at their real size. A 280 by 140 image is scaled by 0.5
        // to fit the 140 pixels available.
        double s = std::min(1.0, std::min((kCell - 10.0) / w, (kCell - 10.0) / h));
        cairo_save(cr);
        cairo_translate(cr, x + (kCell - w * s) / 2, y + (kCell - h * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
      }
      cairo_surface_destroy(img);
      std::string label = fs::relative(images[i], pack).string();
      std::string size = std::to_string(w) + "x" + std::to_string(h);
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 9);
      // Keeps the end of a long path, where the file name is: three dots and the last 27
      // characters make 30.
      if (label.size() > 30) label = "..." + label.substr(label.size() - 27);
      cairo_move_to(cr, x + 3, y + kCell + 10);
      cairo_show_text(cr, label.c_str());
      cairo_move_to(cr, x + 3, y + kCell + 21);
      cairo_show_text(cr, size.c_str());
    }
    cairo_destroy(cr);
    char name[32];
    // The counter goes up only after the loop body, so the first page is "page-001.png".
    std::snprintf(name, sizeof name, "page-%03d.png", pages + 1);
    cairo_surface_write_to_png(page, (out / name).c_str());
    cairo_surface_destroy(page);
  }
  std::cout << "contact_sheet: " << images.size() << " images on " << pages << " pages in " << out << "\n";
  return 0;
}
