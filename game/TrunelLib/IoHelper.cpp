/*
 * Reads a whole file as text and, on top of that, parses it as JSON. Failures are logged and come
 * back as an empty optional rather than an exception.
 */
#include "game/TrunelLib/IoHelper.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace TrunelLib::IoHelper {

std::optional<std::string> readFile(const engine::Files& files, engine::Log& log, std::string_view fileName,
                                    BaseDir directory) {
  const auto path = FileHelper::pathFor(files, fileName, directory);
  std::optional<std::string> text;
  std::error_code ec;
  // The path is tested first, since a rejected name leaves nothing to dereference.
  if (path && std::filesystem::is_regular_file(*path, ec)) text = engine::Files::read(*path);
  if (!text) log.print("File does not exist: " + std::string(fileName));
  return text;
}

std::optional<nlohmann::json> readJsonFile(const engine::Files& files, engine::Log& log,
                                           std::string_view fileName, BaseDir directory) {
  const auto text = readFile(files, log, fileName, directory);
  // readFile has already logged the failure.
  if (!text) return std::nullopt;
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& error) {
    // error.byte is the position in the text where parsing stopped.
    log.print("Decode failed at " + std::to_string(error.byte) + ": " + error.what());
    return std::nullopt;
  }
}

}  // namespace TrunelLib::IoHelper
