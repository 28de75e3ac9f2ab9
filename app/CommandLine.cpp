/*
 * Reads the program's arguments left to right in one pass and gives back a filled AppConfig, or
 * stops at the first thing that settles the answer: a help request or an error. Values are checked
 * before any engine exists, so a mistyped option is reported as a message. Nothing is printed
 * here; the caller acts on the alternative it receives.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/net/ServiceUrl.h"

namespace app {

namespace {
// Accepts only a string that is a number from end to end: "12x", "", " 5" and a value too large
// for T all give nullopt, as does "-1" for an unsigned T.
template <class T>
std::optional<T> parse_number(const std::string& s) {
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}
}  // namespace

const char* usage() {
  return "usage: plantivo [--headless] [--documents DIR] [--device PROFILE] [--edition NAME] [--debug]\n"
         "                [--seed N] [--epoch SECONDS] [--services URL] [--scale S] [--script FILE]\n"
         "  PROFILE: simulator, android, ios, windows, winphone\n";
}

std::filesystem::path default_documents_dir() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "plantivo";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "plantivo";
  return std::filesystem::current_path() / "plantivo-documents";
}

CommandLineResult parse_command_line(const std::vector<std::string>& args,
                                     const std::filesystem::path& default_documents) {
  AppConfig config;
  config.engine.headless = false;
  config.engine.documents = default_documents;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") return HelpRequested{};
    if (flag == "--headless") {
      config.engine.headless = true;
      continue;
    }
    if (flag == "--debug") {
      config.engine.debug = true;
      continue;
    }
    // Every other flag takes a value.
    static constexpr const char* kWithValue[] = {"--documents", "--device",   "--edition", "--seed",
                                                 "--epoch",     "--services", "--scale",   "--script"};
    // Checked before the value is looked for, so a mistyped last flag is called unknown. A new
    // flag with a value needs both an entry here and a branch below.
    if (std::find(std::begin(kWithValue), std::end(kWithValue), flag) == std::end(kWithValue))
      return CommandLineError{"unknown option " + flag};
    if (i + 1 >= args.size()) return CommandLineError{flag + " needs a value"};
    // Taken whatever it looks like: "--edition --debug" names the edition "--debug".
    const std::string& value = args[++i];
    auto bad = [&] { return CommandLineError{"bad value for " + flag + ": " + value}; };

    if (flag == "--documents") {
      if (value.empty()) return bad();
      config.engine.documents = value;
    } else if (flag == "--device") {
      // Filled only to check the name; the configuration keeps the name itself.
      engine::DeviceProfile profile;
      if (!engine::device_profile(value, profile)) return bad();
      config.engine.device = value;
    } else if (flag == "--edition") {
      config.edition = value;
    } else if (flag == "--seed") {
      auto seed = parse_number<std::uint64_t>(value);
      if (!seed) return bad();
      config.engine.seed = *seed;
    } else if (flag == "--epoch") {
      auto epoch = parse_number<double>(value);
      // from_chars also reads "inf" and "nan", and NaN would pass both range comparisons.
      if (!epoch || !std::isfinite(*epoch) || *epoch < 0 || *epoch > engine::Clock::kMaxEpochSeconds)
        return bad();
      config.engine.epoch = *epoch;
    } else if (flag == "--services") {
      if (!engine::parse_service_origin(value)) return bad();
      config.engine.services = value;
    } else if (flag == "--scale") {
      auto scale = parse_number<double>(value);
      if (!scale || !std::isfinite(*scale) || *scale <= 0 || *scale > 8) return bad();
      config.engine.scale = *scale;
    } else if (flag == "--script") {
      if (value.empty()) return bad();
      config.script = value;
    }
  }
  return config;
}

}  // namespace app
