#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace testing_support {
// A fresh, empty directory under the system temp dir, removed when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::filesystem::path fixtures_dir() { return PLANTIVO_FIXTURES_DIR; }
inline std::filesystem::path pack_dir() { return PLANTIVO_PACK_DIR; }
inline std::filesystem::path binary_dir() { return PLANTIVO_BINARY_DIR; }
// The text of a file under the fixtures directory ("" when it cannot be read).
inline std::string fixture_text(const std::filesystem::path& relative) {
  std::ifstream in(fixtures_dir() / relative);
  return {std::istreambuf_iterator<char>(in), {}};
}
// A fixture's driver script with ${OUT} standing for the directory its screenshots and dumps go to.
inline std::string fixture_script(const std::filesystem::path& relative, const std::filesystem::path& out) {
  return std::regex_replace(fixture_text(relative), std::regex("\\$\\{OUT\\}"), out.string());
}
// The driver script of the orchard's seven steps, from the scene's show to its Next button.
inline std::string orchard_steps_script() { return fixture_text("orchard/orchard_steps.script"); }
}  // namespace testing_support
