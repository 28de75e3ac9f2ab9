// The bitmap-font descriptor reader alone, and texts laid out with the font it gives.
#include <string>

#include "FuzzRun.h"
#include "Readers.h"
#include "Targets.h"

int fuzz::bitmap_font_reader(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (const auto font = engine::BitmapFont::parse(fuzz::input_text(data, size), "fonts", error))
    fuzz::lay_out_texts(*font);
  return 0;
}
