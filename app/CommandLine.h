#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Engine.h"

namespace app {

// Everything a run is started with.
struct AppConfig {
  engine::EngineConfig engine;
  std::string edition;  // the game's edition; "" for the default one
  std::optional<std::filesystem::path> script;
};

struct CommandLineError {
  std::string message;
};
struct HelpRequested {};

using CommandLineResult = std::variant<AppConfig, CommandLineError, HelpRequested>;

// Parses the arguments after the program name. `default_documents` is used without --documents.
CommandLineResult parse_command_line(const std::vector<std::string>& args,
                                     const std::filesystem::path& default_documents);

// The documents directory without --documents: $XDG_DATA_HOME/plantivo, else ~/.local/share/plantivo.
std::filesystem::path default_documents_dir();

const char* usage();

}  // namespace app
