// Stand-ins for the native plugins that a phone carries and the desktop lacks: local notifications (the
// Android plugin and the platform's own on iOS) and attribution. A device profile installs them so that
// its whole road runs; each prints what it is asked to do, which a debug run shows.
#pragma once

namespace game {
class Game;
}

namespace services {

void install_device_plugins(game::Game& game);

}  // namespace services
