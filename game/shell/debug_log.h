#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class Clock;
class Log;
}  // namespace engine

namespace shell {

// "TAG (epoch): message", the shell's debug line.
std::string debug_line(std::string_view tag, std::int64_t epoch_seconds, std::string_view message);

// The tagged debug log of one module: prints only while the settings key `debug` is on.
class DebugLog {
 public:
  DebugLog(engine::Log& log, const engine::Clock& clock, const nlohmann::json& settings, std::string tag);
  void operator()(std::string_view message) const;
  bool enabled() const;

 private:
  engine::Log& log_;
  const engine::Clock& clock_;
  const nlohmann::json& settings_;
  std::string tag_;
};

}  // namespace shell
