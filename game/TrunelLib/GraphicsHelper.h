// Images at their design size and animated sprites built from the sprite-sheet data modules.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/particles/Particles.h"
#include "game/TrunelLib/ScreenGeometry.h"

namespace engine {
class Log;
class Stage;
}  // namespace engine

namespace TrunelLib::data {
struct Sheet;
}

namespace TrunelLib {

class GraphicsHelper {
 public:
  GraphicsHelper(engine::Stage& stage, engine::Log& log, const ScreenGeometry& geometry);

  // The image at the base file's pixel size in content units, so that a dense screen draws the sharper
  // "-hd" twin at the same design size. Placed on the stage; the caller moves it into its group.
  std::shared_ptr<engine::Image> newImage(const std::string& path) const;
  // A sprite over the sheet a data module describes, with the caller's sequences; not playing. Null,
  // with a log line, when there is no such module or it describes no sheet.
  std::shared_ptr<engine::Sprite> newAnimation(const std::string& sheetModule, const std::string& imagePath,
                                               std::vector<engine::SpriteSequence> sequences) const;
  // A sprite over one module's sheet with another module's sequences; not playing.
  std::shared_ptr<engine::Sprite> newSpriteHelperAnimation(const std::string& sheetModule,
                                                           const std::string& sequenceModule,
                                                           const std::string& imagePath) const;
  // A sprite with one unnamed sequence of frames 1 to frameCount over time ms, loopCount passes (0: for
  // ever).
  std::shared_ptr<engine::Sprite> newSingleAnimation(const std::string& sheetModule,
                                                     const std::string& imagePath, int frameCount,
                                                     double time, int loopCount) const;
  // A black rectangle of the visible screen's size over the content centre, at the given alpha.
  std::shared_ptr<engine::Rect> newDimLayer(double alpha) const;

  // Colours given in bytes: the first three entries divided by 255, in place (the list is returned), or
  // as three values (a missing entry counts 0).
  static std::vector<double>& byte2Float(std::vector<double>& colour);
  static std::array<double, 3> unpackColor(const std::vector<double>& colour);
  // An emitter of the particle library from the description file at path (engine::ParticleLibrary),
  // placed at (x, y); an empty handle when the file describes none.
  static engine::EmitterHandle newEmitter(engine::ParticleLibrary& Particles, const std::string& path,
                                          double x = 0, double y = 0);

 private:
  std::shared_ptr<engine::ImageSheet> newImageSheet(const std::string& sheetModule,
                                                    const std::string& imagePath) const;

  engine::Stage& stage_;
  engine::Log& log_;
  const ScreenGeometry& geometry_;
};

}  // namespace TrunelLib
