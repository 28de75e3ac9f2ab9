// The two popups every mini-game and the garden shed show over their scene: "exit" asks whether to
// leave early; "finished" waits for an interstitial, pays the mini-game's one coin and offers Done.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "game/shell/lib_object.h"

namespace game {
class Game;
}

namespace shell {

// A coin counter as a finished popup shows it: the coin where the flying coin lands, and the count.
class CoinCounter : public engine::Group {
 public:
  // Shows the score again.
  virtual void update() = 0;
  std::shared_ptr<engine::Image> coin;  // the left cap, where flying coins land
};

// The scene that opens a finished popup, as the popup sees it (the scenes' kit implements it).
class PopupScene {
 public:
  // The tag of the scene's own tweens, which the coin's flight shares.
  virtual const std::string& popup_tag() const = 0;
  // A coin counter of the scene's kind for the popup, outside the scene's view.
  virtual std::shared_ptr<CoinCounter> new_coin_counter() = 0;
  // Hides the scene's own coin counter while the popup shows its own.
  virtual void hide_coin_counter() = 0;

 protected:
  ~PopupScene() = default;
};

struct PopupRequest {
  std::string type;  // "exit" or "finished"
  // exit: true when confirmed, false when cancelled; finished: after Done (the argument is unused).
  std::function<void(bool)> callback;
  std::optional<std::string> item_name;  // exit: the current order, shown as an icon
  PopupScene* scene = nullptr;           // finished: the scene that opens it
  double x = 0, y = 0;                   // where the popup's centre goes
  engine::Group* group = nullptr;        // where the popup goes
};

// A popup's own press button: an image at 36 x 34, pressed (scale 0.9) or released.
struct ToggleButton {
  std::shared_ptr<engine::Image> image;
  bool mode = false;
  void activate(bool pressed);
};

class Popup : public ManagedObject {
 public:
  Popup(LibObject& lib, const ObjectParams& params, game::Game& game, PopupRequest request);
  // The back key, handed on by the scene.
  virtual void onBackButtonPressed() = 0;

 protected:
  // The shared press of a popup button: press on "began" with the focus, follow the finger while it
  // moves, act on "ended" when still pressed (sound and bounce first, then `action`).
  bool pressTouch(ToggleButton& toggle, const engine::TouchEvent& event, std::function<void()> action);
  // The touched object holds a finger's touch from "began" to its end, so that a touch is answered only
  // by what it began on.
  void followFocus(engine::DisplayObject& object, const engine::TouchEvent& event);
  std::shared_ptr<engine::Rect> newDim(double alpha);
  ToggleButton newToggle(const std::string& name, double x, double y);
  std::shared_ptr<engine::Image> newImage(engine::Group* parent, const std::string& path, double w, double h,
                                          double x, double y);
  // Sends a tap (a "began" then an "ended" at its centre) to an object's listeners.
  static void sendTap(engine::DisplayObject& target);
  game::Game& game_;
  PopupRequest request_;
  double actualWidth_ = 0, actualHeight_ = 0, inset_ = 0;
};

class ExitPopup : public Popup {
 public:
  using Popup::Popup;
  void create() override;
  void onBackButtonPressed() override;
  bool is_touch = false;
  ToggleButton cancel_button, confirm_button;

 private:
  void answer(bool confirmed);
};

class FinishedPopup : public Popup {
 public:
  using Popup::Popup;
  void create() override;
  void on_destroy() override;
  void onBackButtonPressed() override;
  // With true: the fallback is cancelled, the coin started unless it was or a modal layer holds the
  // keys (then it starts once the layer lets go), and Done pops up. With false Done is only hidden.
  void show_game_over_buttons(bool show);

  bool blocked = true;         // until the coin lands; Done ignores touches
  bool game_finished = false;  // Done was pressed
  bool coin_started = false;
  bool coin_paid = false;  // the coin is in the score and saved; the landing pays nothing more
  ToggleButton button;
  std::shared_ptr<CoinCounter> coin_ui;

 private:
  // Pays the popup's one coin into the score and saves it, once.
  void pay_coin();
  void start_coin();
  void init_coin();
  void done();
  engine::ListenerId closeListener_ = 0;
  bool effectCleaned_ = false;
};

// Makes the popup of the request's type (none for another type), centred at (x, y) in its group; a
// finished popup hides its scene's coin counter.
std::shared_ptr<Popup> new_popup(game::Game& game, PopupRequest request);

// The picture shown for an order: "tulips" is "tulip" and "cabbage" is "red_cabbage".
std::string icon_name(const std::string& item_name);

}  // namespace shell
