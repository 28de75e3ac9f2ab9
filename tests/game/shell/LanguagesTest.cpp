/*
 * Exercises the choice of a language and the lookup of its texts. A run is started, the device's
 * language is overwritten in the engine's system info, and the language module is loaded after
 * that, so its choice rests on the changed values. The choice shows as a 1-based index, in the
 * session and its stored file, and as the table in curr_lang that get_text reads. The string
 * tables are also checked directly, without a run.
 */
#include <gtest/gtest.h>

#include "ShellTestRun.h"
#include "game/shell/languages/string_tables.h"
#include "game/shell/lib_languages.h"
#include "game/shell/utils.h"

using nlohmann::json;
using shell_test::RunOptions;
using shell_test::ShellRun;

namespace {

// The partner edition (device language on) on a device reporting the given language and locale.
struct LanguageRun {
  // As a member, the run is complete before the constructor body changes the system info of its
  // engine. The language module is loaded later, by the first call of languages().
  ShellRun run{RunOptions{.edition = "tressolani", .debug = true}};
  LanguageRun(const std::string& language, const std::string& locale) {
    auto& info = run.engine().system().mutableInfo();
    info.language = language;
    info.locale = locale;
    info.preferredLanguages = {language};
  }
  shell::LibLanguages& languages() { return run.game->load_lib_languages(); }
};

}  // namespace

TEST(Languages, DeviceLanguageChoosesAnEnabledTable) {
  struct Case {
    std::string language, locale;
    int index;
  };
  // Case does not matter, as PT shows, and the region does not change the result: pt_BR and pt_PT
  // both give 9. Unknown and empty codes end at 1, the same as disabled languages.
  for (const auto& c : std::vector<Case>{{"pt", "pt_BR", 9},
                                         {"PT", "pt_PT", 9},
                                         {"fr", "fr_CA", 3},
                                         {"de", "de_DE", 4},
                                         {"it", "it_IT", 6},
                                         {"es", "es_MX", 12},
                                         {"en", "en_GB", 1},
                                         {"zh", "zh_TW", 1},  // disabled languages fall back to English
                                         {"ru", "ru_RU", 1},
                                         {"xx", "xx_XX", 1},
                                         {"", "", 1}}) {
    LanguageRun r(c.language, c.locale);
    EXPECT_EQ(r.languages().get_device_language(), c.index) << c.language;
  }
}

TEST(Languages, ChoosingByDeviceLogsTheChoice) {
  // Analytics are off in the partner edition; the play edition with the device language on sends it.
  ShellRun run(RunOptions{.debug = true});
  run.game->zelmor_settings["use_device_language"] = true;
  run.engine().system().mutableInfo().language = "de";
  EXPECT_EQ(run.game->load_lib_languages().get_device_language(), 4);
  EXPECT_TRUE(run.printed("LIB_LANGUAGES (1700000000): setting language (from device): German 4"));
  // One choice sends one event, which names the language by its English name and not by its index.
  ASSERT_EQ(run.analytics_events.size(), 1u);
  EXPECT_EQ(run.analytics_events[0]["log_params"],
            json({{"content_type", "init_language"}, {"item_id", "German"}}));
}

TEST(Languages, SetLanguagePublishesTheTableAndStoresTheChoice) {
  LanguageRun r("pt", "pt_BR");
  auto& g = *r.run.game;
  // Without an argument the device decides, so pt leads to index 9. The choice is in the file as
  // soon as the call returns.
  r.languages().set_language();
  EXPECT_EQ(g.session["language_index"], 9);
  EXPECT_EQ(g.curr_lang["native_yes"]["text"], "Sim");
  EXPECT_EQ(json::parse(r.run.file("session.dat"))["language_index"], 9);

  // A disabled index falls back to the stored one.
  r.languages().set_language(5);
  EXPECT_EQ(g.session["language_index"], 9);
  EXPECT_TRUE(r.run.printed("LIB_LANGUAGES (1700000000): WARNING: language index 5 not enabled!"));
  r.languages().set_language(4);
  EXPECT_EQ(g.curr_lang["native_no"]["text"], "Nein");
  EXPECT_EQ(g.session["language_index"], 4);
  r.languages().set_language("default");
  EXPECT_EQ(g.curr_lang["native_confirm"]["text"], "Confirm");
  EXPECT_EQ(g.session["language_index"], 1);

  // With no usable stored index either, English.
  g.session["language_index"] = 7;
  // The enabled indexes are 1, 3, 4, 6, 9 and 12, so the argument 5 and the stored 7 are both
  // turned down, and 1 replaces the 7 in the session.
  r.languages().set_language(5);
  EXPECT_EQ(g.session["language_index"], 1);
}

TEST(Languages, GetTextLooksUpAndSubstitutesSafely) {
  LanguageRun r("es", "es_ES");
  auto& lang = r.languages();
  // The first lookup chooses the language.
  EXPECT_EQ(lang.get_text("native_do_exit").text, "¿Seguro que quieres salir?");
  EXPECT_NE(lang.get_text("daily_bonus").entry, nullptr);
  // A key that is not found gives an empty text and a null entry, so callers can tell it from a
  // real entry without handling an error.
  EXPECT_EQ(lang.get_text("missing").text, "");
  EXPECT_EQ(lang.get_text("missing").entry, nullptr);
  EXPECT_EQ(lang.get_text("day", "no_such_group").text, "");
  EXPECT_EQ(lang.get_text("2", "notifications").text, "¡Decora tu granja con pegatinas nuevas! 🐄");

  // Arguments become texts in the caller's list and never act as a template themselves.
  r.run.game->curr_lang["score"] = {{"text", "%s: %d coins, %s"}};
  // If inserted text were scanned again, the %s inside the last argument would be taken for one
  // more placeholder.
  json args = json::array({"Day", 12, "%n%s"});
  EXPECT_EQ(lang.get_text("score", {}, &args).text, "Day: 12 coins, %n%s");
  EXPECT_EQ(args, json::array({"Day", "12", "%n%s"}));
}

TEST(Languages, EveryTableHasEveryEntry) {
  const std::vector<std::string> keys = {"language_name",  "daily_bonus",    "day",        "today",
                                         "native_confirm", "native_do_exit", "native_yes", "native_no"};
  for (const char* file :
       {"language_eng", "language_fre", "language_ger", "language_ita", "language_por", "language_spa"}) {
    auto table = shell::languages::string_table(file);
    // This has to be an ASSERT, since the lines below dereference the result.
    ASSERT_TRUE(table) << file;
    for (const auto& k : keys) EXPECT_FALSE((*table)[k]["text"].get<std::string>().empty()) << file << k;
    ASSERT_EQ((*table)["notifications"].size(), 10u) << file;
  }
  EXPECT_EQ((*shell::languages::string_table("language_fre"))["native_do_exit"]["text"],
            "Voulez-vous vraiment quitter le jeu ?");
  // Russian is in the language list but not enabled, and its table name yields an empty result.
  EXPECT_FALSE(shell::languages::string_table("language_rus"));
}

TEST(Languages, ListAndEnablement) {
  ShellRun run;
  auto& lang = run.game->load_lib_languages();
  EXPECT_EQ(lang.list().size(), 27u);
  EXPECT_EQ(lang.list()[17]["code"], "zh_TW");
  EXPECT_EQ(lang.list()[17]["locale_identifier"], true);
  EXPECT_EQ(lang.list()[0]["icon"], "languages/icons/flag_english.png");
  json active = lang.get_active_languages();
  std::vector<int> indices;
  for (const auto& r : active) indices.push_back(r["index"]);
  EXPECT_EQ(indices, (std::vector<int>{1, 3, 4, 6, 9, 12}));
  // The list has 27 entries, so usable indexes run from 1 to 27. Both 0 and 28 lie just outside,
  // and null counts as not enabled instead of raising an error.
  EXPECT_FALSE(lang.is_language_enabled(nullptr));
  EXPECT_FALSE(lang.is_language_enabled(0));
  EXPECT_FALSE(lang.is_language_enabled(28));
  EXPECT_TRUE(lang.is_language_enabled(1));
  EXPECT_EQ(lang.get_selected_language(), 1);
  // The text functions are reachable through utils once the module is loaded.
  EXPECT_EQ(run.game->utils.languages(), &lang);
}
