/*
 * Picks the game's language, loads its string table and looks texts up in it. set_language settles
 * on an index from the request, the session and the default, replaces the shared curr_lang_ table
 * and saves the session when the choice changed. While the session holds no index,
 * get_device_language supplies the first one. get_text loads a table itself when none is there
 * yet. Language indices count from 1.
 */
#include "game/shell/lib_languages.h"

#include <cctype>

#include "engine/System.h"
#include "game/shell/def_languages.h"
#include "game/shell/fields.h"
#include "game/shell/languages/string_tables.h"
#include "game/shell/neighbour_services.h"
#include "game/shell/strings.h"
#include "game/shell/utils.h"

namespace shell {

using nlohmann::json;

namespace {
// tolower is undefined for negative values other than EOF, so bytes above 127 pass through
// unsigned char first.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

const json* table_entry(const json& table, std::string_view key, std::string_view group) {
  if (group.empty()) return field(table, key);
  const json* g = field(table, group);
  if (!g) return nullptr;
  if (g->is_object()) return field(*g, key);
  if (!g->is_array()) return nullptr;
  // strtol needs a terminated string, which a string_view does not promise. In a list of ten, "3"
  // gives the element at offset 2, while "", "0", "11" and "3a" give null.
  const std::string k(key);
  char* end = nullptr;
  const long pos = std::strtol(k.c_str(), &end, 10);
  if (k.empty() || *end != '\0' || pos < 1 || pos > static_cast<long>(g->size())) return nullptr;
  return &(*g)[static_cast<std::size_t>(pos - 1)];
}

std::string table_text(const json& table, std::string_view key, std::string_view fallback,
                       std::string_view group) {
  const json* entry = table_entry(table, key, group);
  return entry ? text_or(*entry, "text", std::string(fallback)) : std::string(fallback);
}

LibLanguages::LibLanguages(Utils& utils, const json& settings, json& session, json& curr_lang,
                           const engine::System& system, DebugLog debug, NotificationService* notifications)
    : utils_(utils),
      settings_(settings),
      session_(session),
      curr_lang_(curr_lang),
      system_(system),
      debug_(std::move(debug)),
      notifications_(notifications),
      languages_(def_languages()),
      default_index_(static_cast<int>(number_or(settings, "default_language", 1))) {
  utils_.link_languages(this);
}

const json* LibLanguages::record(const json& index) const {
  if (!index.is_number_integer()) return nullptr;
  const auto i = index.get<std::int64_t>();
  if (i < 1 || i > static_cast<std::int64_t>(languages_.size())) return nullptr;
  return &languages_[static_cast<std::size_t>(i - 1)];
}

// The default index counts as enabled even when its record is marked disabled, so the fallback is
// not rejected. Other indices need an existing record that is not disabled.
bool LibLanguages::is_language_enabled(const json& index) const {
  if (index.is_null()) return false;
  if (index == default_index_) return true;
  const json* r = record(index);
  return r && !is_true(*r, "disabled");
}

json LibLanguages::get_active_languages() const {
  json out = json::array();
  for (const auto& r : languages_)
    if (is_language_enabled(r["index"])) out.push_back(Utils::copy_table(r));
  return out;
}

int LibLanguages::get_selected_language() const {
  const auto* stored = field(session_, "language_index");
  return stored && stored->is_number_integer() ? stored->get<int>() : default_index_;
}

// Starts from the default and takes the first enabled record that matches, so the order of the
// list decides between two with the same code.
int LibLanguages::get_device_language() {
  int chosen = default_index_;
  if (!is_true(settings_, "use_device_language")) return chosen;
  const auto& device = system_.info();
  const std::string ui_language = device.preferredLanguages.empty() ? "" : device.preferredLanguages.front();
  const std::string& language = device.language;
  const std::string& identifier = device.locale;
  const auto sep = identifier.find_first_of("_-");
  // For "pt-BR" the separator is at 2 and the country is "BR"; without a separator it is empty. It
  // is used in the log line only.
  const std::string country = sep == std::string::npos ? "" : identifier.substr(sep + 1);
  debug_("device ui language: " + ui_language + ", locale language: " + language +
         ", locale identifier: " + identifier + ", locale country: " + country);
  if (language.empty()) return chosen;
  const std::string want_language = lower(language), want_identifier = lower(identifier);
  for (const auto& r : languages_) {
    if (!is_language_enabled(r["index"])) continue;
    const std::string code = lower(text_or(r, "code", ""));
    // A record with locale_identifier set is compared with the whole locale, the others with the
    // language alone, in lower case on both sides.
    if (code == (is_true(r, "locale_identifier") ? want_identifier : want_language)) {
      chosen = r["index"].get<int>();
      const std::string name = text_or(r, "name_english", "");
      debug_("setting language (from device): " + name + " " + std::to_string(chosen));
      utils_.logEvent("select_content", {{"content_type", "init_language"}, {"item_id", name}});
      break;
    }
  }
  return chosen;
}

void LibLanguages::set_language(const json& index) {
  json wanted = index == "default" ? json(default_index_) : index;
  // A request that is not enabled is logged and turned into null, so the call goes on with the
  // stored or default language.
  if (!wanted.is_null() && !is_language_enabled(wanted)) {
    debug_("WARNING: language index " + to_text(wanted) + " not enabled!");
    wanted = nullptr;
  }
  if (!session_.contains("language_index")) {
    session_["language_index"] = get_device_language();
    utils_.saveSession();
  }
  // A stored index that is no longer enabled becomes null. With stored 4 disabled, default 1 and
  // no request, chosen is 1, which differs from null and is therefore saved.
  const json stored = is_language_enabled(session_["language_index"]) ? session_["language_index"] : json();
  const json chosen = !wanted.is_null() ? wanted : !stored.is_null() ? stored : json(default_index_);

  const json* r = record(chosen);
  auto table = r ? languages::string_table(text_or(*r, "file", "")) : std::nullopt;
  if (table) {
    curr_lang_ = std::move(*table);
  } else {
    debug_("WARNING: no string table for language index " + to_text(chosen));
  }
  if (chosen != stored) {
    session_["language_index"] = chosen;
    utils_.saveSession();
  }
  // Comes after curr_lang_ is replaced, so that registration runs with the new table in place.
  if (is_true(session_, "notifications") && notifications_ && notifications_->initialized())
    notifications_->register_notifications();
}

LibLanguages::Text LibLanguages::get_text(std::string_view key, std::string_view group, json* args) {
  if (curr_lang_.is_null()) set_language();
  const json* entry = table_entry(curr_lang_, key, group);
  Text out;
  // The pointer leads into curr_lang_, so it must not be kept across a set_language call that
  // loads another table.
  out.entry = entry;
  const std::string text = table_text(curr_lang_, key, "", group);
  if (text.empty() || !args || !args->is_array()) {
    out.text = text;
    return out;
  }
  std::vector<std::string> values;
  // The conversion writes back into the caller's array, which afterwards holds strings only.
  for (auto& a : *args) {
    a = to_text(a);
    values.push_back(a.get<std::string>());
  }
  out.text = format_text(text, values);
  return out;
}

}  // namespace shell
