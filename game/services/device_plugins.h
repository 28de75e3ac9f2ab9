// Stand-ins for the native plugins that a device carries and the desktop lacks: local notifications (the
// Android plugin and the platform's own on iOS), attribution and the maker's native utility. A device
// profile installs them so that its whole road runs; the first ones print what they are asked to do,
// which a debug run shows; the utility answers random UUIDs, the installation's advertising id.
#pragma once

namespace game {
class Game;
}

namespace services {

void install_device_plugins(game::Game& game);

}  // namespace services
