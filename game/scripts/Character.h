// The gardener for the scenes that show one: made by the gardener module with the mood and the
// animation the caller means to start.
#pragma once

#include <memory>
#include <string>

namespace game {
class Game;
}

namespace scripts {

class Gardener;

namespace Character {

// The gardener "gardener" at 0.9 times the skeleton scale, for the mood ("win", "lose" or "normal"),
// with animationStart kept; loads the gardener module on first use.
std::shared_ptr<Gardener> createGardener(game::Game& game, const std::string& mood,
                                         const std::string& animationStart);

}  // namespace Character
}  // namespace scripts
