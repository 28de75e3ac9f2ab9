/*
 * Keeps a JSON object in step with the stored user data: a change goes to memory first and then
 * out whole through Data, while reads come from memory alone.
 */
#include "game/TrunelLib/Profile.h"

namespace TrunelLib {

// data is kept by reference and must outlive the profile.
Profile::Profile(const Data& data)
    : data_(data), profile_(data.getUser().value_or(nlohmann::json::object())) {}

void Profile::saveAttribute(const std::string& key, const nlohmann::json& value) {
  if (value.is_null()) {
    profile_.erase(key);
  } else {
    profile_[key] = value;
  }
  data_.saveUser(profile_);
}

nlohmann::json Profile::loadAttribute(std::string_view key, const nlohmann::json& fallback) const {
  const auto it = profile_.find(key);
  if (it == profile_.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) return fallback;
  return *it;
}

}  // namespace TrunelLib
