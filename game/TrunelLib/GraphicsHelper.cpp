/*
 * Builds display objects for the toolkit, chiefly sprites whose frames and sequences come from
 * data modules looked up by name. The sprite builders all end in newAnimation, which makes the
 * image sheet first and gives up with null if that fails. Dimming, colour conversion and emitters
 * are small independent helpers.
 */
#include "game/TrunelLib/GraphicsHelper.h"

#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/particles/Particles.h"
#include "game/TrunelLib/data/ArtData.h"

namespace TrunelLib {

GraphicsHelper::GraphicsHelper(engine::Stage& stage, engine::Log& log, const ScreenGeometry& geometry)
    : stage_(stage), log_(log), geometry_(geometry) {}

std::shared_ptr<engine::Image> GraphicsHelper::newImage(const std::string& path) const {
  return stage_.newImage(nullptr, path);
}

std::shared_ptr<engine::ImageSheet> GraphicsHelper::newImageSheet(const std::string& sheetModule,
                                                                  const std::string& imagePath) const {
  const data::SheetModule* module = data::find_sheet(sheetModule);
  // A module holding only sequences has no frames to cut the image by, so it is refused just like
  // an unknown name.
  if (module == nullptr || module->form == data::SheetForm::Sequences) {
    log_.print("GraphicsHelper: no sheet data module " + sheetModule + " for " + imagePath);
    return nullptr;
  }
  const data::Sheet& sheet = module->getSheet();
  // Frames are copied in the module's order, because sequences refer to them by number.
  std::vector<engine::SheetFrame> frames;
  frames.reserve(sheet.frames.size());
  for (const data::Frame& f : sheet.frames) {
    frames.push_back(
        {f.x, f.y, f.width, f.height, f.trimmed, f.sourceX, f.sourceY, f.sourceWidth, f.sourceHeight});
  }
  return stage_.newImageSheet(imagePath, std::move(frames), sheet.sheetContentWidth,
                              sheet.sheetContentHeight);
}

std::shared_ptr<engine::Sprite> GraphicsHelper::newAnimation(
    const std::string& sheetModule, const std::string& imagePath,
    std::vector<engine::SpriteSequence> sequences) const {
  auto sheet = newImageSheet(sheetModule, imagePath);
  // newImageSheet has already logged the reason, so null is passed on without a second message.
  if (!sheet) return nullptr;
  return stage_.newSprite(nullptr, std::move(sheet), std::move(sequences));
}

std::shared_ptr<engine::Sprite> GraphicsHelper::newSpriteHelperAnimation(const std::string& sheetModule,
                                                                         const std::string& sequenceModule,
                                                                         const std::string& imagePath) const {
  const data::SheetModule* module = data::find_sheet(sequenceModule);
  // Only the presence of sequences is tested here; the sheet module is checked later, inside
  // newAnimation. Either failure gives null, each with its own log line.
  if (module == nullptr || module->sequenceData.empty()) {
    log_.print("GraphicsHelper: no sequence data module " + sequenceModule + " for " + imagePath);
    return nullptr;
  }
  std::vector<engine::SpriteSequence> sequences;
  for (const data::Sequence& s : module->getAnimationSequences()) {
    sequences.push_back({.name = s.name, .frames = s.frames, .time = s.time, .loopCount = s.loopCount});
  }
  return newAnimation(sheetModule, imagePath, std::move(sequences));
}

std::shared_ptr<engine::Sprite> GraphicsHelper::newSingleAnimation(const std::string& sheetModule,
                                                                   const std::string& imagePath,
                                                                   int frameCount, double time,
                                                                   int loopCount) const {
  // The name is left empty, since the sprite has just this one sequence.
  engine::SpriteSequence sequence{.time = time, .loopCount = loopCount};
  // Frame numbers start at 1: a frameCount of 4 gives 1, 2, 3, 4, while zero or less gives an
  // empty list.
  for (int frame = 1; frame <= frameCount; ++frame) sequence.frames.push_back(frame);
  return newAnimation(sheetModule, imagePath, {sequence});
}

std::shared_ptr<engine::Rect> GraphicsHelper::newDimLayer(double alpha) const {
  // The size and centre are read from the geometry once, at creation.
  auto layer = stage_.newRect(nullptr, geometry_.centerX, geometry_.centerY, geometry_.screenWidth,
                              geometry_.screenHeight);
  layer->setFillColor(0, 0, 0);
  layer->alpha = alpha;
  return layer;
}

std::vector<double>& GraphicsHelper::byte2Float(std::vector<double>& colour) {
  // Entries past the third, such as an alpha, stay untouched: {255, 51, 0, 0.5} becomes {1, 0.2,
  // 0, 0.5}. The list itself changes, so a second call on it would divide again.
  for (std::size_t i = 0; i < colour.size() && i < 3; ++i) colour[i] /= 255;
  return colour;
}

std::array<double, 3> GraphicsHelper::unpackColor(const std::vector<double>& colour) {
  // Zero initialisation supplies the missing entries: {255} gives {1, 0, 0}. Unlike byte2Float,
  // the caller's list is unchanged.
  std::array<double, 3> out{};
  for (std::size_t i = 0; i < colour.size() && i < 3; ++i) out[i] = colour[i] / 255;
  return out;
}

engine::EmitterHandle GraphicsHelper::newEmitter(engine::ParticleLibrary& Particles, const std::string& path,
                                                 double x, double y) {
  return Particles.newEmitter(path, x, y);
}

}  // namespace TrunelLib
