// The record format of "options.data" and the other small option files: a text read into a table, and
// the table written back, which must read back as the same table when nothing had to be left out.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzRun.h"
#include "Targets.h"
#include "game/shell/load_save.h"

namespace {

// Equal tables, numbers alike to the 14 significant digits the format writes.
bool same(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    return x == y || (std::isnan(x) && std::isnan(y)) ||
           std::abs(x - y) <= 1e-13 * std::max(std::abs(x), std::abs(y));
  }
  if (a.is_array() && b.is_array())
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
  if (!a.is_object() || !b.is_object()) return a == b;
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a.items())
    if (const auto it = b.find(key); it == b.end() || !same(value, *it)) return false;
  return true;
}

}  // namespace

int fuzz::options_reader(const std::uint8_t* data, std::size_t size) {
  namespace format = shell::load_save_format;
  const auto table = format::decode(fuzz::input_text(data, size));
  bool skipped = false;
  const std::string written = format::encode(table, [&skipped](const std::string&) { skipped = true; });
  if (!skipped && !same(format::decode(written), table)) std::abort();
  return 0;
}
