#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The temporary to write: "NAME.tmp" when it is free or a stale regular file of ours, else a fresh
// "NAME.tmp.XXXXXX". Never follows a link and never waits on a FIFO.
int open_temporary(const std::filesystem::path& target, std::string& tmp) {
  tmp = target.string() + ".tmp";
  const int fd =
      ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
  }
  tmp = target.string() + ".tmp.XXXXXX";
  const int fresh = ::mkstemp(tmp.data());
  if (fresh >= 0) ::fchmod(fresh, 0644);
  return fresh;
}

}  // namespace

Files::Files(std::filesystem::path documents, std::filesystem::path resources, Log& log)
    : documents_(made_absolute(documents)), resources_(std::move(resources)), log_(log) {
  std::error_code ec;
  std::filesystem::create_directories(documents_, ec);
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

bool Files::writeAtomic(const std::filesystem::path& p, std::string_view bytes) const {
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::string tmp;
  const int fd = open_temporary(p, tmp);
  if (fd < 0) {
    log_.print("FILES: cannot write " + p.string() + ": " + std::strerror(errno));
    return false;
  }
  const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
  const int write_error = errno;
  ::close(fd);
  if (!written || std::rename(tmp.c_str(), p.c_str()) != 0) {
    log_.print("FILES: cannot write " + p.string() + ": " + std::strerror(written ? errno : write_error));
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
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
