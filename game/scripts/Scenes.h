#pragma once

namespace game {
class Game;
}

namespace scripts {

// Registers every scene of the game under its scene name.
void register_scenes(game::Game& game);

}  // namespace scripts
