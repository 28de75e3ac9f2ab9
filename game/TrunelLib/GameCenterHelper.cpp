/*
 * Drives a chain of asynchronous plugin calls: the application start event triggers the network's
 * init, Android adds a login, and the local player request ends the chain by storing the alias.
 * That alias then decides whether the leaderboards open or an alert appears. Replies that touch
 * the helper first check a shared lifetime token.
 */
#include "game/TrunelLib/GameCenterHelper.h"

#include "engine/Engine.h"
#include "engine/plugins/Plugins.h"

namespace TrunelLib {

GameCenterHelper::~GameCenterHelper() {
  // The listener captures this, so it has to be gone before the object is.
  if (systemListener_) engine_.events().removeEventListener(systemListener_);
}

void GameCenterHelper::init() {
  gameNetwork_ = engine_.plugins().find(engine::plugin_names::kGameNetwork);
  playerName.reset();
  // A repeated init replaces the earlier listener; otherwise each system event would be handled
  // twice.
  if (systemListener_) engine_.events().removeEventListener(systemListener_);
  systemListener_ = engine_.events().addEventListener(
      "system", [this](const nlohmann::json& event) { onSystemEvent(event); });
}

void GameCenterHelper::onSystemEvent(const nlohmann::json& event) {
  const std::string type = event.value("type", "");
  auto& log = engine_.log();
  log.print("systemEvent " + type);
  if (type == "applicationSuspend") log.print("suspending...........................");
  if (type == "applicationResume") log.print("resuming.............................");
  if (type == "applicationExit") log.print("exiting..............................");
  if (type == "applicationStart") start();
}

void GameCenterHelper::start() {
  if (!gameNetwork_) return;
  // The weak pointer expires when the helper is destroyed, as alive_ is its only lasting owner. A
  // late reply then returns before using this.
  std::weak_ptr<int> alive = alive_;
  if (engine_.system().platform() == "android") {
    gameNetwork_->call("init", nlohmann::json::array({"google"}), [this, alive](const nlohmann::json&) {
      if (alive.expired()) return;
      // Login is sent only from the reply to init, and the player request only from the reply to
      // login, so the steps cannot overtake each other.
      gameNetwork_->call("login", nlohmann::json::array({{{"userInitiated", true}}}),
                         [this, alive](const nlohmann::json&) {
                           if (!alive.expired()) requestLocalPlayer();
                         });
    });
  } else {
    gameNetwork_->call("init", nlohmann::json::array({"gamecenter"}), [this, alive](const nlohmann::json&) {
      if (!alive.expired()) requestLocalPlayer();
    });
  }
}

void GameCenterHelper::requestLocalPlayer() {
  std::weak_ptr<int> alive = alive_;
  gameNetwork_->call("request", nlohmann::json::array({"loadLocalPlayer"}),
                     [this, alive](const nlohmann::json& event) {
                       if (alive.expired()) return;
                       const auto data = event.value("data", nlohmann::json::object());
                       // A reply without a text alias leaves playerName as it was, so after a
                       // fresh init the leaderboards keep showing the alert.
                       if (data.is_object() && data.contains("alias") && data["alias"].is_string())
                         playerName = data["alias"].get<std::string>();
                     });
}

void GameCenterHelper::showLeaderboards() {
  if (playerName && gameNetwork_) {
    gameNetwork_->call("show", nlohmann::json::array({"leaderboards"}));
    return;
  }
  engine_.alerts().show("Leaderboards", "You are not logged in. Try again later.", {"OK"}, {});
}

void GameCenterHelper::setHighScore(const std::string& category, double value) {
  if (!gameNetwork_) return;
  // The reply captures the engine's log rather than this, so it needs no lifetime check when the
  // helper has gone.
  auto* log = &engine_.log();
  const nlohmann::json score = {{"localPlayerScore", {{"category", category}, {"value", value}}}};
  gameNetwork_->call("request", nlohmann::json::array({"setHighScore", score}),
                     [log](const nlohmann::json& event) {
                       log->print("set hi score result:" + event.dump(2));
                       const std::string type = event.value("type", "");
                       if (type == "setHighScore") log->print("high score submit.");
                       if (type == "resetAchievements") log->print("reset achievements.");
                     });
}

}  // namespace TrunelLib
