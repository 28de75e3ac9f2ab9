// Counts checks and, at every fifth (or every limit-th), asks the player to rate the app, until the
// player has rated or refused. Both counters live in the profile across runs.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace TrunelLib {

class Profile;

class RateMyApp {
 public:
  static constexpr int kDefaultLimit = 5;
  struct Options {
    std::optional<int> limit;
  };

  // Reads "M.refused" and "M.checkCount" from the profile.
  RateMyApp(engine::Engine& engine, Profile& profile, std::string iOsAppId);

  // The platform's rate-this-app popup for the iOS store id and the Android stores.
  void rate();
  // One check more, saved at once; the prompt ("Rate It Now", "Remind Me Later", "No, Thanks") while
  // the player has not refused and the count is a multiple of the limit.
  void checkNotify(const std::string& title, const std::string& message, const Options& options = {});

  int refused = 0;  // 1 once rated or refused
  int checkCount = 0;

 private:
  engine::Engine& engine_;
  Profile& profile_;
  std::string iOsAppId_;
};

}  // namespace TrunelLib
