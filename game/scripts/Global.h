// The game-state table `global`. Until the game state itself lands this holds only what the toolkit
// touches: the sound switch, and load and save, which start-up and every suspend call.
#pragma once

#include "game/TrunelLib/Helper.h"

namespace scripts {

class Global : public TrunelLib::GameState {
 public:
  bool soundOn = true;  // the sound helper plays nothing while it is false

  void load() override {}
  void save() override {}
};

}  // namespace scripts
