// The sprite-sheet data modules: transcribed frames and sequences, and the consistency of every sheet.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/TrunelLib/data/ArtData.h"

namespace TrunelLib::data {
namespace {

// Turns a failed lookup into an exception that names the module, so the tests can chain straight
// into its sheet or sequences. The reference is to the module the lookup found, not to a copy,
// which lets callers bind references to its parts.
const SheetModule& module(std::string_view name) {
  const SheetModule* found = find_sheet(name);
  if (found == nullptr) throw std::runtime_error("no sheet module " + std::string(name));
  return *found;
}

// One expected module with one sampled frame. A module may appear in several cases with different
// samples, as the age gate does, and each repeats the sheet's size and frame count.
struct SheetCase {
  std::string name;
  SheetForm form;
  std::string image;
  int width, height, frameCount;
  int sample;  // a frame number whose rectangle is checked
  int x, y, frameWidth, frameHeight;
};

// Cases print as their module's name in test listings.
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name << " frame " << c.sample; }

class SheetModules : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetModules, MatchTheirSheets) {
  const SheetCase& c = GetParam();
  const SheetModule& m = module(c.name);
  EXPECT_EQ(m.form, c.form);
  EXPECT_EQ(m.image, c.image);
  EXPECT_EQ(m.sheet.sheetContentWidth, c.width);
  EXPECT_EQ(m.sheet.sheetContentHeight, c.height);
  ASSERT_EQ(static_cast<int>(m.sheet.frames.size()), c.frameCount);
  // Frames are asked for by number from 1, not by vector index. A number the sheet lacks gives
  // null, so the next check has to stop the test before the pointer is used.
  const Frame* f = m.sheet.frame(c.sample);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->x, c.x);
  EXPECT_EQ(f->y, c.y);
  EXPECT_EQ(f->width, c.frameWidth);
  EXPECT_EQ(f->height, c.frameHeight);
}

// The age gate samples sit where its layout changes: frame 80 ends the regular grid, 84 ends the
// column below it and 85 stands beside that column. The two jet modules describe the same image in
// different forms.
INSTANTIATE_TEST_SUITE_P(
    Transcribed, SheetModules,
    testing::Values(SheetCase{"images.parental_gate.age_gate", SheetForm::SheetWithSequences,
                              "images/parental_gate/age_gate.png", 243, 978, 85, 1, 2, 2, 45, 45},
                    SheetCase{"images.parental_gate.age_gate", SheetForm::SheetWithSequences,
                              "images/parental_gate/age_gate.png", 243, 978, 85, 80, 198, 737, 45, 45},
                    SheetCase{"images.parental_gate.age_gate", SheetForm::SheetWithSequences,
                              "images/parental_gate/age_gate.png", 243, 978, 85, 84, 2, 933, 45, 45},
                    SheetCase{"images.parental_gate.age_gate", SheetForm::SheetWithSequences,
                              "images/parental_gate/age_gate.png", 243, 978, 85, 85, 51, 786, 45, 45},
                    SheetCase{"images.scene_5_1.valve", SheetForm::Indexed, "images/scene_5_1/valve.png", 64,
                              128, 3, 3, 2, 50, 47, 22},
                    SheetCase{"images.scene_5_1.valve-hd", SheetForm::Indexed,
                              "images/scene_5_1/valve-hd.png", 128, 256, 3, 3, 4, 100, 94, 44},
                    SheetCase{"images.sprites_.buterfly_.buterfly__UntitledSheet", SheetForm::SpriteSheet,
                              "images/sprites_/buterfly_/buterfly__UntitledSheet.png", 33, 82, 2, 2, 2, 44,
                              31, 38},
                    SheetCase{"images.sprites_.coin_.coin_UntitledSheet", SheetForm::SpriteSheet,
                              "images/sprites_/coin_/coin_UntitledSheet.png", 59, 242, 4, 4, 2, 185, 57, 57},
                    SheetCase{"images.sprites_.coin_.coin_UntitledSheet", SheetForm::SpriteSheet,
                              "images/sprites_/coin_/coin_UntitledSheet.png", 59, 242, 4, 2, 2, 63, 57, 57},
                    SheetCase{"images.sprites_.crow_.crow_UntitledSheet", SheetForm::SpriteSheet,
                              "images/sprites_/crow_/crow_UntitledSheet.png", 51, 280, 6, 4, 2, 2, 49, 43},
                    SheetCase{"images.sprites_.farm.animations", SheetForm::Indexed,
                              "images/sprites_/farm/animations.png", 256, 256, 8, 4, 2, 63, 89, 57},
                    SheetCase{"images.sprites_.farm.animations-hd", SheetForm::Indexed,
                              "images/sprites_/farm/animations-hd.png", 512, 512, 8, 4, 4, 126, 178, 114},
                    SheetCase{"images.sprites_.jet.jetAnimation", SheetForm::Indexed,
                              "images/sprites_/jet/jet_jet.png", 85, 217, 3, 3, 2, 148, 83, 69},
                    SheetCase{"images.sprites_.jet.jet_jet", SheetForm::SpriteSheet,
                              "images/sprites_/jet/jet_jet.png", 85, 217, 3, 1, 2, 2, 83, 69},
                    SheetCase{"images.sprites_.mouse_.mouse_1_1", SheetForm::SpriteSheet,
                              "images/sprites_/mouse_/mouse_1_1.png", 78, 148, 4, 4, 2, 113, 76, 35},
                    SheetCase{"images.sprites_.pump", SheetForm::Indexed, "images/sprites_/pump.png", 32, 64,
                              2, 2, 2, 27, 22, 23},
                    SheetCase{"images.sprites_.pump-hd", SheetForm::Indexed, "images/sprites_/pump-hd.png",
                              64, 128, 2, 1, 4, 4, 44, 46},
                    SheetCase{"images.sprites_.spider_.spider_UntitledSheet", SheetForm::SpriteSheet,
                              "images/sprites_/spider_/spider_UntitledSheet.png", 32, 286, 8, 8, 2, 254, 30,
                              32},
                    SheetCase{"images.sprites_.spray", SheetForm::Indexed, "images/sprites_/spray.png", 128,
                              128, 2, 2, 46, 2, 42, 76},
                    SheetCase{"images.sprites_.spray-hd", SheetForm::Indexed, "images/sprites_/spray-hd.png",
                              256, 256, 2, 2, 92, 4, 84, 152}));

struct SequenceCase {
  std::string module;
  std::string name;
  std::vector<int> frames;
  double time;
  int loopCount;
};

// The module name alone identifies a case, as each sequence module is listed once.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.module; }

class SequenceModules : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceModules, HoldTheirOneSequence) {
  const SequenceCase& c = GetParam();
  const SheetModule& m = module(c.module);
  // Has to stop the test on failure, because front on an empty vector is undefined.
  ASSERT_EQ(m.sequenceData.size(), 1u);
  const Sequence& s = m.sequenceData.front();
  EXPECT_EQ(s.name, c.name);
  // Order and repeats both count: the jet's 1, 2, 3, 2 shows frame 2 twice, on the way up and on
  // the way back.
  EXPECT_EQ(s.frames, c.frames);
  EXPECT_DOUBLE_EQ(s.time, c.time);
  EXPECT_EQ(s.loopCount, c.loopCount);
}

INSTANTIATE_TEST_SUITE_P(
    Transcribed, SequenceModules,
    testing::Values(
        SequenceCase{"images.sprites_.buterfly_.buterfly_fly_1", "buterfly_fly_1", {1, 2}, 200, 0},
        SequenceCase{"images.sprites_.coin_.coin_roll", "coin_roll", {1, 2, 3, 4}, 400, 0},
        SequenceCase{"images.sprites_.crow_.crow_fly", "crow_fly", {4, 6, 1, 2, 3, 5}, 600, 0},
        SequenceCase{"images.sprites_.jet.jet", "jet", {1, 2, 3, 2}, 240, 0},
        SequenceCase{"images.sprites_.mouse_.mouse_1", "mouse_1", {2, 1, 2, 3}, 400, 0},
        SequenceCase{"images.sprites_.spider_.spider_walk", "spider_walk", {4, 8, 4, 3}, 800, 0},
        SequenceCase{"images.sprites_.spider_.spider_eyeroll", "spider_eyeroll", {7, 2, 6, 1, 5}, 1000, 0}));

TEST(SheetData, AgeGateSequencePlaysEveryFrameForEver) {
  const SheetModule& gate = module("images.parental_gate.age_gate");
  ASSERT_EQ(gate.sequenceData.size(), 1u);
  const Sequence& s = gate.sequenceData.front();
  EXPECT_EQ(s.name, "age_gate");
  // Guards the fixed 85 steps of the loop below, which index the list directly.
  ASSERT_EQ(s.frames.size(), 85u);
  for (int i = 0; i < 85; ++i) EXPECT_EQ(s.frames[i], i + 1);
  EXPECT_DOUBLE_EQ(s.time, 3119.997803);
  EXPECT_EQ(s.loopCount, 0);
}

// The pitch of 49 is a 45 pixel frame plus a gap of 4. Frame 80 has column 79 % 5 = 4 and row 79 /
// 5 = 15, giving x 198 and y 737, the same place the sampled case expects.
TEST(SheetData, AgeGateFillsSixteenRowsOfFiveOnItsPitch) {
  const Sheet& sheet = module("images.parental_gate.age_gate").sheet;
  for (int n = 1; n <= 80; ++n) {
    // frame answers null beyond the sheet's range, so these loop bounds must stay within its 85
    // frames.
    const Frame& f = *sheet.frame(n);
    EXPECT_EQ(f.x, 2 + 49 * ((n - 1) % 5)) << n;
    EXPECT_EQ(f.y, 2 + 49 * ((n - 1) / 5)) << n;
  }
  // After the grid the numbering runs down the first column instead of across. The heights
  // continue the pitch, 2 + 49 * 16 = 786 and then 49 more each time, so frame 82 is below 81 and
  // not to its right.
  const int columnY[] = {786, 835, 884, 933};
  for (int n = 81; n <= 84; ++n) {
    EXPECT_EQ(sheet.frame(n)->x, 2);
    EXPECT_EQ(sheet.frame(n)->y, columnY[n - 81]);
  }
}

TEST(SheetData, CoinFramesStandInOneColumnWithAFourPixelGap) {
  const Sheet& sheet = module("images.sprites_.coin_.coin_UntitledSheet").sheet;
  // Each step is 61, a 57 pixel frame plus the gap of 4. The last frame ends at 185 + 57 = 242,
  // exactly the sheet's height.
  const int y[] = {2, 63, 124, 185};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(sheet.frame(n)->x, 2);
    EXPECT_EQ(sheet.frame(n)->y, y[n - 1]);
  }
}

TEST(SheetData, CrowFramesStandInPlayOrderFromTheTop) {
  const Sheet& sheet = module("images.sprites_.crow_.crow_UntitledSheet").sheet;
  // The play order is 4, 6, 1, 2, 3, 5, so a frame's number says nothing about its position: frame
  // 1 is third from the top.
  const std::vector<int>& order = module("images.sprites_.crow_.crow_fly").sequenceData.front().frames;
  // Starts at 1 so that each frame can be compared with the one played before it.
  for (std::size_t i = 1; i < order.size(); ++i)
    EXPECT_LT(sheet.frame(order[i - 1])->y, sheet.frame(order[i])->y);
  EXPECT_EQ(sheet.frame(4)->y, 2);
}

TEST(SheetData, OnlyTheTurningDucksAreTrimmed) {
  for (const SheetModule& m : all_sheets()) {
    for (int n = 1; n <= static_cast<int>(m.sheet.frames.size()); ++n) {
      // The prefix matches the base module and its -hd twin, so frame 4 must be trimmed in both
      // and no other frame in any sheet may be.
      const bool ducks = m.name.starts_with("images.sprites_.farm.animations") && n == 4;
      EXPECT_EQ(m.sheet.frame(n)->trimmed, ducks) << m.name << " frame " << n;
    }
  }
  const Sheet& farm = module("images.sprites_.farm.animations").sheet;
  // The drawn part of this frame is 89 by 57 inside a full frame of 97 by 59. The offset 0, 2
  // leaves 2 pixels empty above, since 2 + 57 = 59, and 8 empty on the right.
  const Frame& ducks = *farm.frame(4);
  EXPECT_EQ(ducks.sourceX, 0);
  EXPECT_EQ(ducks.sourceY, 2);
  // The untrimmed frame 3 has the same full size, so switching between the two keeps one common
  // box.
  EXPECT_EQ(ducks.sourceWidth, farm.frame(3)->width);
  EXPECT_EQ(ducks.sourceHeight, farm.frame(3)->height);
  EXPECT_EQ(ducks.sourceWidth, 97);
  EXPECT_EQ(ducks.sourceHeight, 59);
}

TEST(SheetData, EveryFrameLiesInsideItsSheetWithoutOverlappingAnother) {
  for (const SheetModule& m : all_sheets()) {
    const Sheet& s = m.sheet;
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
      const Frame& f = s.frames[i];
      EXPECT_GT(f.width, 0) << m.name;
      EXPECT_GT(f.height, 0) << m.name;
      EXPECT_GE(f.x, 0) << m.name;
      EXPECT_GE(f.y, 0) << m.name;
      // A frame may end exactly on the sheet's edge, hence less than or equal.
      EXPECT_LE(f.x + f.width, s.sheetContentWidth) << m.name << " frame " << i + 1;
      EXPECT_LE(f.y + f.height, s.sheetContentHeight) << m.name << " frame " << i + 1;
      // The drawn rectangle lies inside its full frame.
      EXPECT_GE(f.sourceX, 0);
      EXPECT_GE(f.sourceY, 0);
      EXPECT_LE(f.sourceX + f.width, f.sourceWidth) << m.name << " frame " << i + 1;
      EXPECT_LE(f.sourceY + f.height, f.sourceHeight) << m.name << " frame " << i + 1;
      // Looking only at earlier frames tests each pair once and never sets a frame against itself.
      for (std::size_t j = 0; j < i; ++j) {
        const Frame& g = s.frames[j];
        // Two rectangles are apart when one ends at or before the other's start on either axis, so
        // touching edges are allowed. The first two coin frames pass on y: 2 + 57 = 59, which is
        // not past 63.
        const bool apart =
            f.x + f.width <= g.x || g.x + g.width <= f.x || f.y + f.height <= g.y || g.y + g.height <= f.y;
        EXPECT_TRUE(apart) << m.name << " frames " << j + 1 << " and " << i + 1 << " overlap";
      }
    }
  }
}

TEST(SheetData, FormsCarryWhatTheirCallersRead) {
  std::set<std::string> names;
  for (const SheetModule& m : all_sheets()) {
    // insert reports false for a name already in the set. Names must be unique because modules are
    // looked up by them.
    EXPECT_TRUE(names.insert(m.name).second) << "two modules named " << m.name;
    // Sheet and image go together: the pure sequence form has neither, and each other form has
    // both.
    const bool hasSheet = m.form != SheetForm::Sequences;
    EXPECT_EQ(!m.sheet.frames.empty(), hasSheet) << m.name;
    EXPECT_EQ(!m.image.empty(), hasSheet) << m.name;
    // SheetWithSequences is the one form that satisfies both this and hasSheet.
    const bool hasSequences = m.form == SheetForm::Sequences || m.form == SheetForm::SheetWithSequences;
    EXPECT_EQ(!m.sequenceData.empty(), hasSequences) << m.name;
    // Checked in one direction only, since an Indexed module may also come without an index, as
    // jetAnimation does.
    if (m.form != SheetForm::Indexed) {
      EXPECT_FALSE(m.frameIndex) << m.name;
    }
    EXPECT_EQ(m.sequencesKeyedByName, m.name == "images.sprites_.jet.jet") << m.name;
  }
  // The sixteen different modules in the sheet cases and the seven in the sequence cases make 23,
  // so a new module needs a case and a higher count here.
  EXPECT_EQ(names.size(), 23u);
}

// Every sequence names frames its sheet has: a sequence module's frames are those of the sheet module it
// is paired with.
TEST(SheetData, SequencesReferenceExistingFrames) {
  // Sequence module first, then the sheet it plays from. The age gate carries both and is paired
  // with itself, and the spider's sheet serves two sequences.
  const std::pair<const char*, const char*> pairs[] = {
      {"images.parental_gate.age_gate", "images.parental_gate.age_gate"},
      {"images.sprites_.buterfly_.buterfly_fly_1", "images.sprites_.buterfly_.buterfly__UntitledSheet"},
      {"images.sprites_.coin_.coin_roll", "images.sprites_.coin_.coin_UntitledSheet"},
      {"images.sprites_.crow_.crow_fly", "images.sprites_.crow_.crow_UntitledSheet"},
      {"images.sprites_.jet.jet", "images.sprites_.jet.jet_jet"},
      {"images.sprites_.mouse_.mouse_1", "images.sprites_.mouse_.mouse_1_1"},
      {"images.sprites_.spider_.spider_walk", "images.sprites_.spider_.spider_UntitledSheet"},
      {"images.sprites_.spider_.spider_eyeroll", "images.sprites_.spider_.spider_UntitledSheet"},
  };
  std::size_t checked = 0;
  for (const auto& [sequences, sheet] : pairs) {
    for (const Sequence& s : module(sequences).sequenceData) {
      ASSERT_FALSE(s.frames.empty());
      for (int n : s.frames) EXPECT_NE(module(sheet).sheet.frame(n), nullptr) << sequences << " frame " << n;
      ++checked;
    }
  }
  // Counting the sequences of all modules catches one that is absent from the pairs above, which
  // the loop alone would pass over in silence.
  std::size_t all = 0;
  for (const SheetModule& m : all_sheets()) all += m.sequenceData.size();
  EXPECT_EQ(checked, all) << "a sequence module is not paired with its sheet here";
}

TEST(SheetData, HdTwinsDoubleEveryNumberOfTheirBase) {
  // These are the base modules that have a -hd twin; jetAnimation is Indexed too but is not among
  // them.
  for (const char* base : {"images.scene_5_1.valve", "images.sprites_.farm.animations",
                           "images.sprites_.pump", "images.sprites_.spray"}) {
    const SheetModule& b = module(base);
    const SheetModule& hd = module(std::string(base) + "-hd");
    EXPECT_EQ(hd.form, SheetForm::Indexed);
    // Frame names and numbers are shared as they are, so a caller can switch between the twins
    // without changing the names it asks for.
    EXPECT_EQ(hd.frameIndex, b.frameIndex);
    // Drops the four characters of .png before adding the suffix: valve.png becomes valve-hd.png.
    EXPECT_EQ(hd.image, b.image.substr(0, b.image.size() - 4) + "-hd.png");
    EXPECT_EQ(hd.sheet.sheetContentWidth, 2 * b.sheet.sheetContentWidth);
    EXPECT_EQ(hd.sheet.sheetContentHeight, 2 * b.sheet.sheetContentHeight);
    ASSERT_EQ(hd.sheet.frames.size(), b.sheet.frames.size());
    for (std::size_t i = 0; i < b.sheet.frames.size(); ++i) {
      const Frame& f = b.sheet.frames[i];
      const Frame& h = hd.sheet.frames[i];
      // Comparing all eight numbers as one vector shows the whole frame on a failure. For spray
      // frame 2 the base position and size 46, 2, 42, 76 become 92, 4, 84, 152.
      EXPECT_EQ(
          std::vector({h.x, h.y, h.width, h.height, h.sourceX, h.sourceY, h.sourceWidth, h.sourceHeight}),
          std::vector({2 * f.x, 2 * f.y, 2 * f.width, 2 * f.height, 2 * f.sourceX, 2 * f.sourceY,
                       2 * f.sourceWidth, 2 * f.sourceHeight}));
      EXPECT_EQ(h.trimmed, f.trimmed);
    }
  }
}

TEST(SheetData, ModulesOfOneImageAgreeOnItsFrames) {
  const Sheet& indexed = module("images.sprites_.jet.jetAnimation").sheet;
  const Sheet& sprite = module("images.sprites_.jet.jet_jet").sheet;
  EXPECT_EQ(indexed.sheetContentWidth, sprite.sheetContentWidth);
  EXPECT_EQ(indexed.sheetContentHeight, sprite.sheetContentHeight);
  // The loop indexes both lists by the first one's size, so the counts must agree before it
  // starts.
  ASSERT_EQ(indexed.frames.size(), sprite.frames.size());
  for (std::size_t i = 0; i < indexed.frames.size(); ++i) {
    EXPECT_EQ(indexed.frames[i].x, sprite.frames[i].x);
    EXPECT_EQ(indexed.frames[i].y, sprite.frames[i].y);
  }
}

TEST(SheetData, FrameIndexNamesFramesByNumber) {
  struct Case {
    const char* module;
    const char* frame;
    int number;
  };
  // Base modules use names ending in -hd as well, so that suffix in a frame name does not tell
  // which twin it belongs to.
  for (const Case& c :
       {Case{"images.scene_5_1.valve", "valve_2-hd", 2}, Case{"images.scene_5_1.valve-hd", "valve_3-hd", 3},
        Case{"images.sprites_.farm.animations", "ducks_headturn-hd", 4},
        Case{"images.sprites_.farm.animations", "rooster_sound-hd", 8},
        Case{"images.sprites_.pump", "pump_water1", 1}, Case{"images.sprites_.spray", "spray_02-hd", 2}}) {
    EXPECT_EQ(module(c.module).getFrameIndex(c.frame), c.number) << c.module << " " << c.frame;
  }
  EXPECT_EQ(module("images.sprites_.farm.animations").frameIndex->size(), 8u);
  // A missing name gives nullopt, and so does any name asked of a module without an index, as the
  // jet shows below. Callers do not have to test for the index first.
  EXPECT_EQ(module("images.sprites_.pump").getFrameIndex("pump_water3"), std::nullopt);
  const SheetModule& jet = module("images.sprites_.jet.jetAnimation");
  EXPECT_FALSE(jet.frameIndex);
  EXPECT_EQ(jet.getFrameIndex("jet_1"), std::nullopt);
}

TEST(SheetData, SpriteHelperModulesAnswerFreshRecordsAtEachCall) {
  const SheetModule& sheet = module("images.sprites_.coin_.coin_UntitledSheet");
  // A copy of our own: moving its first frame and dropping its last must leave the module's next
  // answer at four frames with the first at x 2.
  Sheet changed = sheet.getSpriteSheetData();
  changed.frames[0].x = 99;
  changed.frames.pop_back();
  EXPECT_EQ(sheet.getSpriteSheetData().frames.size(), 4u);
  EXPECT_EQ(sheet.getSpriteSheetData().frames[0].x, 2);

  const SheetModule& roll = module("images.sprites_.coin_.coin_roll");
  std::vector<Sequence> sequences = roll.getAnimationSequences();
  // The same for sequences: emptying the frame list and changing the loop count must not show in
  // later answers.
  sequences[0].frames.clear();
  sequences[0].loopCount = 6;
  EXPECT_EQ(roll.getAnimationSequences()[0].frames.size(), 4u);
  EXPECT_EQ(roll.getAnimationSequences()[0].loopCount, 0);
}

TEST(SheetData, UnknownModulesAndFramesAreAbsent) {
  EXPECT_EQ(find_sheet("images.sprites_.coin_.coin"), nullptr);
  EXPECT_EQ(find_sheet(""), nullptr);
  const Sheet& pump = module("images.sprites_.pump").sheet;
  // The pump has two frames, so 0 and 3 are the nearest numbers outside its range. A negative
  // number must be refused too, not turned into a huge index.
  EXPECT_EQ(pump.frame(0), nullptr);
  EXPECT_EQ(pump.frame(3), nullptr);
  EXPECT_EQ(pump.frame(-1), nullptr);
}

}  // namespace
}  // namespace TrunelLib::data
