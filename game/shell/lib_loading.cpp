/*
 * Builds the looping loading animation as a managed object with one sprite, cut from a two-column
 * sheet.
 */
#include "game/shell/lib_loading.h"

#include "engine/Engine.h"

namespace shell {

std::vector<engine::SheetFrame> loading_frames() {
  std::vector<engine::SheetFrame> frames;
  for (int k = 1; k <= 18; ++k) {
    engine::SheetFrame f;
    f.x = k % 2 == 1 ? 2 : 106;
    // Two frames share a row: k = 1 gives (2, 2), k = 2 gives (106, 2), k = 3 gives (2, 106). The
    // last, k = 18, gives (106, 834) and ends exactly at 206 x 934.
    f.y = 2 + 104 * ((k - 1) / 2);
    f.width = f.height = 100;
    frames.push_back(f);
  }
  return frames;
}

std::shared_ptr<ManagedObject> new_loading_dots(LibObject& lib) {
  auto obj = lib.new_object();
  ImageDef def;
  def.image = "cross_v3/loading.png";
  def.sheet = loading_frames();
  def.sheetContentWidth = 206;
  def.sheetContentHeight = 934;
  engine::SpriteSequence loading;
  loading.name = "loading";
  for (int k = 1; k <= 18; ++k) loading.frames.push_back(k);
  loading.time = 720;
  loading.loopCount = 0;
  def.sequenceData = {loading};
  auto [sprite, sheet] = obj->add_image(def, obj->group().get());
  obj->items["sprite"] = sprite;
  obj->sprites["sprite"] = sheet;
  return obj;
}

}  // namespace shell
