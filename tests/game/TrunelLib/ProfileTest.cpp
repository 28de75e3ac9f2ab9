// The player's profile: what loadAttribute answers, what every saveAttribute leaves in the file, and
// that a damaged file or an interrupted write never costs the player what was saved before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "game/TrunelLib/Data.h"
#include "game/TrunelLib/Profile.h"
#include "support/TestPaths.h"

namespace TrunelLib {
namespace {

using nlohmann::json;

// Runs the profile against real files in a temporary folder. A test usually plants raw text where
// the profile lives, constructs a Profile, which reads the file at that moment, then saves
// attributes and parses the file again to see what reached the disk. Data joins the files, the log
// and a clock with a given start, and is shared by the profiles of one test, so a second Profile
// shows what a restart would load. Printed lines are collected through the log's tap.
class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() {
    // The tap hands over a view, so the text is copied into a string of its own to be looked up
    // later.
    log.setTap([this](std::string_view line) { printed.emplace_back(line); });
  }

  std::filesystem::path file() const { return files.documentPath(Data::kProfileFile); }
  // The temporary stream closes at the end of the statement, so the content is on disk before a
  // Profile reads it. Binary mode keeps the bytes as given.
  void writeFile(const std::string& content) const { std::ofstream(file(), std::ios::binary) << content; }
  // A missing file makes value() throw, which fails the test instead of passing as an empty
  // profile.
  json fileContent() const { return json::parse(engine::Files::read(file()).value()); }
  bool printedLine(const std::string& line) const {
    return std::find(printed.begin(), printed.end(), line) != printed.end();
  }

  // Declaration order is construction order: the folder and the log must exist before the files,
  // and all of them before the data.
  testing_support::TempDir dir;
  engine::Log log;
  engine::Clock clock{1'700'000'000};
  engine::Files files{dir.path(), dir.path() / "res", log};
  Data data{files, log, clock};
  std::vector<std::string> printed;
};

TEST_F(ProfileTest, FreshInstallStartsEmptyAndTheFirstSaveCreatesTheFile) {
  Profile profile(data);
  EXPECT_TRUE(printedLine("No user profile saved"));
  EXPECT_EQ(profile.loadAttribute("M.score", 5), 5);
  // Neither constructing a profile nor reading a default writes anything; the first save does.
  EXPECT_FALSE(engine::Files::exists(file()));

  profile.saveAttribute("M.score", 5);
  EXPECT_EQ(fileContent(), json({{"M.score", 5}}));
  EXPECT_TRUE(printedLine("Saved user profile"));
}

TEST_F(ProfileTest, LoadAttributeAnswersTheDefaultOnlyForAbsentNullAndFalse) {
  writeFile(R"({"false": false, "zero": 0, "empty": "", "null": null, "true": true,
               "list": [1, 2], "text": "tulips", "table": {"a": 1}})");
  Profile profile(data);
  struct Case {
    const char* key;
    json expected;
  };
  // Zero, the empty string and an empty-looking value are still values and come back as saved. A
  // saved false isn't: with a default given, it can't be told from a missing key.
  const std::vector<Case> cases = {
      {"absent", "default"}, {"false", "default"}, {"null", "default"},           {"zero", 0},
      {"empty", ""},         {"true", true},       {"list", json::array({1, 2})}, {"text", "tulips"},
      {"table", {{"a", 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(profile.loadAttribute(c.key, "default"), c.expected) << c.key;
}

TEST_F(ProfileTest, EverySaveRewritesTheWholeFileAndNullRemovesTheKey) {
  writeFile(R"({"M.score": 7, "M.volume": 1})");
  Profile profile(data);
  struct Step {
    const char* key;
    json value;
    json fileAfter;
  };
  // The steps build on each other. Saving false stores it, unlike null, which erases the key;
  // erasing a key that was never there leaves the content as it was.
  const std::vector<Step> steps = {
      {"M.score", 8, {{"M.score", 8}, {"M.volume", 1}}},
      {"M.firstLaunch", false, {{"M.score", 8}, {"M.volume", 1}, {"M.firstLaunch", false}}},
      {"M.volume", nullptr, {{"M.score", 8}, {"M.firstLaunch", false}}},
      {"M.absent", nullptr, {{"M.score", 8}, {"M.firstLaunch", false}}},
      {"M.farmUnlockedItems",
       {1, 4},
       {{"M.score", 8}, {"M.firstLaunch", false}, {"M.farmUnlockedItems", {1, 4}}}},
  };
  for (const auto& s : steps) {
    profile.saveAttribute(s.key, s.value);
    EXPECT_EQ(fileContent(), s.fileAfter) << s.key;
    EXPECT_EQ(profile.attributes(), s.fileAfter) << s.key;
  }
  // A new profile has only the file to go by, so this shows that the list survives on disk and not
  // just in memory.
  EXPECT_EQ(Profile(data).loadAttribute("M.farmUnlockedItems", nullptr), json({1, 4}));
}

TEST_F(ProfileTest, ADamagedFileStartsEmptyAndIsReplacedByTheNextSave) {
  // Text that parses can be damage too: a list, a number, a string or null isn't a table of
  // attributes, and is treated like broken text.
  for (const std::string content : {"", "{\"M.score\": 9", "not json", "[1, 2]", "42", "\"text\"", "null"}) {
    writeFile(content);
    Profile profile(data);
    EXPECT_TRUE(profile.attributes().empty()) << content;
    EXPECT_EQ(profile.loadAttribute("M.score", 5), 5) << content;
    profile.saveAttribute("M.score", 6);
    EXPECT_EQ(fileContent(), json({{"M.score", 6}})) << content;
  }
}

TEST_F(ProfileTest, AWriteCutOffBeforeItsRenameLeavesTheOldProfileWhole) {
  writeFile(R"({"M.score": 12, "M.currentBonus": 3})");
  // What a crash mid-save leaves behind: a half-written temporary file beside the profile.
  std::ofstream(file().string() + ".tmp") << R"({"M.score": 13, "M.curr)";
  Profile profile(data);
  EXPECT_EQ(profile.loadAttribute("M.score", 5), 12);
  EXPECT_EQ(profile.loadAttribute("M.currentBonus", 0), 3);

  // The leftover must not block the next save, and the bonus, which this save doesn't touch, must
  // be carried over from the old file.
  profile.saveAttribute("M.score", 13);
  EXPECT_EQ(fileContent(), json({{"M.score", 13}, {"M.currentBonus", 3}}));
}

TEST_F(ProfileTest, AStaleTemporaryIsSteppedAroundAndAFailedWriteKeepsTheValueInMemory) {
  writeFile(R"({"M.score": 12})");
  Profile profile(data);
  // A folder left where the temporary file goes: every save failed while it stood there.
  std::filesystem::create_directory(file().string() + ".tmp");
  profile.saveAttribute("M.score", 13);
  EXPECT_EQ(fileContent(), json({{"M.score", 13}}));

  // A profile that can't be replaced (a folder in its place): the save fails and says so, the value
  // stays in memory and the next save that can writes it.
  std::filesystem::remove(file());
  // The inner folder keeps the obstacle from being empty, so a plain remove can't clear it out of
  // the way either.
  std::filesystem::create_directories(file() / "inside");
  profile.saveAttribute("M.score", 14);
  EXPECT_EQ(profile.loadAttribute("M.score", 5), 14);
  EXPECT_TRUE(printedLine("The user profile could not be saved"));
  std::filesystem::remove_all(file());
  // Saving another key also writes the 14 that failed before, because each save writes all
  // attributes held in memory.
  profile.saveAttribute("M.volume", 1);
  EXPECT_EQ(fileContent(), json({{"M.score", 14}, {"M.volume", 1}}));
}

TEST_F(ProfileTest, DeleteUserRemovesTheFileAndIsTrueWhenThereWasNone) {
  writeFile("{}");
  EXPECT_TRUE(data.deleteUser());
  EXPECT_FALSE(engine::Files::exists(file()));
  EXPECT_TRUE(printedLine("file removed"));
  EXPECT_TRUE(data.deleteUser());
}

TEST_F(ProfileTest, LogAppendsDatedLines) {
  data.log("first");
  data.log("second");
  const std::string content = engine::Files::read(files.documentPath(Data::kLogFile)).value();
  // Two line ends mean that the second call added to the file instead of replacing it.
  ASSERT_EQ(std::count(content.begin(), content.end(), '\n'), 2);
  EXPECT_NE(content.find(": first\n"), std::string::npos);
  EXPECT_NE(content.find(": second\n"), std::string::npos);
  EXPECT_TRUE(content.ends_with(": second\n"));
}

}  // namespace
}  // namespace TrunelLib
