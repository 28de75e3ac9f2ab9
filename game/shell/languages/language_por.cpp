/*
 * Supplies the Brazilian Portuguese string table, which string_table returns for the name
 * "language_por".
 */
#include "game/shell/languages/string_tables.h"

namespace shell::languages {

nlohmann::json language_por() {
  // The first text becomes the entry "language_name", here the language's name in its own tongue.
  // The seven after it are single entries too, and the braced ten become one list.
  return make_string_table({
      "Português Brasileiro",
      "BÔNUS DIÁRIO",
      "DIA",
      "HOJE",
      "Confirmar",
      "Você realmente deseja sair?",
      "Sim",
      "Não",
      {
          "🧺 Os clientes estão esperando na sua barraca da feira!",
          "Decore sua fazenda com novos adesivos! 🐄",
          "Produtos frescos prontos para vender! 🍅",
          "🌿 O jardineiro precisa da sua ajuda hoje!",
          "As frutas estão maduras, venha colhê-las! 🍎",
          "💐 Faça um lindo buquê para os seus clientes!",
          "Suas plantas estão crescendo, venha regá-las! 🌱",
          "🍆 Plante novas sementes na estufa! 🌶️",
          "Hora da colheita na horta! 🥕",
          "☀️ O sol está brilhando, vamos cuidar do jardim! 🌷",
      },
  });
}

}  // namespace shell::languages
