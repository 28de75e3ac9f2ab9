// What a child sees in each language: the partner edition started on a desktop whose locale names the
// language shows the title's exit question and the daily bonus from that language's string table.
#include <gtest/gtest.h>

#include "GameHarness.h"

namespace {

using scripts_test::GameHarness;
using scripts_test::GameOptions;
using testing_support::find_node;

struct Language {
  std::map<std::string, std::string> environment;
  std::string day, confirm, yes, no;
};

GameOptions partnerEditionIn(const std::map<std::string, std::string>& environment) {
  GameOptions o;
  o.edition = "tressolani";
  o.engine.environment = environment;
  return o;
}

TEST(LocalisedScreens, TheExitQuestionAndTheBonusSpeakTheDesktopsLanguage) {
  const std::vector<Language> languages = {
      {{{"LANG", "fr_FR.UTF-8"}}, "JOUR", "Confirmer", "Oui", "Non"},
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "TAG", "Bestätigen", "Ja", "Nein"},
      {{{"LC_MESSAGES", "it_IT.UTF-8"}}, "GIORNO", "Conferma", "Si", "No"},
      {{{"LANGUAGE", "pt_BR:en"}, {"LANG", "fr_FR.UTF-8"}}, "DIA", "Confirmar", "Sim", "Não"},
      {{{"LANG", "es_ES.UTF-8"}}, "DÍA", "Confirmar", "Sí", "No"},
      {{{"LANG", "en_GB.UTF-8"}}, "DAY", "Confirm", "Yes", "No"},
      // A language without a table, and no locale at all, speak English.
      {{{"LANG", "ru_RU.UTF-8"}}, "DAY", "Confirm", "Yes", "No"},
      {{}, "DAY", "Confirm", "Yes", "No"},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.day + " / " + l.confirm + (l.environment.empty() ? " (no locale)" : ""));
    GameHarness run(partnerEditionIn(l.environment));
    run.boot();
    run.wait(1000);
    ASSERT_TRUE(run.key("back"));
    ASSERT_EQ(run.engine().alerts().openTitle(), l.confirm);
    EXPECT_EQ(*run.engine().alerts().openButtons(), (std::vector<std::string>{l.yes, l.no}));
    ASSERT_TRUE(run.alert(2));

    ASSERT_FALSE(run.script("tap 393 240\nwait 1500\nexpect-scene scripts.TakeAnOrderScene\n"));
    ASSERT_EQ(run.dump()["overlay"], "scripts.other.DailyBonusScene");
    for (int d = 1; d <= 7; ++d) {
      const auto card = find_node(run.dump()["root"], "name", "day_" + std::to_string(d));
      EXPECT_FALSE(find_node(card, "text", l.day + " " + std::to_string(d)).is_null()) << d;
    }
  }
}

TEST(LocalisedScreens, TheTitleAsksOneExitQuestionAtATime) {
  GameHarness run;
  run.boot();
  run.wait(1000);
  for (int press = 0; press < 3; ++press) ASSERT_TRUE(run.key("back"));
  ASSERT_TRUE(run.alert(2));  // "No"
  EXPECT_FALSE(run.engine().alerts().open());
  // The question comes again on the next press, and "Yes" ends the run.
  ASSERT_TRUE(run.key("back"));
  EXPECT_EQ(run.engine().alerts().openTitle(), "Confirmation");
  ASSERT_TRUE(run.alert(1));
  EXPECT_FALSE(run.engine().alerts().open());
  EXPECT_TRUE(run.engine().exitRequested());
}

}  // namespace
