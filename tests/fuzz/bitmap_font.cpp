// A bitmap-font descriptor as the font library loads it, then texts laid out with it as the renderer
// and the text metrics do.
#include "FuzzRun.h"
#include "Readers.h"
#include "Targets.h"

int fuzz::bitmap_font(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.write_document("font.fnt", fuzz::input_text(data, size));
  if (const auto font = engine::BitmapFont::load(run.documents() / "font.fnt", run.engine().log()))
    fuzz::lay_out_texts(*font);
  return 0;
}
