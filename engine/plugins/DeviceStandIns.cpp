/*
 * Stands in for the native utility of a real device, drawing its random UUIDs from a seeded
 * generator so that runs with one seed get the same sequence.
 */
#include "engine/plugins/DeviceStandIns.h"

#include <memory>
#include <random>
#include <string>

#include "engine/System.h"
#include "engine/plugins/Plugins.h"

namespace engine {

namespace {

// The native utility: "get_random_UUID" answers a fresh version-4 UUID, "SetDebugMode" is accepted.
class NativeUtilsStandIn final : public NativePlugin {
 public:
  explicit NativeUtilsStandIn(std::uint64_t seed)
      : random_(static_cast<std::mt19937_64::result_type>(seed)) {}

  bool offers(std::string_view op) const override { return op == "get_random_UUID" || op == "SetDebugMode"; }

 protected:
  nlohmann::json invoke(std::string_view op, const nlohmann::json&, Listener) override {
    // call() lets through only offered operations, so the null here answers "SetDebugMode".
    if (op != "get_random_UUID") return nullptr;
    return random_uuid();
  }

 private:
  std::string random_uuid() {
    // Bits 12 to 15 are the thirteenth hex digit, the one that opens the third group.
    const std::uint64_t hi = (random_() & ~0xF000ull) | 0x4000ull;                         // version 4
    // The top two bits become 10, so the seventeenth digit is 8, 9, a or b.
    const std::uint64_t lo = (random_() & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
      const std::uint64_t word = i < 16 ? hi : lo;
      // The highest digit comes first: i = 0 shifts by 60, i = 15 by 0, and i = 16 starts again on
      // lo.
      out += kHex[(word >> (60 - 4 * (i % 16))) & 0xF];
      if (i == 7 || i == 11 || i == 15 || i == 19) out += '-';
    }
    return out;
  }

  std::mt19937_64 random_;
};

}  // namespace

void install_device_stand_ins(PluginRegistry& plugins, const DeviceProfile& profile, std::uint64_t seed) {
  if (profile.isSimulator()) return;
  plugins.install(std::string(plugin_names::kNativeUtils), std::make_shared<NativeUtilsStandIn>(seed));
}

}  // namespace engine
