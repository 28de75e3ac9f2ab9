// Whole text files and JSON files read from the resources or another directory.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/TrunelLib/FileHelper.h"

namespace engine {
class Files;
class Log;
}  // namespace engine

namespace TrunelLib::IoHelper {

// None, with "File does not exist: " and the name printed, for a file that cannot be read (or a name
// that is not a plain file name).
std::optional<std::string> readFile(const engine::Files& files, engine::Log& log, std::string_view fileName,
                                    BaseDir directory = BaseDir::Resource);
// None, with "Decode failed at " the position and the reader's message printed, for a text that is no
// JSON.
std::optional<nlohmann::json> readJsonFile(const engine::Files& files, engine::Log& log,
                                           std::string_view fileName, BaseDir directory = BaseDir::Resource);

}  // namespace TrunelLib::IoHelper
