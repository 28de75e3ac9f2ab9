// The asset pack holds every resource the game names: the committed list of required paths, and every
// literal resource path and sound name in the game's own sources, so later work keeps the pack complete.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/tools/PackFiles.h"

namespace fs = std::filesystem;
using pack_test::pngSize;

namespace {

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Literal resource paths, literal path prefixes (a constant the code completes, like "images/UI/use_") and
// sound names handed to soundPath in every source file under game/.
struct SourceNames {
  std::set<std::string> paths, prefixes, sounds;
};

// Works on the raw text, so a literal inside a comment counts as well. The sets fold repeated
// names into one check each.
SourceNames scanGameSources() {
  SourceNames out;
  // The closing quote must follow the allowed characters directly, so a literal with a space or a
  // format sign such as % is not picked up.
  const std::regex path(
      R"re("((?:images|sounds|cross_v3|cross_icon|lib_ads|languages|gdpr)/[A-Za-z0-9_./-]*)")re");
  // Font names stand without a folder, so they are later looked up at the root of the pack.
  const std::regex font(R"re("([A-Za-z0-9_-]+\.(?:ttf|fnt))")re");
  const std::regex sound(R"re(soundPath\(\s*"([A-Za-z0-9_/]+)"\s*\))re");
  for (const auto& e : fs::recursive_directory_iterator(pack_test::sourceDir() / "game")) {
    if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
    const std::string text = slurp(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it) {
      const std::string p = (*it)[1];
      // "images/a.png" becomes a path and "images/UI/use_" a prefix; a name with a dot but none of
      // these endings is left out of both sets.
      if (p.ends_with(".png") || p.ends_with(".ogg") || p.ends_with(".caf") || p.ends_with(".json"))
        out.paths.insert(p);
      else if (p.find('.') == std::string::npos)
        out.prefixes.insert(p);
    }
    for (std::sregex_iterator it(text.begin(), text.end(), font), end; it != end; ++it)
      out.paths.insert((*it)[1]);
    for (std::sregex_iterator it(text.begin(), text.end(), sound), end; it != end; ++it)
      out.sounds.insert((*it)[1]);
  }
  return out;
}

bool anyPackFileStartsWith(const std::string& prefix) {
  // "images/UI/use_" splits into the folder images/UI and the stem "use_". A prefix ending in a
  // slash has an empty stem, so any entry in that folder satisfies it.
  fs::path dir = testing_support::pack_dir() / fs::path(prefix).parent_path();
  const std::string stem = fs::path(prefix).filename().string();
  // Iterating over a folder that does not exist would throw; returning false turns it into an
  // ordinary failed expectation that names the prefix.
  if (!fs::is_directory(dir)) return false;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with(stem)) return true;
  return false;
}

}  // namespace

TEST(AssetPack, HoldsEveryRequiredPathAtItsSize) {
  std::ifstream list(pack_test::sourceDir() / "assets/required-paths.txt");
  ASSERT_TRUE(list) << "assets/required-paths.txt is missing";
  std::string line;
  int checked = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string path, size;
    // A line holds a path and optionally a size such as "96x130". Without the second field size
    // stays empty and only the file's presence, and for a PNG its readability, is checked.
    fields >> path >> size;
    const fs::path file = testing_support::pack_dir() / path;
    ++checked;
    EXPECT_TRUE(fs::is_regular_file(file)) << "missing from the pack: " << path;
    // A missing file has already been reported above, so the loop moves on and the remaining lines
    // still get checked.
    if (!path.ends_with(".png") || !fs::is_regular_file(file)) continue;
    auto base = pngSize(file);
    // An ASSERT ends the whole test at this file, because base is dereferenced just below.
    ASSERT_TRUE(base) << path << " is not a PNG";
    if (!size.empty()) {
      EXPECT_EQ(std::to_string(base->w) + "x" + std::to_string(base->h), size) << path;
    }
  }
  // Guards against a list that is empty or cut short, which would otherwise pass with little or
  // nothing checked.
  EXPECT_GT(checked, 500);
}

TEST(AssetPack, EveryImageHasItsHdTwinAtTwiceTheSize) {
  for (const auto& e : fs::recursive_directory_iterator(testing_support::pack_dir())) {
    const std::string name = e.path().filename().string();
    // The -hd files are reached through their base image, so one without a base image goes
    // unnoticed here.
    if (!e.is_regular_file() || e.path().extension() != ".png" || name.ends_with("-hd.png")) continue;
    if (name == "open_sans_regular_64.png") continue;  // a bitmap font's atlas has no twin
    auto base = pngSize(e.path());
    auto hd = pngSize(pack_test::hdPath(e.path().string()));
    ASSERT_TRUE(base && hd) << "no -hd twin for " << e.path();
    // A base image of 100 by 50 needs a twin of exactly 200 by 100.
    EXPECT_EQ(hd->w, base->w * 2) << e.path();
    EXPECT_EQ(hd->h, base->h * 2) << e.path();
  }
}

TEST(AssetPack, HoldsEveryResourceTheGameSourcesName) {
  const SourceNames names = scanGameSources();
  for (const auto& p : names.paths)
    EXPECT_TRUE(fs::exists(testing_support::pack_dir() / p)) << "named in game/: " << p;
  for (const auto& p : names.prefixes)
    EXPECT_TRUE(anyPackFileStartsWith(p)) << "no pack file completes the prefix named in game/: " << p;
  // Each sound needs both formats: "a/b" requires sounds/a/b.ogg and sounds/a/b.caf.
  for (const auto& s : names.sounds)
    for (const char* ext : {".ogg", ".caf"})
      EXPECT_TRUE(fs::exists(testing_support::pack_dir() / ("sounds/" + s + ext)))
          << "sound named in game/: " << s << ext;
}
