#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

// A descriptor of a regular file, or -1 with the reason (empty for a missing file). Non-blocking, so
// that opening a FIFO returns at once instead of waiting for a writer.
int open_regular(const std::filesystem::path& p, std::string& why) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    why = errno == ENOENT ? "" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return -1;
  }
  return fd;
}

// Up to limit + 1 bytes, so that the caller can tell a longer file; nothing on a read error.
std::optional<std::string> read_upto(int fd, std::size_t limit, std::string& why) {
  std::string bytes;
  char chunk[1 << 16];
  while (bytes.size() <= limit) {
    const std::size_t want = std::min(sizeof chunk, limit + 1 - bytes.size());
    const ssize_t n = ::read(fd, chunk, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::filesystem::path made_absolute(const std::filesystem::path& p) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(p, ec);
  return ec ? p : absolute.lexically_normal();
}

bool write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A descriptor for writing p when it is a regular file or doesn't exist yet (made then), or -1 with the
// reason. Never follows a link and never waits on a FIFO; the kind is checked on the descriptor itself,
// so nothing swapped in between a check and the open is written to.
int open_regular_for_writing(const std::filesystem::path& p, std::string& why) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    why = errno == ELOOP || errno == ENXIO || errno == EISDIR ? "not a regular file" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return -1;
  }
  return fd;
}

// The temporary to write: "NAME.tmp" when it is free or a stale regular file of ours (and the caller
// allows reusing it), else a fresh "NAME.tmp.XXXXXX".
int open_temporary(const std::filesystem::path& target, Files::Temporary temporary, std::string& tmp) {
  if (temporary == Files::Temporary::Reused) {
    tmp = target.string() + ".tmp";
    std::string why;
    const int fd = open_regular_for_writing(tmp, why);
    if (fd >= 0 && ::ftruncate(fd, 0) == 0) return fd;
    if (fd >= 0) ::close(fd);
  }
  tmp = target.string() + ".tmp.XXXXXX";
  const int fresh = ::mkstemp(tmp.data());
  if (fresh >= 0) ::fchmod(fresh, 0644);
  return fresh;
}

// Whether p names something inside the folder dir (absolute and normal).
bool is_inside(const std::filesystem::path& dir, const std::filesystem::path& p) {
  const auto relative = made_absolute(p).lexically_relative(dir);
  return !relative.empty() && *relative.begin() != "..";
}

// Renames tmp over target. An empty folder in the target's place (left by damage or a mistake) is
// removed first; a folder with something in it is kept, and the write fails with that reason.
bool rename_over(const std::string& tmp, const std::filesystem::path& target, std::string& why) {
  if (std::rename(tmp.c_str(), target.c_str()) == 0) return true;
  if (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) {
    if (::rmdir(target.c_str()) == 0 && std::rename(tmp.c_str(), target.c_str()) == 0) return true;
    if (errno == ENOTEMPTY || errno == EEXIST) {
      why = "a folder that is not empty is in its place";
      return false;
    }
  }
  why = std::strerror(errno);
  return false;
}

}  // namespace

Files::Files(std::filesystem::path documents, std::filesystem::path resources, Log& log)
    : documents_(made_absolute(documents)), resources_(std::move(resources)), log_(log) {
  std::error_code made, ec;
  std::filesystem::create_directories(documents_, made);
  // Said at start, before anything is played, rather than when the first coins are lost.
  if (!std::filesystem::is_directory(documents_, ec))
    warn_unsaved(documents_.string(), made ? made.message() : "not a folder");
  else if (::faccessat(AT_FDCWD, documents_.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    warn_unsaved(documents_.string(), std::strerror(errno));
}

void Files::warn_unsaved(const std::string& where, const std::string& why) const {
  log_.warnOnce("documents unsaved", "the player's progress can't be saved in " + where + " (" + why + ")");
}

bool Files::exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

std::optional<std::string> Files::read(const std::filesystem::path& p, std::string* why,
                                       std::size_t max_bytes) {
  std::string reason;
  std::optional<std::string> bytes;
  if (const int fd = open_regular(p, reason); fd >= 0) {
    bytes = read_upto(fd, max_bytes, reason);
    ::close(fd);
    // Counted as it is read: the file may grow after it was opened.
    if (bytes && bytes->size() > max_bytes) {
      bytes.reset();
      reason = "larger than " + std::to_string(max_bytes) + " bytes";
    }
  }
  if (why) *why = std::move(reason);
  return bytes;
}

std::optional<std::string> Files::readHead(const std::filesystem::path& p, std::size_t bytes) {
  std::string why;
  const int fd = open_regular(p, why);
  if (fd < 0) return std::nullopt;
  auto head = read_upto(fd, bytes, why);
  ::close(fd);
  if (head && head->size() > bytes) head->resize(bytes);
  return head;
}

bool Files::writeAtomic(const std::filesystem::path& p, std::string_view bytes, Temporary temporary) const {
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::string tmp, why;
  const int fd = open_temporary(p, temporary, tmp);
  if (fd < 0) {
    why = std::strerror(errno);
  } else {
    const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
    if (!written) why = std::strerror(errno);
    ::close(fd);
    if (written && rename_over(tmp, p, why)) return true;
    ::unlink(tmp.c_str());
  }
  if (is_inside(documents_, p)) warn_unsaved(p.string(), why);
  log_.print("FILES: cannot write " + p.string() + ": " + why);
  return false;
}

bool Files::writeRegular(const std::filesystem::path& p, std::string_view bytes, std::string* why) {
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::string reason;
  const int fd = open_regular_for_writing(p, reason);
  bool written = false;
  if (fd >= 0) {
    written = ::ftruncate(fd, 0) == 0 && write_all(fd, bytes);
    if (!written) reason = std::strerror(errno);
    ::close(fd);
  }
  if (why) *why = std::move(reason);
  return written;
}

bool Files::remove(const std::filesystem::path& p) const {
  std::error_code ec;
  return std::filesystem::remove(p, ec);
}

bool Files::makeDir(const std::filesystem::path& p) const {
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return std::filesystem::is_directory(p, ec);
}

bool Files::isSingleName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace engine
