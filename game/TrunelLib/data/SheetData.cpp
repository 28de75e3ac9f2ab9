// The sheet-data modules of the game's sprite sheets.
//
// Sheets whose images are packed in one column put the first frame at (2, 2) and stack the others below
// it; the sheet is exactly as large as the packed frames plus that 2 px border at the top and the left.
// The square sheets (valve, pump, spray, farm animations) keep a 2 px gap around every frame.
#include <algorithm>
#include <utility>

#include "game/TrunelLib/data/ArtData.h"

namespace TrunelLib::data {
namespace {

Frame rect(int x, int y, int width, int height) {
  return Frame{
      .x = x, .y = y, .width = width, .height = height, .sourceWidth = width, .sourceHeight = height};
}

// `count` frames of one size in a column at x = 2, the first at y = 2, each `pitch` px below the last.
std::vector<Frame> column(int count, int width, int height, int pitch) {
  std::vector<Frame> frames;
  for (int i = 0; i < count; ++i) frames.push_back(rect(2, 2 + i * pitch, width, height));
  return frames;
}

std::vector<int> frame_range(int first, int last) {
  std::vector<int> frames;
  for (int n = first; n <= last; ++n) frames.push_back(n);
  return frames;
}

using FrameIndex = std::map<std::string, int, std::less<>>;

SheetModule indexed(std::string name, std::string image, Sheet sheet, std::optional<FrameIndex> index) {
  return SheetModule{.name = std::move(name),
                     .form = SheetForm::Indexed,
                     .image = std::move(image),
                     .sheet = std::move(sheet),
                     .frameIndex = std::move(index)};
}

// The "-hd" twin of an indexed module: the same sheet at twice the resolution, beside the "-hd" image.
SheetModule hd_twin(const SheetModule& base) {
  std::string image = base.image;
  image.insert(image.rfind(".png"), "-hd");
  return indexed(base.name + "-hd", std::move(image), scaled_sheet(base.sheet, 2), base.frameIndex);
}

SheetModule sprite_sheet(std::string name, std::string image, Sheet sheet) {
  return SheetModule{.name = std::move(name),
                     .form = SheetForm::SpriteSheet,
                     .image = std::move(image),
                     .sheet = std::move(sheet)};
}

SheetModule sequences(std::string name, std::vector<Sequence> list, bool keyedByName = false) {
  return SheetModule{.name = std::move(name),
                     .form = SheetForm::Sequences,
                     .sequenceData = std::move(list),
                     .sequencesKeyedByName = keyedByName};
}

// The parental gate's 85 frames: 16 rows of 5 on a 49 px pitch, then four more down the first column
// and the last one beside the first of those.
Sheet age_gate_sheet() {
  Sheet sheet{.sheetContentWidth = 243, .sheetContentHeight = 978};
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 5; ++col) sheet.frames.push_back(rect(2 + 49 * col, 2 + 49 * row, 45, 45));
  for (int y : {786, 835, 884, 933}) sheet.frames.push_back(rect(2, y, 45, 45));
  sheet.frames.push_back(rect(51, 786, 45, 45));
  return sheet;
}

// The crow's frames stand in the sheet in play order (4, 6, 1, 2, 3, 5) from the top, 47 px apart.
Sheet crow_sheet() {
  Sheet sheet{.frames = std::vector<Frame>(6), .sheetContentWidth = 51, .sheetContentHeight = 280};
  const int topToBottom[] = {4, 6, 1, 2, 3, 5};
  for (int slot = 0; slot < 6; ++slot) sheet.frames[topToBottom[slot] - 1] = rect(2, 2 + 47 * slot, 49, 43);
  return sheet;
}

// The farm stickers' frames: the ducks (3, 4) and the horse's first frame (5) down the first column, the
// doghouse (1, 2) and the horse's second frame (6) down the second, the rooster (7, 8) in the third. The
// ducks turning their heads (4) are trimmed to 89 x 57 within a full frame the size of frame 3.
Sheet farm_sheet() {
  Sheet sheet{.sheetContentWidth = 256, .sheetContentHeight = 256};
  Frame ducksTurning = rect(2, 63, 89, 57);
  ducksTurning.trimmed = true;
  ducksTurning.sourceX = 0;
  ducksTurning.sourceY = 2;
  ducksTurning.sourceWidth = 97;
  ducksTurning.sourceHeight = 59;
  sheet.frames = {rect(101, 2, 72, 66), rect(101, 70, 72, 66),  rect(2, 2, 97, 59),   ducksTurning,
                  rect(2, 122, 86, 74), rect(101, 138, 86, 74), rect(189, 2, 52, 62), rect(189, 66, 52, 62)};
  return sheet;
}

Sheet jet_sheet() {
  return Sheet{.frames = column(3, 83, 69, 73), .sheetContentWidth = 85, .sheetContentHeight = 217};
}

std::vector<SheetModule> build_modules() {
  std::vector<SheetModule> modules;

  modules.push_back(SheetModule{
      .name = "images.parental_gate.age_gate",
      .form = SheetForm::SheetWithSequences,
      .image = "images/parental_gate/age_gate.png",
      .sheet = age_gate_sheet(),
      .sequenceData = {
          {.name = "age_gate", .frames = frame_range(1, 85), .time = 3119.997803, .loopCount = 0}}});

  const SheetModule valve =
      indexed("images.scene_5_1.valve", "images/scene_5_1/valve.png",
              Sheet{.frames = column(3, 47, 22, 24), .sheetContentWidth = 64, .sheetContentHeight = 128},
              FrameIndex{{"valve_1-hd", 1}, {"valve_2-hd", 2}, {"valve_3-hd", 3}});
  modules.push_back(valve);
  modules.push_back(hd_twin(valve));

  modules.push_back(sprite_sheet(
      "images.sprites_.buterfly_.buterfly__UntitledSheet",
      "images/sprites_/buterfly_/buterfly__UntitledSheet.png",
      Sheet{.frames = column(2, 31, 38, 42), .sheetContentWidth = 33, .sheetContentHeight = 82}));
  modules.push_back(sequences("images.sprites_.buterfly_.buterfly_fly_1",
                              {{.name = "buterfly_fly_1", .frames = {1, 2}, .time = 200, .loopCount = 0}}));

  modules.push_back(sprite_sheet(
      "images.sprites_.coin_.coin_UntitledSheet", "images/sprites_/coin_/coin_UntitledSheet.png",
      Sheet{.frames = column(4, 57, 57, 61), .sheetContentWidth = 59, .sheetContentHeight = 242}));
  modules.push_back(sequences("images.sprites_.coin_.coin_roll",
                              {{.name = "coin_roll", .frames = {1, 2, 3, 4}, .time = 400, .loopCount = 0}}));

  modules.push_back(sprite_sheet("images.sprites_.crow_.crow_UntitledSheet",
                                 "images/sprites_/crow_/crow_UntitledSheet.png", crow_sheet()));
  modules.push_back(
      sequences("images.sprites_.crow_.crow_fly",
                {{.name = "crow_fly", .frames = {4, 6, 1, 2, 3, 5}, .time = 600, .loopCount = 0}}));

  const SheetModule farm =
      indexed("images.sprites_.farm.animations", "images/sprites_/farm/animations.png", farm_sheet(),
              FrameIndex{{"doghouse-hd", 1},
                         {"doghouse_blink-hd", 2},
                         {"ducks-hd", 3},
                         {"ducks_headturn-hd", 4},
                         {"horse_1-hd", 5},
                         {"horse_2-hd", 6},
                         {"rooster-hd", 7},
                         {"rooster_sound-hd", 8}});
  modules.push_back(farm);
  modules.push_back(hd_twin(farm));

  // The jet's sheet is described twice: by the indexed module the greenhouse loads and by a sprite-sheet
  // module with its (keyed) sequence module, which nothing loads.
  modules.push_back(indexed("images.sprites_.jet.jetAnimation", "images/sprites_/jet/jet_jet.png",
                            jet_sheet(), std::nullopt));
  modules.push_back(
      sprite_sheet("images.sprites_.jet.jet_jet", "images/sprites_/jet/jet_jet.png", jet_sheet()));
  modules.push_back(sequences("images.sprites_.jet.jet",
                              {{.name = "jet", .frames = {1, 2, 3, 2}, .time = 240, .loopCount = 0}},
                              /*keyedByName=*/true));

  modules.push_back(sprite_sheet(
      "images.sprites_.mouse_.mouse_1_1", "images/sprites_/mouse_/mouse_1_1.png",
      Sheet{.frames = column(4, 76, 35, 37), .sheetContentWidth = 78, .sheetContentHeight = 148}));
  modules.push_back(sequences("images.sprites_.mouse_.mouse_1",
                              {{.name = "mouse_1", .frames = {2, 1, 2, 3}, .time = 400, .loopCount = 0}}));

  const SheetModule pump =
      indexed("images.sprites_.pump", "images/sprites_/pump.png",
              Sheet{.frames = column(2, 22, 23, 25), .sheetContentWidth = 32, .sheetContentHeight = 64},
              FrameIndex{{"pump_water1", 1}, {"pump_water2", 2}});
  modules.push_back(pump);
  modules.push_back(hd_twin(pump));

  modules.push_back(sprite_sheet(
      "images.sprites_.spider_.spider_UntitledSheet", "images/sprites_/spider_/spider_UntitledSheet.png",
      Sheet{.frames = column(8, 30, 32, 36), .sheetContentWidth = 32, .sheetContentHeight = 286}));
  modules.push_back(
      sequences("images.sprites_.spider_.spider_walk",
                {{.name = "spider_walk", .frames = {4, 8, 4, 3}, .time = 800, .loopCount = 0}}));
  modules.push_back(
      sequences("images.sprites_.spider_.spider_eyeroll",
                {{.name = "spider_eyeroll", .frames = {7, 2, 6, 1, 5}, .time = 1000, .loopCount = 0}}));

  // The spray bottle's two frames stand side by side.
  const SheetModule spray = indexed("images.sprites_.spray", "images/sprites_/spray.png",
                                    Sheet{.frames = {rect(2, 2, 42, 76), rect(46, 2, 42, 76)},
                                          .sheetContentWidth = 128,
                                          .sheetContentHeight = 128},
                                    FrameIndex{{"spray_01-hd", 1}, {"spray_02-hd", 2}});
  modules.push_back(spray);
  modules.push_back(hd_twin(spray));

  return modules;
}

const std::vector<SheetModule>& modules() {
  static const std::vector<SheetModule> all = build_modules();
  return all;
}

}  // namespace

const Frame* Sheet::frame(int number) const {
  if (number < 1 || number > static_cast<int>(frames.size())) return nullptr;
  return &frames[number - 1];
}

std::optional<int> SheetModule::getFrameIndex(std::string_view frameName) const {
  if (!frameIndex) return std::nullopt;
  const auto found = frameIndex->find(frameName);
  if (found == frameIndex->end()) return std::nullopt;
  return found->second;
}

const SheetModule* find_sheet(std::string_view module) {
  const auto& all = modules();
  const auto found =
      std::find_if(all.begin(), all.end(), [&](const SheetModule& m) { return m.name == module; });
  return found == all.end() ? nullptr : &*found;
}

std::span<const SheetModule> all_sheets() { return modules(); }

Sheet scaled_sheet(const Sheet& sheet, int factor) {
  Sheet scaled{.sheetContentWidth = sheet.sheetContentWidth * factor,
               .sheetContentHeight = sheet.sheetContentHeight * factor};
  for (const Frame& f : sheet.frames) {
    scaled.frames.push_back(Frame{.x = f.x * factor,
                                  .y = f.y * factor,
                                  .width = f.width * factor,
                                  .height = f.height * factor,
                                  .trimmed = f.trimmed,
                                  .sourceX = f.sourceX * factor,
                                  .sourceY = f.sourceY * factor,
                                  .sourceWidth = f.sourceWidth * factor,
                                  .sourceHeight = f.sourceHeight * factor});
  }
  return scaled;
}

}  // namespace TrunelLib::data
