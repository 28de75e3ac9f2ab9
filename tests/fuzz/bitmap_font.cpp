// A bitmap-font descriptor as the font library loads it, then texts laid out with it as the renderer
// and the text metrics do: plain, wrapped, centred and across line breaks.
#include "FuzzRun.h"
#include "Targets.h"
#include "engine/text/BitmapFont.h"

int fuzz::bitmap_font(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run;
  run.write_document("font.fnt", fuzz::input_text(data, size));
  const auto font = engine::BitmapFont::load(run.documents() / "font.fnt", run.engine().log());
  if (!font) return 0;
  for (const char* text : {"12 345", "Coins: 99\nNext \xC3\xA9t\xC3\xA9", ""}) {
    engine::layout_bitmap_text(*font, text, 32);
    engine::layout_bitmap_text(*font, text, 18, 40, engine::TextAlign::Center);
    engine::layout_bitmap_text(*font, text, 0.5, 1, engine::TextAlign::Right);
  }
  return 0;
}
