// soundgen SOUND_TABLE PACK_DIR: synthesises every sound of the table and writes it twice, as
// "sounds/NAME.ogg" (Vorbis) and "sounds/NAME.caf" (16-bit PCM), on all cores.
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace fs = std::filesystem;

namespace {

// One sound to make. The name gives both the output files and the seed. The recipe already has the
// per-name parameters merged in, so a worker needs nothing else from the table.
struct Job {
  std::string name;
  nlohmann::json recipe;
};

// Expands the table: an entry names one sound ("name") or several sharing a recipe ("names"), and each
// name may also be given with per-name parameters as {"name": ..., ...}.
std::vector<Job> loadTable(const fs::path& file) {
  // A file that cannot be opened gives parse an empty input, on which it throws, so main reports
  // it the same way as malformed JSON.
  std::ifstream in(file);
  nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<Job> jobs;
  for (const auto& entry : doc.at("sounds")) {
    nlohmann::json base = entry;
    base.erase("names");
    base.erase("name");
    std::vector<nlohmann::json> names;
    if (entry.contains("name")) names.push_back(entry["name"]);
    for (const auto& n : entry.value("names", nlohmann::json::array())) names.push_back(n);
    for (const auto& n : names) {
      // Each name starts from a fresh copy of the shared recipe, so its own parameters win over
      // the shared ones and do not leak into the next name.
      nlohmann::json r = base;
      std::string name = n.is_string() ? n.get<std::string>() : n.at("name").get<std::string>();
      if (n.is_object())
        for (const auto& [k, v] : n.items())
          if (k != "name") r[k] = v;
      jobs.push_back({name, r});
    }
  }
  return jobs;
}

bool write(const fs::path& file, int format, const std::vector<float>& samples, bool loop) {
  SF_INFO info{};
  info.samplerate = soundgen::kRate;
  info.channels = 1;
  info.format = format;
  fs::create_directories(file.parent_path());
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  // libsndfile accepts the quality, a value from 0 to 1, only before the first samples are
  // written.
  if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
    double quality = 0.4;
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  }
  if (loop) sf_set_string(f, SF_STR_COMMENT, "loop");
  sf_count_t n = sf_write_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
  // A short write, as on a full disk, counts as a failure.
  return n == static_cast<sf_count_t>(samples.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: soundgen SOUND_TABLE PACK_DIR\n";
    return 2;
  }
  std::vector<Job> jobs;
  try {
    jobs = loadTable(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "soundgen: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  const fs::path sounds = fs::path(argv[2]) / "sounds";
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  std::mutex logMutex;
  auto worker = [&] {
    // The atomic counter hands each index to one worker, and a worker stops once its index is past
    // the end. The jobs do not change while threads run, so reading them needs no lock.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      const auto& job = jobs[i];
      try {
        // The seed comes from the name, so neither the order of the table nor the thread that
        // takes the job affects it.
        auto sound =
            soundgen::synthesize(job.recipe, static_cast<uint32_t>(std::hash<std::string>{}(job.name)));
        bool ok =
            write(sounds / (job.name + ".ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, sound.samples,
                  sound.loop) &&
            write(sounds / (job.name + ".caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, sound.samples, sound.loop);
        // Joins the path of synthesis errors: the sound is logged and counted, and the worker goes
        // on with the next.
        if (!ok) throw std::runtime_error("cannot write");
      } catch (const std::exception& e) {
        std::lock_guard lock(logMutex);
        std::cerr << "soundgen: " << job.name << ": " << e.what() << "\n";
        ++failures;
      }
    }
  };
  std::vector<std::thread> threads;
  // hardware_concurrency may return 0 when the count is unknown; one worker then does all the
  // work.
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
    threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  std::cout << "soundgen: " << jobs.size() << " sounds (" << failures << " failed)\n";
  return failures == 0 ? 0 : 1;
}
