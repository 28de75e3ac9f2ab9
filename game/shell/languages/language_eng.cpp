/*
 * Builds the English string table by handing one positional list of texts to make_string_table.
 */
#include "game/shell/languages/string_tables.h"

namespace shell::languages {

nlohmann::json language_eng() {
  // The texts carry no keys: each lands in the StringTableTexts member at the same position, so
  // swapping two still compiles but files both under the wrong key.
  return make_string_table({
      "English",
      "DAILY BONUS",
      "DAY",
      "TODAY",
      "Confirm",
      "Do you really want to exit?",
      "Yes",
      "No",
      {
          "🧺 Customers are waiting at your market stand!",
          "Decorate your farm with new stickers! 🐄",
          "Fresh goods are ready to trade! 🍅",
          "🌿 The gardener needs your help today!",
          "The fruit is ripe, come and pick it! 🍎",
          "💐 Make a beautiful bouquet for your customers!",
          "Your crops are growing, come and water them! 🌱",
          "🍆 Plant new seeds in the greenhouse! 🌶️",
          "Harvest time in the vegetable garden! 🥕",
          "☀️ The sun is out, let's do some gardening! 🌷",
      },
  });
}

}  // namespace shell::languages
