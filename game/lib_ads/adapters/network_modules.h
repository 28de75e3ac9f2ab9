#pragma once

namespace game {
class Game;
}

namespace lib_ads::adapters {

// Makes every network adapter module loadable by its module name ("lib_ads_" and the provider id).
void define_network_modules(game::Game& game);

}  // namespace lib_ads::adapters
