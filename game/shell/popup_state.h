// What the popups need of the game state, for the shell that shows them without knowing the game's
// scenes (the game state implements it).
#pragma once

#include <string>

namespace shell {

class PopupState {
 public:
  virtual ~PopupState() = default;
  // The file of a sound, by its name.
  virtual std::string soundPath(const std::string& name) const = 0;
  // The coin a finished popup pays, and the save that keeps it.
  virtual void addToScore(int coins) = 0;
  virtual void save() = 0;
};

}  // namespace shell
