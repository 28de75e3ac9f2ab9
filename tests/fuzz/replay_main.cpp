// Feeds files to a fuzz target outside libFuzzer, so that every seed and reproducer of a corpus is a
// regression case of the ordinary test run: fuzz_readers TARGET FILE-OR-FOLDER... (a folder's files in
// name order). The files run forwards, then backwards, in one process: each input then runs once after
// the inputs before it and once after those behind it, and must do the same both times (the trace of its
// run), since a leftover of one input must never decide what the next one does.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzRun.h"
#include "Targets.h"

namespace {

struct Input {
  std::filesystem::path file;
  std::string bytes;
  std::string trace;  // of the forward pass
};

std::string run(fuzz::Entry entry, const Input& input) {
  std::fprintf(stderr, "replay: %s\n", input.file.c_str());
  entry(reinterpret_cast<const std::uint8_t*>(input.bytes.data()), input.bytes.size());
  const auto* run = fuzz::FuzzRun::last();
  return run ? run->trace() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  const fuzz::Entry entry = argc > 1 ? fuzz::find_target(argv[1]) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "usage: fuzz_readers TARGET FILE-OR-FOLDER...\n");
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path arg = argv[i];
    if (std::filesystem::is_directory(arg)) {
      for (const auto& item : std::filesystem::directory_iterator(arg))
        if (item.is_regular_file()) files.push_back(item.path());
    } else {
      files.push_back(arg);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "replay: no input files\n");
    return 1;
  }
  std::vector<Input> inputs;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
      return 1;
    }
    inputs.push_back({file, {std::istreambuf_iterator<char>(in), {}}, {}});
  }
  for (auto& input : inputs) input.trace = run(entry, input);
  int differing = 0;
  for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) {
    if (const auto again = run(entry, *it); again != it->trace) {
      std::fprintf(stderr, "replay: %s ran otherwise after other inputs; first:\n%s\nthen:\n%s\n",
                   it->file.c_str(), it->trace.c_str(), again.c_str());
      ++differing;
    }
  }
  std::fprintf(stderr, "replay: %zu inputs, forwards and backwards\n", inputs.size());
  return differing == 0 ? 0 : 1;
}
