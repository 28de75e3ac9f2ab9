// Every sound of the pack decodes in both encodings, is short and audible, and a loop joins its end to its
// start without a click.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "tests/tools/PackFiles.h"

namespace fs = std::filesystem;

namespace {

std::vector<float> decode(const fs::path& file, int* rate) {
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  *rate = info.samplerate;
  return samples;
}

}  // namespace

TEST(SoundPack, EverySoundDecodesInBothEncodingsAndLoopsJoinSmoothly) {
  std::ifstream in(pack_test::sourceDir() / "assets/sounds/sounds.json");
  const auto table = nlohmann::json::parse(in);
  int checked = 0;
  for (const auto& entry : table["sounds"]) {
    std::vector<std::string> names;
    if (entry.contains("name")) names.push_back(entry["name"]);
    for (const auto& n : entry.value("names", nlohmann::json::array()))
      names.push_back(n.is_string() ? n.get<std::string>() : n["name"].get<std::string>());
    const bool loop = entry["kind"] == "loop" || entry["kind"] == "music";
    for (const auto& name : names) {
      for (const char* ext : {".ogg", ".caf"}) {
        SCOPED_TRACE(name + ext);
        int rate = 0;
        auto s = decode(testing_support::pack_dir() / "sounds" / (name + ext), &rate);
        ASSERT_FALSE(s.empty());
        double seconds = static_cast<double>(s.size()) / rate;
        EXPECT_LE(seconds, 20.0);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f);
        if (loop) {
          // A click is a jump at the seam larger than any step inside the sound.
          float largestStep = 0;
          for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
          EXPECT_LE(std::fabs(s.back() - s.front()), largestStep * 1.2f)
              << "the loop clicks where it restarts";
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 300);
}
