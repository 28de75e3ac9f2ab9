// gamelists GAMES_JSON PACK_DIR: writes the more-games fallback list of every store edition into the pack,
// as cross_v3/crosspromo_v3_EDITION.json, from the table of the maker's games.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

using nlohmann::json;

// Replaces each "{key}" by the game's string field of that name: "id{app_id}" with app_id "42"
// becomes "id42". The pattern is a copy, so the next game starts from the unfilled one. Fields
// that are not strings are skipped, and a slot naming one stays open.
std::string fill(std::string pattern, const json& game) {
  for (const auto& [key, value] : game.items()) {
    if (!value.is_string()) continue;
    const std::string slot = "{" + key + "}";
    for (auto at = pattern.find(slot); at != std::string::npos; at = pattern.find(slot, at))
      pattern.replace(at, slot.size(), value.get<std::string>());
  }
  // A brace still left means the game lacks a field the store needs, and the whole run stops.
  if (pattern.find('{') != std::string::npos) throw std::runtime_error("unfilled store address " + pattern);
  return pattern;
}

// One edition's list: the grid's order, each game with its card icon and its store page.
json edition_list(const json& table, const std::string& store) {
  const std::string icons = table.at("icon_address").get<std::string>();
  json list = json::array();
  for (const auto& game : table.at("games")) {
    const std::string id = game.at("app_id").get<std::string>();
    // The "hd" and "xhd" entries share one "-hd" icon.
    list.push_back({{"app_id", id},
                    {"app_name", game.at("app_name")},
                    {"url_icon", icons + "mg_" + id + ".png"},
                    {"url_icon_hd", icons + "mg_" + id + "-hd.png"},
                    {"url_icon_xhd", icons + "mg_" + id + "-hd.png"},
                    {"url_store", fill(store, game)}});
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gamelists GAMES_JSON PACK_DIR\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    const json table = json::parse(in);
    int written = 0;
    // Each entry of "stores" maps an edition name to its address pattern.
    for (const auto& [edition, store] : table.at("stores").items()) {
      const std::string file = std::string(argv[2]) + "/cross_v3/crosspromo_v3_" + edition + ".json";
      // An output stream does not create folders, so "cross_v3" must already exist in the pack.
      std::ofstream out(file);
      out << edition_list(table, store.get<std::string>()).dump(1) << "\n";
      if (!out) throw std::runtime_error("cannot write " + file);
      ++written;
    }
    std::cout << "gamelists: " << written << " fallback lists\n";
  } catch (const std::exception& e) {
    std::cerr << "gamelists: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
