#pragma once
#include <cstdint>

namespace engine {

struct DeviceProfile;
class PluginRegistry;

// Installs the native plugins that a real device of the profile's kind carries, as stand-ins: every
// device has the maker's native utility, whose random UUID becomes the installation's advertising id
// (the program keeps it). The simulator has none. `seed` makes the answers repeatable.
void install_device_stand_ins(PluginRegistry& plugins, const DeviceProfile& profile, std::uint64_t seed);

}  // namespace engine
