// A downloaded image as the cross-promotion and house ads keep it: checked as a PNG of a size the game
// may decode, and, when kept, decoded and drawn as their buttons show it.
#include "FuzzRun.h"
#include "Targets.h"
#include "engine/render/Renderer.h"
#include "game/shell/image_download.h"

int fuzz::downloaded_png(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  auto& engine = run.engine();
  const auto file = run.documents() / "icon.png";
  run.write_document("icon.png", fuzz::input_text(data, size));
  engine::HttpResponse response;
  response.status = 200;
  response.file = file;
  std::string why;
  if (!shell::kept_image_download(engine.files(), response, file, why)) return 0;
  auto renderer = engine::Renderer::offscreen(engine.screen(), engine.files(), engine.log());
  engine.stage().newImageRect(&engine.stage().root(), file.string(), 60, 60);
  renderer->draw(engine.stage());
  return 0;
}
