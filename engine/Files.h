#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Log;

// The documents directory (the player's files) and the resource directory (the asset pack).
class Files {
 public:
  // Larger files are not read: a document of this program is a few kilobytes, a cached answer at most
  // the network's size cap.
  static constexpr std::size_t kMaxReadBytes = 16u << 20;

  // The documents directory is made absolute here, once, so that every part of the run names the same
  // files whatever the working directory does later.
  Files(std::filesystem::path documents, std::filesystem::path resources, Log& log);

  const std::filesystem::path& documents() const { return documents_; }
  const std::filesystem::path& resources() const { return resources_; }
  std::filesystem::path documentPath(std::string_view name) const { return documents_ / name; }
  std::filesystem::path resourcePath(std::string_view name) const { return resources_ / name; }

  static bool exists(const std::filesystem::path& p);
  // The whole file, or nothing when it can't be read. Only a regular file of at most max_bytes is read:
  // a FIFO, a device, a directory or a longer file is refused without waiting on it. When `why` is
  // given it says why a file that is there was refused (it stays empty for a missing file).
  static std::optional<std::string> read(const std::filesystem::path& p, std::string* why = nullptr,
                                         std::size_t max_bytes = kMaxReadBytes);
  // The first `bytes` bytes of a regular file (fewer when it is shorter), read the same careful way.
  static std::optional<std::string> readHead(const std::filesystem::path& p, std::size_t bytes);
  // How writeAtomic names its temporary: "NAME.tmp", which the next write reuses when a crash left it
  // behind (the documents, one run at a time), or a fresh "NAME.tmp.XXXXXX" every time (files that
  // several runs may write at once, such as the driver's dumps).
  enum class Temporary { Reused, Unique };
  // Temporary file beside the target, flushed to disk, then renamed over it: a crash mid-write
  // leaves the old file whole. A stale temporary that can't be reused (a directory, a link, a file
  // of someone else) is stepped around with a fresh name; an empty folder where the file belongs is
  // replaced, one with something in it is not. Parent folders are made. Returns false (and logs) on
  // failure; a document that can't be written is also said once on standard error, for nothing the
  // player earns from then on reaches the disk.
  bool writeAtomic(const std::filesystem::path& p, std::string_view bytes,
                   Temporary temporary = Temporary::Reused) const;
  // Writes the file in place, but only a regular file or a new one: a link (never followed), a FIFO, a
  // device or a folder is refused with the reason, checked on the descriptor that is written.
  static bool writeRegular(const std::filesystem::path& p, std::string_view bytes,
                           std::string* why = nullptr);
  bool remove(const std::filesystem::path& p) const;
  bool makeDir(const std::filesystem::path& p) const;

  // A file name from outside (a server answer, a data file) must be a single name: not empty, not "."
  // or "..", without a separator, a control character or NUL. Anything else is a name.
  static bool isSingleName(std::string_view name);

 private:
  // Said once a run: the player's progress can't be saved (where, and why).
  void warn_unsaved(const std::string& where, const std::string& why) const;

  std::filesystem::path documents_;
  std::filesystem::path resources_;
  Log& log_;
};

}  // namespace engine
