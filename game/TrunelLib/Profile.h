// The player's profile in memory: attribute names to values, read once from the profile file and
// written back whole on every change. The game state is its only user; the keys mean nothing here.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/TrunelLib/Data.h"

namespace TrunelLib {

class Profile {
 public:
  // Reads the profile file; without one (or with a damaged one) the profile starts empty.
  explicit Profile(const Data& data);

  // Sets the attribute (null removes it) and rewrites the whole file at once. When the file cannot be
  // written the profile in memory still holds the new value and the next save tries again.
  void saveAttribute(const std::string& key, const nlohmann::json& value);
  // The attribute's value, or `fallback` when it is absent, null or false (0 and "" are values).
  nlohmann::json loadAttribute(std::string_view key, const nlohmann::json& fallback) const;

  const nlohmann::json& attributes() const { return profile_; }

 private:
  const Data& data_;
  nlohmann::json profile_;
};

}  // namespace TrunelLib
