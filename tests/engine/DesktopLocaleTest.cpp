// The device language of the desktop simulator comes from the desktop's locale variables.
#include <gtest/gtest.h>

#include <map>

#include "engine/System.h"

namespace {

// Builds a variable lookup over a fixed map, so the cases don't depend on the machine's own
// environment. A name not in the map gives nullopt, while one set to "" gives an empty string; the
// parser meets both.
engine::Environment environment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
    if (auto it = vars.find(name); it != vars.end()) return it->second;
    return std::nullopt;
  };
}

TEST(DesktopLocale, TheFirstVariableThatNamesALocaleWins) {
  struct Case {
    std::map<std::string, std::string> vars;
    std::string language, locale;
    std::vector<std::string> preferred;
  };
  // The rows fix the order of asking: LANGUAGE, LC_ALL, LC_MESSAGES, LANG. The encoding and the
  // modifier are cut off, so "de_AT.UTF-8@euro" gives the locale de_AT and the language de.
  // LANGUAGE may hold a list: "zh_TW:en" takes the locale from its first entry and prefers zh,
  // then en.
  const std::vector<Case> cases = {
      {{{"LANG", "fr_FR.UTF-8"}}, "fr", "fr_FR", {"fr"}},
      {{{"LANG", "de_AT.UTF-8@euro"}}, "de", "de_AT", {"de"}},
      {{{"LANG", "it"}}, "it", "it", {"it"}},
      {{{"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "es", "es_ES", {"es"}},
      {{{"LC_ALL", "pt_BR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "pt", "pt_BR", {"pt"}},
      {{{"LANGUAGE", "zh_TW:en"}, {"LC_ALL", "de_DE.UTF-8"}}, "zh", "zh_TW", {"zh", "en"}},
      // "C", "POSIX", empty and malformed values name none: the next variable is asked.
      {{{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, "fr", "fr_FR", {"fr"}},
      {{{"LANGUAGE", ""}, {"LC_ALL", "POSIX"}, {"LANG", "nl_NL"}}, "nl", "nl_NL", {"nl"}},
      {{{"LANGUAGE", ":x:"}, {"LANG", "../../etc_x"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "en", "en_US", {"en"}},
  };
  for (const auto& c : cases) {
    const auto got = engine::desktop_locale(environment(c.vars));
    ASSERT_TRUE(got) << c.language;
    EXPECT_EQ(got->language, c.language);
    EXPECT_EQ(got->locale, c.locale);
    EXPECT_EQ(got->preferred, c.preferred) << c.language;
  }
  EXPECT_FALSE(engine::desktop_locale(environment({})));
  // An encoding after "C" doesn't make it a locale.
  EXPECT_FALSE(engine::desktop_locale(environment({{"LANG", "C.UTF-8"}})));
  EXPECT_FALSE(engine::desktop_locale(nullptr));
}

TEST(DesktopLocale, EveryProfileReportsTheDesktopsLanguageOrKeepsItsOwn) {
  for (const char* name : {"simulator", "android", "ios", "windows", "winphone"}) {
    engine::DeviceProfile profile;
    ASSERT_TRUE(engine::device_profile(name, profile));
    // No locale is named here, so the profile must keep its own values; the next call then
    // overwrites all three fields of the same profile.
    engine::apply_desktop_locale(profile, environment({{"LANG", "C"}}));
    EXPECT_EQ(profile.language, "en") << name;
    EXPECT_EQ(profile.locale, "en_US") << name;
    engine::apply_desktop_locale(profile, environment({{"LANG", "fr_CA.UTF-8"}}));
    EXPECT_EQ(profile.language, "fr") << name;
    EXPECT_EQ(profile.locale, "fr_CA") << name;
    EXPECT_EQ(profile.preferredLanguages, std::vector<std::string>{"fr"}) << name;
  }
}

}  // namespace
