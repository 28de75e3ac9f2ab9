/*
 * Writes lines to standard output and the tap, remembering the keys of those meant to appear once.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::print(std::string_view line) {
  if (muted_) return;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (tap_) tap_(line);
}

bool Log::first_time(const std::string& key) {
  if (std::find(once_keys_.begin(), once_keys_.end(), key) != once_keys_.end()) return false;
  // The key is kept even when the log is muted, so unmuting later doesn't bring the line back.
  once_keys_.push_back(key);
  return true;
}

void Log::printOnce(const std::string& key, std::string_view line) {
  if (first_time(key)) print(line);
}

void Log::warnOnce(const std::string& key, std::string_view line) {
  if (!first_time(key)) return;
  std::fprintf(stderr, "plantivo: %.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
  if (muted_) {
    // print would return early while muted, so the tap is called here.
    if (tap_) tap_(line);
  } else {
    print(line);
  }
}

}  // namespace engine
