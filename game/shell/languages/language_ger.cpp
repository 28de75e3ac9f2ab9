/*
 * Supplies the German string table, with its texts given in the member order of StringTableTexts.
 */
#include "game/shell/languages/string_tables.h"

namespace shell::languages {

nlohmann::json language_ger() {
  // Umlauts and emoji must reach the program as UTF-8, since nlohmann::json stores strings as they
  // come and its dump() throws by default on invalid UTF-8.
  return make_string_table({
      "Deutsch",
      "TAGESBONUS",
      "TAG",
      "HEUTE",
      "Bestätigen",
      "Wirklich beenden?",
      "Ja",
      "Nein",
      {
          "🧺 Kunden warten an deinem Marktstand!",
          "Schmücke deinen Hof mit neuen Stickern! 🐄",
          "Frische Waren warten auf den Verkauf! 🍅",
          "🌿 Der Gärtner braucht heute deine Hilfe!",
          "Das Obst ist reif, komm und pflücke es! 🍎",
          "💐 Binde einen schönen Strauß für deine Kunden!",
          "Deine Pflanzen wachsen, komm und gieße sie! 🌱",
          "🍆 Säe neue Samen im Gewächshaus! 🌶️",
          "Erntezeit im Gemüsegarten! 🥕",
          "☀️ Die Sonne scheint, lass uns gärtnern! 🌷",
      },
  });
}

}  // namespace shell::languages
