// The customers' and the gardener's skeletons are complete: every skin and animation the customers and
// the gardener ask for exists, and every attachment has its image in the pack.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/tools/PackFiles.h"

namespace fs = std::filesystem;

namespace {

nlohmann::json readSkeleton(const std::string& name) {
  std::ifstream in(testing_support::pack_dir() / "images/animations" / (name + ".json"));
  // With exceptions turned off, a missing or malformed file gives a discarded value instead of
  // throwing. The tests' is_object() assertion then fails under the skeleton's name.
  return nlohmann::json::parse(in, nullptr, false);
}

// Both ends are included: numbered("eyes_0", 1, 4) gives "eyes_01" to "eyes_04". The leading zero
// belongs to the stem, so the two-digit form holds for numbers up to 9.
std::vector<std::string> numbered(const std::string& stem, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

// Uses EXPECT so that one run lists all the missing names instead of stopping at the first.
void expectAll(const nlohmann::json& table, const std::vector<std::string>& names, const std::string& what) {
  for (const auto& n : names) EXPECT_TRUE(table.contains(n)) << what << " " << n;
}

}  // namespace

TEST(SkeletonPack, CustomersHaveEverySkinAndAnimation) {
  for (const std::string gender : {"boy", "girl"}) {
    SCOPED_TRACE(gender);
    const auto doc = readSkeleton(gender);
    ASSERT_TRUE(doc.is_object());
    const auto& skins = doc["skins"];
    expectAll(skins, {"body_" + gender, "basket_empty"}, "skin");
    expectAll(skins, numbered("eyes_0", 1, 4), "skin");
    // Three of the parts are common to both; the fourth is "bottom_0" for the boy and "skirt_0"
    // for the girl.
    for (const std::string part : {"hair_0", "shoes_0", "top_0", gender == "boy" ? "bottom_0" : "skirt_0"})
      expectAll(skins, numbered(part, 1, 5), "skin");
    const auto& anims = doc["animations"];
    // The same set is required with and without the prefix, for example "random_01" and
    // "b_random_01".
    for (const std::string p : {"", "b_"}) {
      expectAll(anims, numbered(p + "random_0", 1, 9), "animation");
      expectAll(anims, numbered(p + "win_0", 1, 5), "animation");
      expectAll(anims, numbered(p + "hello_0", 1, 2), "animation");
      expectAll(anims, numbered(p + "idle_normal_0", 1, 2), "animation");
      expectAll(anims, {p + "no"}, "animation");
    }
    // Names that are required under one prefix only, so the loop above can't cover them.
    expectAll(anims, {"hello_03", "b_lose_01", "b_lose_02"}, "animation");
  }
}

TEST(SkeletonPack, GardenerHasEveryMoodAnimation) {
  const auto doc = readSkeleton("gardener");
  ASSERT_TRUE(doc.is_object());
  const auto& anims = doc["animations"];
  for (const std::string stem : {"idle_happy_0", "idle_sad_0", "idle_normal_0", "well_done_0"})
    expectAll(anims, numbered(stem, 1, 2), "animation");
  expectAll(anims, numbered("win_0", 1, 3), "animation");
  expectAll(anims, numbered("lose_0", 1, 3), "animation");
}

TEST(SkeletonPack, EveryAttachmentImageAndBoneReferenceExists) {
  for (const std::string name : {"boy", "girl", "gardener"}) {
    SCOPED_TRACE(name);
    const auto doc = readSkeleton(name);
    ASSERT_TRUE(doc.is_object());
    std::set<std::string> bones, slots;
    for (const auto& b : doc["bones"]) {
      // The set is filled in file order, so this lookup checks the order as well as the name: a
      // parent that exists but comes later in the list fails too. A bone without the key is
      // accepted as a root.
      if (b.contains("parent")) {
        EXPECT_TRUE(bones.count(b["parent"].get<std::string>())) << "parent listed after child";
      }
      bones.insert(b["name"].get<std::string>());
    }
    for (const auto& s : doc["slots"]) {
      // Needs the complete bone set from the loop above. The slot names gathered here serve the
      // skin check that follows.
      EXPECT_TRUE(bones.count(s["bone"].get<std::string>()));
      slots.insert(s["name"].get<std::string>());
    }
    // Skins nest as skin, then slot, then attachment. The image is looked up by the attachment's
    // key, not by a field inside its entry.
    for (const auto& [skin, entries] : doc["skins"].items())
      for (const auto& [slot, attachments] : entries.items()) {
        EXPECT_TRUE(slots.count(slot)) << skin << " uses unknown slot " << slot;
        for (const auto& [attachment, a] : attachments.items())
          EXPECT_TRUE(
              fs::exists(testing_support::pack_dir() / "images/animations/character" / (attachment + ".png")))
              << skin << ": " << attachment;
      }
    // The duration must be above zero, and bone timelines may name only bones the skeleton lists.
    for (const auto& [anim, a] : doc["animations"].items()) {
      EXPECT_GT(a["duration"].get<double>(), 0) << anim;
      for (const auto& [bone, timelines] : a["bones"].items())
        EXPECT_TRUE(bones.count(bone)) << anim << ": " << bone;
    }
  }
}
