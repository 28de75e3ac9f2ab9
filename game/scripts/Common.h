// The scene kit every screen of the game builds on: press-animated image buttons that report to their
// scene, the standard button row, the coin counter, bringing the kit's controls to the front, and
// shortcuts to the particle presets.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "engine/Timers.h"
#include "game/scripts/SceneBase.h"
#include "game/shell/lib_ui.h"

namespace game {
class Game;
}

namespace scripts {

class ProgressBar;
namespace effects {
class ParticlePreset;
}

// An image button that acts when a touch begins: it marks itself `clicked`, sets its scene's
// `bubbleSelected`, plays the button sound, shrinks and springs back, and reports its action to the
// scene's buttonListener about 401 ms later. While `clicked` it ignores touches unless made for
// repeated taps. Its image path shows in dumps; its name is its action.
class KitButton : public engine::Image {
 public:
  using engine::Image::Image;
  bool clicked = false;
  std::string action;
  bool multiTaps = false;
};

// The coin counter: a middle bar as wide as the count, a cap each side and the count on top. It shows
// `score` of `global` when built and on update(); the bar keeps its first width.
class CoinUi : public shell::CoinCounter {
 public:
  explicit CoinUi(game::Game& game) : game_(game) {}
  void update() override;
  std::shared_ptr<engine::Text> text;

 private:
  game::Game& game_;
};

// A game scene with the kit's fields: the standard row, the coin counter, the open shell popup and the
// scene's delayed call.
class KitScene : public SceneBase, public shell::PopupScene {
 public:
  explicit KitScene(game::Game& game) : game(game) {}
  // The tag of every tween the scene starts on its own objects: its scene name.
  const std::string& tag() const { return sceneName(); }
  // A delayed call that belongs to `owner`: it never fires once the owner has left the display, and it
  // is recorded (markRes), so it ends when the scene starts to hide.
  engine::Timer timerOn(const engine::WeakObject& owner, double ms, std::function<void()> fn,
                        int iterations = 1);
  // The same for the scene itself (its view).
  engine::Timer timer(double ms, std::function<void()> fn, int iterations = 1);
  const std::string& popup_tag() const override { return tag(); }
  std::shared_ptr<shell::CoinCounter> new_coin_counter() override;
  void hide_coin_counter() override;

  game::Game& game;
  std::shared_ptr<KitButton> homeButton, nextButton, confirmButton, doneButton, exitPopButton;
  std::shared_ptr<CoinUi> coinUi;
  // The progress bars along the bottom edge, where the scene has them.
  std::shared_ptr<ProgressBar> progress, progress2;
  std::shared_ptr<shell::Popup> popup;
  engine::Timer cutSceneTimer;
};

struct ButtonOptions {
  bool multiTaps = false;
};

namespace Common {

std::shared_ptr<KitButton> createButton(KitScene& scene, const std::string& defaultImage,
                                        const std::string& action, double x, double y,
                                        ButtonOptions options = {});
void createButtons(KitScene& scene);
// Unless detached, the counter becomes the scene's coinUi, in its view.
std::shared_ptr<CoinUi> createCoinUi(KitScene& scene, bool detached = false);
// The counter's bar drawn round the placeholder count "100", its middle piece at (x, y), in the scene's
// view; it shows no score and is never updated.
std::shared_ptr<engine::Group> createCoinBar(KitScene& scene, double x, double y);
// The button row, the coin counter and the progress bars to the front, each where the scene has it, and
// an open popup above them all.
void uiToFront(KitScene& scene);
// resumeUi(flag) of the scene under any overlay; nothing without a current scene.
void resumeUi(game::Game& game, bool flag);
// update() of the current scene's counter, if it has one.
void updateCoinUi(game::Game& game);
void updateUi(KitScene& scene);

// The preset of that module path, created (its Group moved into parent when given); null for an
// unknown path.
effects::ParticlePreset* loadEffect(game::Game& game, const std::string& path,
                                    engine::Group* parent = nullptr);
void cleanUpEffect(game::Game& game, const std::string& path);
void loadWaterEffect(game::Game& game, engine::Group* parent = nullptr);
void loadSmokeEffect(game::Game& game, engine::Group* parent = nullptr);
void loadStarEffect(game::Game& game);
void cleanUpWaterEffect(game::Game& game);
void cleanUpStarEffect(game::Game& game);
void cleanUpSmokeEffect(game::Game& game);
// Starts the named emitter at (x, y); unless keep, stops it after time ms by a recorded delayed call.
void createParticleEffects(KitScene& scene, const std::string& emitter, double x, double y, double time = 500,
                           bool keep = false);
void createBigStar(KitScene& scene, double x, double y, double time = 3000);
// 1 or -1, each half the time.
int randomSign(game::Game& game);

}  // namespace Common

}  // namespace scripts
