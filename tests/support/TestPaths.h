#pragma once
#include <filesystem>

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
}  // namespace testing_support
