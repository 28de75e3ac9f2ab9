/*
 * Creates a uniquely named directory for a test and deletes it with its contents afterwards.
 */
#include "support/TestPaths.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <string>

namespace testing_support {
TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("plantivo-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    // False means the name is already taken, so another number is drawn; other errors throw.
    if (std::filesystem::create_directory(path_)) break;
  }
}
TempDir::~TempDir() {
  // The error code overload reports failure without throwing, which would end the program from a
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
}  // namespace testing_support
