// List and table functions that treat lists (JSON arrays) and display groups alike. Positions are
// 1-based, as the scripts count them.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"

namespace engine {
class Log;
}

namespace TrunelLib::tablelib {

using nlohmann::json;

// The items from position `from` to `to` (the last when absent), renumbered from 1; the whole list
// without a range.
json copy(const json& list, std::optional<long> from = std::nullopt, std::optional<long> to = std::nullopt);
// Every entry of every table, the later winning on equal keys; values are not copied. Arrays merge
// position by position while every table is an array; otherwise array entries count under their
// 1-based positions as keys.
json clone(const std::vector<json>& tables);
// A copy at every depth.
json deepclone(const json& table);

json find(const json& list, const std::function<bool(const json&)>& predicate);
std::vector<engine::ObjectPtr> find(const engine::Group& group,
                                    const std::function<bool(const engine::ObjectPtr&)>& predicate);

// With a list as the separator and no range: strZip of the two lists. Otherwise the items (texts or
// numbers) from i to j joined by the separator; none when one of them is neither.
std::optional<std::string> concat(const json& list, const json& separator = "",
                                  std::optional<long> i = std::nullopt, std::optional<long> j = std::nullopt);

// The first position of the value, or none.
std::optional<std::size_t> indexOf(const json& list, const json& value);
std::optional<std::size_t> indexOf(const engine::Group& group, const engine::DisplayObject* child);

// list[i] under the same position i for i from start to start + count - 1 (count: to the end); each
// item and its copy written to the console with dump. None for a start below 1.
std::optional<std::map<long, json>> range(engine::Log& log, const json& list, std::optional<long> start,
                                          std::optional<long> count = std::nullopt);

// A number removes at that position; any other value removes its first occurrence. The removed item,
// or none.
std::optional<json> remove(json& list, const json& x);
// Every element equal to old becomes replacement; answers how many.
int replace(json& list, const json& old, const json& replacement);
// Appends value; with a position first, inserts it there.
void insert(json& list, const json& value);
void insert(json& list, long position, const json& value);

}  // namespace TrunelLib::tablelib
