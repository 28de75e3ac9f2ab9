#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Log;

// The documents directory (the player's files) and the resource directory (the asset pack).
class Files {
 public:
  Files(std::filesystem::path documents, std::filesystem::path resources, Log& log);

  const std::filesystem::path& documents() const { return documents_; }
  const std::filesystem::path& resources() const { return resources_; }
  std::filesystem::path documentPath(std::string_view name) const { return documents_ / name; }
  std::filesystem::path resourcePath(std::string_view name) const { return resources_ / name; }

  static bool exists(const std::filesystem::path& p);
  // The whole file, or nothing when it can't be read.
  static std::optional<std::string> read(const std::filesystem::path& p);
  // Temporary file beside the target, flushed to disk, then renamed over it: a crash mid-write
  // leaves the old file whole. Parent folders are made. Returns false (and logs) on failure.
  bool write_atomic(const std::filesystem::path& p, std::string_view bytes) const;
  bool remove(const std::filesystem::path& p) const;
  bool make_dir(const std::filesystem::path& p) const;

  // A file name from outside (a server answer, a data file) may only be a plain name of letters,
  // digits, ".", "_" and "-", not starting with ".".
  static bool is_plain_name(std::string_view name);

 private:
  std::filesystem::path documents_;
  std::filesystem::path resources_;
  Log& log_;
};

}  // namespace engine
