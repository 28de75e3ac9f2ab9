// The more-games fallback lists of the pack: one per store edition, each entry with its card icon in the
// pack and a store page of that edition's store that the game may open.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/System.h"
#include "tests/tools/PackFiles.h"

namespace {

TEST(FallbackLists, EveryStoreEditionListsTheSameGamesWithTheirIconsAndItsOwnStorePages) {
  const std::pair<const char*, const char*> editions[] = {{"play", "play.google.com/"},
                                                          {"itunes", "apps.apple.com/"},
                                                          {"amazon", "www.amazon.com/"},
                                                          {"windows", "apps.microsoft.com/"},
                                                          {"huawei", "appgallery.huawei.com/"}};
  std::set<std::string> games;
  for (const auto& [edition, store] : editions) {
    SCOPED_TRACE(edition);
    std::ifstream in(testing_support::pack_dir() /
                     ("cross_v3/crosspromo_v3_" + std::string(edition) + ".json"));
    const auto list = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(list.is_array());
    ASSERT_GE(list.size(), 6u);
    std::set<std::string> ids;
    for (const auto& entry : list) {
      const std::string icon = entry.at("url_icon").get<std::string>();
      const auto size =
          pack_test::pngSize(testing_support::pack_dir() / "cross_v3" / icon.substr(icon.rfind('/') + 1));
      ASSERT_TRUE(size) << icon;
      EXPECT_EQ(size->w, 96);
      EXPECT_EQ(size->h, 130);
      const std::string page = entry.at("url_store").get<std::string>();
      EXPECT_TRUE(page.starts_with(store)) << page;
      EXPECT_TRUE(engine::is_openable_url("https://" + page)) << page;
      EXPECT_FALSE(entry.at("app_name").get<std::string>().empty());
      ids.insert(entry.at("app_id").get<std::string>());
    }
    EXPECT_EQ(ids.size(), list.size());  // no game twice
    if (games.empty()) games = ids;
    EXPECT_EQ(ids, games);
  }
}

}  // namespace
