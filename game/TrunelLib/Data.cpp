/*
 * Keeps the player's profile as one JSON document on disk and appends lines to a text log.
 * Reading, saving and deleting each work out the same document path afresh and hold no copy in
 * memory, so a caller owns the profile between `getUser` and `saveUser`. Failures are reported
 * through the engine's log and the return value.
 */
#include "game/TrunelLib/Data.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace TrunelLib {

Data::Data(engine::Files& files, engine::Log& log, const engine::Clock& clock)
    : files_(files), log_(log), clock_(clock) {}

std::optional<nlohmann::json> Data::getUser() const {
  std::string why;
  const auto content = engine::Files::read(files_.documentPath(kProfileFile), &why);
  if (!content) {
    // An empty reason means there was simply no file, the normal case on a first run; any other
    // reason is printed with the message.
    log_.print(why.empty() ? "No user profile saved"
                           : "The user profile is not read (" + why + "); the next save replaces it");
    return std::nullopt;
  }
  log_.print("Loading saved user profile");
  log_.print(*content);
  auto profile = engine::parse_json(*content);
  // Valid JSON is not enough: a file holding [1, 2] parses but is turned down, so callers can rely
  // on getting an object.
  if (!profile || !profile->is_object()) {
    log_.print("The user profile is damaged and is ignored; the next save replaces it");
    return std::nullopt;
  }
  return profile;
}

bool Data::saveUser(const nlohmann::json& profile) const {
  // Every string in the profile must be valid UTF-8: dump() throws otherwise, and does so before
  // the file is touched.
  if (!files_.writeAtomic(files_.documentPath(kProfileFile), profile.dump())) {
    log_.print("The user profile could not be saved");
    return false;
  }
  log_.print("Saved user profile");
  return true;
}

bool Data::deleteUser() const {
  const auto path = files_.documentPath(kProfileFile);
  // With an error code passed in, the filesystem calls report a failure through it instead of
  // throwing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    log_.print("No user profile saved");
    return true;
  }
  if (!std::filesystem::remove(path, ec)) {
    log_.print("failed to remove " + ec.message());
    return false;
  }
  log_.print("file removed");
  return true;
}

void Data::log(std::string_view text) const {
  const std::time_t now = clock_.epochSeconds();
  std::tm local{};
  // Fills a local structure, where plain localtime would use one shared by the whole process.
  localtime_r(&now, &local);
  char date[64];
  std::strftime(date, sizeof date, "%c", &local);
  const std::string line = std::string(date) + ": " + std::string(text);
  // Opened anew for each line in append mode, which creates the file when needed and keeps earlier
  // lines.
  std::ofstream out(files_.documentPath(kLogFile), std::ios::app);
  out << line << '\n';
  if (!out) log_.print("The log file could not be written");
  log_.print(line);
}

}  // namespace TrunelLib
