// The toolkit's start-up: the screen geometry, the sound and image helpers, the player's profile with
// saveAttribute and loadAttribute over it, and the game state loaded from it and saved on every suspend
// and at exit.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Events.h"
#include "game/TrunelLib/AudioUtils.h"
#include "game/TrunelLib/Data.h"
#include "game/TrunelLib/EditorHelper.h"
#include "game/TrunelLib/GraphicsHelper.h"
#include "game/TrunelLib/Profile.h"
#include "game/TrunelLib/ScreenGeometry.h"
#include "game/TrunelLib/WidgetHelper.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

// What the start-up asks of the game state.
class GameState {
 public:
  virtual ~GameState() = default;
  // Once, when the profile has been read and the helper published: takes the stored fields through
  // loadAttribute.
  virtual void load() = 0;
  // On every suspend and at exit: writes the stored fields through saveAttribute.
  virtual void save() = 0;
};

class Helper {
 public:
  // The start-up up to the profile: the screen geometry, the sound and image helpers, the profile read
  // from its file. soundOn is the game state's sound switch, which the sound helper asks at every play.
  // The run's random generator is already seeded (by --seed or the time).
  explicit Helper(engine::Engine& engine, std::function<bool()> soundOn);
  ~Helper();
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // The rest of the start-up, once the helper is published (the game state loads through it): loads the
  // game state and saves it on every suspend and at exit from then on. Runs once.
  void start(GameState& global);

  void saveAttribute(const std::string& key, const nlohmann::json& value) {
    profile.saveAttribute(key, value);
  }
  nlohmann::json loadAttribute(std::string_view key, const nlohmann::json& fallback) const {
    return profile.loadAttribute(key, fallback);
  }

  // Declared in the order the start-up makes them.
  const ScreenGeometry geometry;
  TrunelLib::AudioUtils AudioUtils;
  TrunelLib::GraphicsHelper GraphicsHelper;
  TrunelLib::WidgetHelper WidgetHelper;
  // The layout aid, for scenes in an editor mode (none is).
  TrunelLib::EditorHelper EditorHelper;
  const Data data;
  Profile profile;

 private:
  engine::Engine& engine_;
  engine::ListenerId lifeCycle_ = 0;
};

}  // namespace TrunelLib
