// artgen RECIPE_DIR PACK_DIR [--only SUBSTRING]: draws every image the recipes name, each at its base size
// and as its "-hd" twin at twice the size, on all cores.
#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/artgen/Recipe.h"
#include "tools/artgen/Render.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: artgen RECIPE_DIR PACK_DIR [--only SUBSTRING]\n";
    return 2;
  }
  const std::filesystem::path recipes = argv[1], pack = argv[2];
  // The option counts only as the third argument with a value after it. In any other place it is
  // ignored and all images are drawn.
  std::string only = (argc >= 5 && std::string(argv[3]) == "--only") ? argv[4] : "";
  std::vector<artgen::ImageJob> jobs;
  try {
    jobs = artgen::loadRecipes(recipes);
  } catch (const std::exception& e) {
    std::cerr << "artgen: " << e.what() << "\n";
    return 1;
  }
  if (!only.empty())
    std::erase_if(jobs, [&](const artgen::ImageJob& j) { return j.path.find(only) == std::string::npos; });

  // Each fetch of the counter hands an index to exactly one worker, so no job is drawn twice and
  // fast workers simply take more.
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  std::mutex logMutex;
  auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      const auto& job = jobs[i];
      for (double scale : {1.0, 2.0}) {
        auto file = pack / (scale == 1.0 ? job.path : artgen::hdPath(job.path));
        std::string error = artgen::renderJob(job, scale, file);
        if (!error.empty()) {
          std::lock_guard lock(logMutex);
          std::cerr << "artgen: " << job.source << ": " << job.path << ": " << error << "\n";
          ++failures;
          // A failed base image skips its "-hd" twin, so a job counts as one failure at most.
          break;
        }
      }
    }
  };
  // hardware_concurrency() may return 0 when the number is unknown, and one worker must still run.
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
  // The workers refer to local variables of main, so they must end before the totals are read.
  for (auto& t : threads) t.join();
  std::cout << "artgen: " << jobs.size() << " images (" << failures << " failed)\n";
  return failures == 0 ? 0 : 1;
}
