#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/shell/debug_log.h"

namespace engine {
class System;
}

namespace shell {

class NotificationService;
class Utils;

// A string table's entry: the table's `key`, or `key` within `group` (a record by name, or a list by
// 1-based position); null when the table has none.
const nlohmann::json* table_entry(const nlohmann::json& table, std::string_view key,
                                  std::string_view group = {});
// The `text` of that entry ({"text": ...}), or the fallback when there is none: what every screen shows
// of the loaded table `curr_lang`, which is null until a language is chosen.
std::string table_text(const nlohmann::json& table, std::string_view key, std::string_view fallback,
                       std::string_view group = {});

// Localisation: chooses one of the enabled languages (the device's when the settings ask for it),
// publishes its string table as `curr_lang` and looks texts up in it.
class LibLanguages {
 public:
  // notifications: the notification service when it is loaded, else null.
  LibLanguages(Utils& utils, const nlohmann::json& settings, nlohmann::json& session,
               nlohmann::json& curr_lang, const engine::System& system, DebugLog debug,
               NotificationService* notifications);

  int get_device_language();
  // index: a language index, "default", or null for none.
  void set_language(const nlohmann::json& index = nullptr);

  struct Text {
    std::string text;                       // "" when there is none
    const nlohmann::json* entry = nullptr;  // the entry in the table, if any
  };
  // With args (an array), every value is replaced by its text form and substituted into the text.
  Text get_text(std::string_view key, std::string_view group = {}, nlohmann::json* args = nullptr);

  bool is_language_enabled(const nlohmann::json& index) const;
  nlohmann::json get_active_languages() const;
  int get_selected_language() const;
  int default_index() const { return default_index_; }
  const nlohmann::json& list() const { return languages_; }

 private:
  const nlohmann::json* record(const nlohmann::json& index) const;

  Utils& utils_;
  const nlohmann::json& settings_;
  nlohmann::json& session_;
  nlohmann::json& curr_lang_;
  const engine::System& system_;
  DebugLog debug_;
  NotificationService* notifications_;
  nlohmann::json languages_;
  int default_index_ = 1;
};

}  // namespace shell
