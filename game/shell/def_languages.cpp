/*
 * Turns a constant table of languages into a JSON list, built anew on each call, so a caller may
 * change its copy freely. Most fields are copied from the row; the index, the icon path and the
 * locale flag are derived in the loop.
 */
#include "game/shell/def_languages.h"

#include <cctype>
#include <string>

namespace shell {

nlohmann::json def_languages() {
  // csv_tag may be null. The other strings must be set, since each is read as text without a test.
  struct Record {
    bool disabled;
    const char* name_english;
    const char* code;
    const char* name;
    const char* file;
    const char* csv_tag;
  };
  // The order of the rows fixes the index of each language, so inserting a row shifts the index of
  // all rows after it.
  static constexpr Record kRecords[] = {
      {false, "English", "en", "English", "language_eng", "Tekst"},
      {true, "Chinese", "zh", "简体中文", "language_chi", "Chinese Simplified"},
      {false, "French", "fr", "Français", "language_fre", nullptr},
      {false, "German", "de", "Deutsch", "language_ger", nullptr},
      {true, "Indonesian", "in", "Bahasa Indonesia", "language_ind", nullptr},
      {false, "Italian", "it", "Italiano", "language_ita", nullptr},
      {true, "Korean", "ko", "한국어", "language_kor", nullptr},
      {true, "Polish", "pl", "Polski", "language_pol", nullptr},
      {false, "Portugese", "pt", "Português Brasileiro", "language_por", "Portuguese Brazil"},
      {true, "Romunian", "ro", "Română", "language_rom", "Romanian"},
      {true, "Russian", "ru", "Русский ", "language_rus", nullptr},
      {false, "Spanish", "es", "Español", "language_spa", nullptr},
      {true, "Turkish", "tr", "Türkçe", "language_tur", nullptr},
      {true, "Ukrainian", "uk", "Українська", "language_ukr", nullptr},
      {true, "Vietnamese", "vi", "Tiếng Việt", "language_vie", nullptr},
      {true, "Japanese", "ja", "日本語", "language_jap", nullptr},
      {true, "Arabic", "ar", "العربية", "language_ara", nullptr},
      {true, "Taiwan", "zh_TW", "繁体中文", "language_cht", nullptr},
      {true, "Czech", "cs", "Čeština", "language_cze", nullptr},
      {true, "Danish", "da", "Dansk", "language_dan", nullptr},
      {true, "Dutch", "nl", "Nederlands", "language_dut", nullptr},
      {true, "Finnish", "fi", "Suomi", "language_fin", nullptr},
      {true, "Hindi", "hi", "हिन्दी", "language_hin", nullptr},
      {true, "Malay", "ms", "Bahasa Melayu", "language_mal", nullptr},
      {true, "Norwegian", "no", "Norsk", "language_nor", nullptr},
      {true, "Swedish", "sv", "Svenska", "language_swe", nullptr},
      {true, "Thai", "th", "ภาษาไทย", "language_tha", nullptr},
  };
  nlohmann::json list = nlohmann::json::array();
  // Indices start at 1: English gets 1 and Chinese 2.
  int index = 1;
  for (const auto& r : kRecords) {
    std::string lower = r.name_english;
    // The lowered English name goes into the icon path, "German" giving
    // "languages/icons/flag_german.png". The spelling in the table is therefore also the spelling
    // of the image file, and changing one needs the other changed too.
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The locale flag comes out true for "zh_TW" alone, the one code that carries a region as well
    // as a language.
    nlohmann::json rec = {{"index", index++},
                          {"disabled", r.disabled},
                          {"name_english", r.name_english},
                          {"code", r.code},
                          {"locale_identifier", std::string(r.code) == "zh_TW"},
                          {"name", r.name},
                          {"file", r.file},
                          {"icon", "languages/icons/flag_" + lower + ".png"}};
    // The key is left out rather than stored as null, so readers must test for it.
    if (r.csv_tag) rec["csv_tag"] = r.csv_tag;
    list.push_back(std::move(rec));
  }
  return list;
}

}  // namespace shell
