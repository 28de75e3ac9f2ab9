// Signs the player in to the platform's game network ("google" on Android, "gamecenter" elsewhere) when
// the application starts, shows its leaderboards and submits high scores. Without the game-network
// plugin nothing signs in and the leaderboards answer with the not-logged-in alert.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Events.h"

namespace engine {
class Engine;
class NativePlugin;
}  // namespace engine

namespace TrunelLib {

class GameCenterHelper {
 public:
  explicit GameCenterHelper(engine::Engine& engine) : engine_(engine) {}
  ~GameCenterHelper();
  GameCenterHelper(const GameCenterHelper&) = delete;
  GameCenterHelper& operator=(const GameCenterHelper&) = delete;

  // Looks the game network up, forgets the player and listens to the system events; only an
  // application start after this starts the sign-in, so it must run while the application loads.
  void init();
  void showLeaderboards();
  void setHighScore(const std::string& category, double value);

  // The signed-in player's alias, once the game network has reported the local player.
  std::optional<std::string> playerName;

 private:
  void onSystemEvent(const nlohmann::json& event);
  void start();
  void requestLocalPlayer();

  engine::Engine& engine_;
  std::shared_ptr<engine::NativePlugin> gameNetwork_;
  engine::ListenerId systemListener_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace TrunelLib
