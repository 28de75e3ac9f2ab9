/*
 * Supplies the Italian string table, built afresh on each call from literals listed by position.
 */
#include "game/shell/languages/string_tables.h"

namespace shell::languages {

nlohmann::json language_ita() {
  // Notifications are found by position, so their order must match the other languages:
  // table_entry with key "1" and group "notifications" gives the market stall text in each of
  // them.
  return make_string_table({
      "Italiano",
      "BONUS GIORNALIERO",
      "GIORNO",
      "OGGI",
      "Conferma",
      "Vuoi davvero uscire?",
      "Si",
      "No",
      {
          "🧺 I clienti ti aspettano alla bancarella del mercato!",
          "Decora la tua fattoria con nuovi adesivi! 🐄",
          "Prodotti freschi pronti da vendere! 🍅",
          "🌿 Il giardiniere ha bisogno del tuo aiuto oggi!",
          "La frutta è matura, vieni a raccoglierla! 🍎",
          "💐 Prepara un bel mazzo di fiori per i tuoi clienti!",
          "Le tue piante crescono, vieni ad annaffiarle! 🌱",
          "🍆 Pianta nuovi semi nella serra! 🌶️",
          "È tempo di raccolto nell'orto! 🥕",
          "☀️ C'è il sole, facciamo un po' di giardinaggio! 🌷",
      },
  });
}

}  // namespace shell::languages
