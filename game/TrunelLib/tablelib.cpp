/*
 * List helpers over JSON arrays and display groups, with positions counted from 1 as callers pass
 * and receive them. The list loops take their bound from length, which treats anything but an
 * array as empty. remove, replace and insert change the list they are given, while the others
 * build a new result. Failure or absence is reported as an empty optional rather than an exception
 * in the functions that return one.
 */
#include "game/TrunelLib/tablelib.h"

#include "engine/Log.h"
#include "game/TrunelLib/ScriptText.h"
#include "game/TrunelLib/utils.h"

namespace TrunelLib::tablelib {

namespace {

long length(const json& list) { return list.is_array() ? static_cast<long>(list.size()) : 0; }

}  // namespace

// Both bounds are inclusive and cut to the list: copy of [a, b, c, d] from 2 to 3 gives [b, c],
// and from 0 starts at 1. Without from the whole value is returned, whatever its type, and to is
// ignored.
json copy(const json& list, std::optional<long> from, std::optional<long> to) {
  if (!from) return list;
  json out = json::array();
  const long last = std::min(to.value_or(length(list)), length(list));
  for (long i = std::max(*from, 1L); i <= last; ++i) out.push_back(list[static_cast<std::size_t>(i - 1)]);
  return out;
}

// Merges the tables, later ones overwriting earlier ones at the same place: [1, 2, 3] and [9] give
// [9, 2, 3]. If one of them is not an array the result is an object, where array items get their
// position as key: {"a": 1} and ["x"] give {"a": 1, "1": "x"}.
json clone(const std::vector<json>& tables) {
  bool arrays = true;
  for (const auto& t : tables) arrays = arrays && t.is_array();
  if (arrays) {
    json out = json::array();
    for (const auto& t : tables)
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (i < out.size())
          out[i] = t[i];
        else
          out.push_back(t[i]);
      }
    return out;
  }
  json out = json::object();
  for (const auto& t : tables) {
    if (t.is_array()) {
      for (std::size_t i = 0; i < t.size(); ++i) out[std::to_string(i + 1)] = t[i];
    } else if (t.is_object()) {
      for (const auto& [key, value] : t.items()) out[key] = value;
    }
  }
  return out;
}

json deepclone(const json& table) { return table; }

json find(const json& list, const std::function<bool(const json&)>& predicate) {
  json out = json::array();
  for (long i = 0; i < length(list); ++i)
    if (predicate(list[static_cast<std::size_t>(i)])) out.push_back(list[static_cast<std::size_t>(i)]);
  return out;
}

std::vector<engine::ObjectPtr> find(const engine::Group& group,
                                    const std::function<bool(const engine::ObjectPtr&)>& predicate) {
  std::vector<engine::ObjectPtr> out;
  for (const auto& child : group.children())
    if (predicate(child)) out.push_back(child);
  return out;
}

std::optional<std::string> concat(const json& list, const json& separator, std::optional<long> i,
                                  std::optional<long> j) {
  // An array of separators is handed to strZip, but only when no bounds are given.
  if (separator.is_array() && !i && !j) return utils::strZip(list, separator);
  const auto glue = plain_text(separator);
  if (!glue) return std::nullopt;
  std::string out;
  const long last = std::min(j.value_or(length(list)), length(list));
  for (long k = std::max(i.value_or(1), 1L); k <= last; ++k) {
    const auto text = plain_text(list[static_cast<std::size_t>(k - 1)]);
    // One item without a plain text form makes the whole result empty, not just that item.
    if (!text) return std::nullopt;
    if (k > std::max(i.value_or(1), 1L)) out += *glue;
    out += *text;
  }
  return out;
}

std::optional<std::size_t> indexOf(const json& list, const json& value) {
  for (long i = 0; i < length(list); ++i)
    if (list[static_cast<std::size_t>(i)] == value) return static_cast<std::size_t>(i + 1);
  return std::nullopt;
}

std::optional<std::size_t> indexOf(const engine::Group& group, const engine::DisplayObject* child) {
  for (std::size_t i = 0; i < group.numChildren(); ++i)
    if (group.child(i).get() == child) return i + 1;
  return std::nullopt;
}

// Keeps the original positions as keys: from [a, b, c], start 2 gives 2: b and 3: c. With count 3
// it also gives 4: null, since places past the end are filled with null. A missing start, or one
// below 1, gives no result.
std::optional<std::map<long, json>> range(engine::Log& log, const json& list, std::optional<long> start,
                                          std::optional<long> count) {
  if (!start || *start < 1) return std::nullopt;
  const long n = count.value_or(length(list) - *start + 1);
  std::map<long, json> out;
  for (long i = *start; i <= *start + n - 1; ++i) {
    const json item = i <= length(list) ? list[static_cast<std::size_t>(i - 1)] : json();
    out[i] = item;
    utils::dump(log, item);
    utils::dump(log, out[i]);
  }
  return out;
}

std::optional<json> remove(json& list, const json& x) {
  std::optional<long> position;
  // A number is taken as a position, not as a value to look for: removing 2 from [5, 6, 7] takes
  // out 6. Other values are searched for, and the first match goes.
  if (x.is_number()) {
    position = x.get<long>();
  } else if (const auto at = indexOf(list, x)) {
    position = static_cast<long>(*at);
  }
  if (!position || *position < 1 || *position > length(list)) return std::nullopt;
  // Copied out before the erase destroys the element.
  json removed = list[static_cast<std::size_t>(*position - 1)];
  list.erase(static_cast<std::size_t>(*position - 1));
  return removed;
}

int replace(json& list, const json& old, const json& replacement) {
  int count = 0;
  for (long i = 0; i < length(list); ++i)
    if (list[static_cast<std::size_t>(i)] == old) {
      list[static_cast<std::size_t>(i)] = replacement;
      ++count;
    }
  return count;
}

void insert(json& list, const json& value) {
  // Anything but an array is replaced by an empty one, so its former content is lost.
  if (!list.is_array()) list = json::array();
  list.push_back(value);
}

void insert(json& list, long position, const json& value) {
  if (!list.is_array()) list = json::array();
  // Positions outside the list are drawn to its ends: for two items, 0 inserts at the front and 9
  // becomes 3, which appends.
  const long at = std::clamp(position, 1L, length(list) + 1);
  list.insert(list.begin() + (at - 1), value);
}

}  // namespace TrunelLib::tablelib
