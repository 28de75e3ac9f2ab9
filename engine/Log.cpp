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

void Log::printOnce(const std::string& key, std::string_view line) {
  if (std::find(once_keys_.begin(), once_keys_.end(), key) != once_keys_.end()) return;
  once_keys_.push_back(key);
  print(line);
}

}  // namespace engine
