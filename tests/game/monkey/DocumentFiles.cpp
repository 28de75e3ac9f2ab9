/*
 * Walks the documents tree and reads each file back in the way its name calls for, stopping at the
 * first that fails and returning its relative path with the reason.
 */
#include "DocumentFiles.h"

#include <fstream>
#include <iterator>

#include "engine/Json.h"
#include "game/shell/load_save.h"

namespace monkey {

std::string damagedFile(const std::filesystem::path& documents) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(documents, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory()) continue;
    const auto name = it->path().filename().string();
    std::ifstream in(it->path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto where = std::filesystem::relative(it->path(), documents).string() + ": ";
    if (name.ends_with(".json") || name == "session.dat") {
      if (!engine::parse_json(bytes)) return where + "not JSON";
    } else if (name == "options.data") {
      // Damage shows as bytes that decoding and encoding again do not reproduce.
      if (shell::load_save_format::encode(shell::load_save_format::decode(bytes)) != bytes)
        return where + "records torn";
    } else if (name == "log.txt") {
      // An empty log passes, and testing for it first keeps back() off an empty string.
      if (!bytes.empty() && bytes.back() != '\n') return where + "last line torn";
    } else {
      return where + "a file of no known kind";
    }
  }
  return "";
}

}  // namespace monkey
