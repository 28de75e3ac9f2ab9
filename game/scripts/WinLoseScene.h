// The result overlay: ends a game in one of three forms, "win" (a star burst and the shell's finished
// popup with its coin), "lose" (the shell's exit popup) or "normal" (a next button). The back key has
// no effect while it shows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/scripts/Common.h"

namespace shell {
class ManagedObject;
}

namespace scripts {

class Customer;
class Gardener;

class WinLoseScene : public KitScene {
 public:
  static constexpr const char* kName = "scripts.WinLoseScene";
  static constexpr const char* kHub = "scripts.TakeAnOrderScene";

  // The overlay's show parameters, read on every show phase.
  struct Params {
    std::string state = "win";  // "win", "lose" or "normal"
    bool hideBasket = false;
    std::string nextScene = kHub;
    std::optional<std::string> nextStep;
    bool isGardenShed = false;
    static Params from(const nlohmann::json& params);
  };
  struct PopupOptions {
    std::function<void(bool)> callback;
  };

  using KitScene::KitScene;
  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;
  bool buttonListener(const ButtonEvent& event) override;
  void onBackPressed() override {}

  // "finished": the shell's popup for this overlay, whose Done runs the callback and goes to nextScene;
  // "exit": the shell's exit popup, whose answer goes to the callback. Placed at the content centre.
  void new_popup(const std::string& type, PopupOptions options = {});
  // Nothing calls these: the characters that would cheer or mourn beside the popup.
  void createGardener();
  void createCustomer();
  void stopCharacterAnimations();

  std::string item = "apple";
  Params params;
  std::shared_ptr<engine::Rect> dim;
  std::shared_ptr<Gardener> gardener;
  std::shared_ptr<Customer> customer;
  std::vector<std::shared_ptr<Customer>> characters;  // nothing fills it

 private:
  int uniform(int lo, int hi);
  std::shared_ptr<shell::ManagedObject> object_;
};

}  // namespace scripts
