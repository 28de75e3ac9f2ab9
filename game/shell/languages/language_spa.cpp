/*
 * Supplies the Spanish string table as JSON, from texts matched to their keys by position alone.
 */
#include "game/shell/languages/string_tables.h"

namespace shell::languages {

nlohmann::json language_spa() {
  // The result is a new value that set_language moves into the shared current table, so a change
  // to the loaded table does not reach these texts or a later load.
  return make_string_table({
      "Español",
      "BONIFICACIÓN DIARIA",
      "DÍA",
      "HOY",
      "Confirmar",
      "¿Seguro que quieres salir?",
      "Sí",
      "No",
      {
          "🧺 ¡Hay clientes esperando en tu puesto del mercado!",
          "¡Decora tu granja con pegatinas nuevas! 🐄",
          "¡Hay productos frescos listos para vender! 🍅",
          "🌿 ¡El jardinero necesita tu ayuda hoy!",
          "¡La fruta está madura, ven a recogerla! 🍎",
          "💐 ¡Prepara un ramo precioso para tus clientes!",
          "¡Tus cultivos están creciendo, ven a regarlos! 🌱",
          "🍆 ¡Planta semillas nuevas en el invernadero! 🌶️",
          "¡Es hora de cosechar en el huerto! 🥕",
          "☀️ ¡Hace sol, vamos a trabajar en el jardín! 🌷",
      },
  });
}

}  // namespace shell::languages
