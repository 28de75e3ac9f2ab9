/*
 * Turns a plain file name and a base directory into a path, and tests whether that file opens for
 * reading. The existence test resolves its path through the same name check.
 */
#include "game/TrunelLib/FileHelper.h"

#include <fstream>

#include "engine/Files.h"

namespace TrunelLib::FileHelper {

std::optional<std::filesystem::path> pathFor(const engine::Files& files, std::string_view fileName,
                                             BaseDir directory) {
  if (!engine::Files::isSingleName(fileName)) return std::nullopt;
  switch (directory) {
    case BaseDir::Resource:
      return files.resourcePath(fileName);
    case BaseDir::Documents:
      return files.documentPath(fileName);
    case BaseDir::Temporary: {
      // With the error code, a missing temporary directory yields no path instead of an exception.
      std::error_code ec;
      auto temp = std::filesystem::temp_directory_path(ec);
      if (ec) return std::nullopt;
      return temp / fileName;
    }
  }
  return std::nullopt;
}

bool isFileExists(const engine::Files& files, std::string_view fileName, BaseDir directory) {
  const auto path = pathFor(files, fileName, directory);
  if (!path) return false;
  std::error_code ec;
  // A folder of that name is ruled out before the open is tried.
  if (!std::filesystem::is_regular_file(*path, ec)) return false;
  return std::ifstream(*path).is_open();
}

}  // namespace TrunelLib::FileHelper
