// Where the toolkit's file helpers look, and whether a file is there.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {
class Files;
}

namespace TrunelLib {

enum class BaseDir { Resource, Documents, Temporary };

namespace FileHelper {

inline constexpr const char* version = "1.01";

// The path of a file in the directory; none unless the name is a plain file name (no folders, no "..").
std::optional<std::filesystem::path> pathFor(const engine::Files& files, std::string_view fileName,
                                             BaseDir directory);
// Whether the file can be opened for reading there.
bool isFileExists(const engine::Files& files, std::string_view fileName, BaseDir directory);

}  // namespace FileHelper
}  // namespace TrunelLib
