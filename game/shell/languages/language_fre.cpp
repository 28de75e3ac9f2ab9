/*
 * Supplies the French string table, which string_table returns for the name "language_fre".
 */
#include "game/shell/languages/string_tables.h"

namespace shell::languages {

nlohmann::json language_fre() {
  // The inner braces fill the array of ten notifications. An eleventh text would not compile,
  // while a tenth left out would become a null pointer for the loop that wraps them.
  return make_string_table({
      "Français",
      "BONUS QUOTIDIEN",
      "JOUR",
      "AUJOURD'HUI",
      "Confirmer",
      "Voulez-vous vraiment quitter le jeu ?",
      "Oui",
      "Non",
      {
          "🧺 Des clients attendent à ton étal du marché !",
          "Décore ta ferme avec de nouveaux autocollants ! 🐄",
          "Des produits frais sont prêts à être vendus ! 🍅",
          "🌿 Le jardinier a besoin de ton aide aujourd'hui !",
          "Les fruits sont mûrs, viens les cueillir ! 🍎",
          "💐 Compose un joli bouquet pour tes clients !",
          "Tes cultures poussent, viens les arroser ! 🌱",
          "🍆 Plante de nouvelles graines dans la serre ! 🌶️",
          "C'est l'heure de la récolte au potager ! 🥕",
          "☀️ Le soleil brille, viens jardiner ! 🌷",
      },
  });
}

}  // namespace shell::languages
