// The player's profile file "orvanta-01.json" in the documents directory, and the toolkit's text log.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {
class Clock;
class Files;
class Log;
}  // namespace engine

namespace TrunelLib {

class Data {
 public:
  static constexpr std::string_view kProfileFile = "orvanta-01.json";
  static constexpr std::string_view kLogFile = "log.txt";

  Data(engine::Files& files, engine::Log& log, const engine::Clock& clock);

  // The decoded profile, or nothing when there is no file or it holds no JSON object: a damaged file
  // (not JSON, nested too deep, not a regular file, too large) counts as missing and is replaced by the
  // next save.
  std::optional<nlohmann::json> getUser() const;
  // Writes the whole profile over the file atomically (temporary file, flush, rename), so a crash or a
  // full disk mid-write leaves the previous profile whole. False when the file could not be written.
  bool saveUser(const nlohmann::json& profile) const;
  // Removes the profile file: true when it is gone or was never there.
  bool deleteUser() const;
  // Appends "<local date and time>: <text>" as a line to "log.txt" and prints it.
  void log(std::string_view text) const;

 private:
  engine::Files& files_;
  engine::Log& log_;
  const engine::Clock& clock_;
};

}  // namespace TrunelLib
