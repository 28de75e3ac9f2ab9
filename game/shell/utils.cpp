/*
 * Gives the shell its common helpers: JSON tables in files, debug printing, and measures for
 * layout, scale and colour. Files, screen and log are reached through the Platform, and the
 * settings are read for the debug switch and the session file's name. saveTable and loadTable form
 * a pair: a table saved under a name is loaded by that name when no directory is given. Missing or
 * malformed input mostly leads to an empty result or a default rather than an exception, with
 * fileExists as the exception to that.
 */
#include "game/shell/utils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "game/shell/fields.h"
#include "game/shell/settings.h"
#include "game/shell/strings.h"

namespace shell {

using nlohmann::json;

// Members are initialised in the order the class declares them, not the order of this list.
// analytics_ and rate_ are handed *this before the object is complete, so their constructors must
// not rely on it being ready.
Utils::Utils(const Platform& platform, const json& settings, json& session, Console& console)
    : platform_(platform),
      settings_(settings),
      session_(session),
      debug_(platform.log, platform.clock, settings, "UTILS"),
      analytics_(platform, settings, *this),
      errors_(platform.errors, analytics_, console, settings),
      rate_(platform, settings, session, *this) {}

std::filesystem::path Utils::path_in(std::string_view file_name,
                                     const std::optional<std::filesystem::path>& directory) const {
  return directory ? *directory / file_name : platform_.files.documentPath(file_name);
}

bool Utils::saveTable(const json& table, std::string_view file_name) {
  // An empty name would point at the folder rather than a file.
  if (file_name.empty()) return false;
  // Invalid UTF-8 in a text is written replaced rather than failing the whole table.
  const std::string bytes = table.dump(-1, ' ', false, json::error_handler_t::replace);
  return platform_.files.writeAtomic(platform_.files.documentPath(file_name), bytes);
}

std::optional<json> Utils::loadTable(std::string_view file_name,
                                     const std::optional<std::filesystem::path>& directory) {
  if (file_name.empty()) return std::nullopt;
  std::string why;
  auto bytes = engine::Files::read(path_in(file_name, directory), &why);
  if (!bytes) {
    // A read that fails without giving a reason stays silent; the caller sees the same empty
    // result.
    if (!why.empty()) debug_("loadTable: " + std::string(file_name) + " is not read: " + why);
    return std::nullopt;
  }
  auto table = engine::parse_json(*bytes);
  if (!table) debug_("loadTable: " + std::string(file_name) + " is not JSON or nests too deep");
  return table;
}

bool Utils::fileExists(std::string_view file_name, const std::optional<std::filesystem::path>& directory) {
  if (file_name.empty()) throw std::invalid_argument("fileName is missing");
  // With an error code, a failed lookup gives false instead of throwing. Directories give false as
  // well.
  std::error_code ec;
  return std::filesystem::is_regular_file(path_in(file_name, directory), ec);
}

void Utils::saveSession() { saveTable(session_, text_or(settings_, "session_data_file", "session.dat")); }

// A json value owns its content, so the copy is deep and changing it leaves the original alone.
json Utils::copy_table(const json& value) { return value; }

void Utils::print_r(const json& value, std::optional<std::string_view> label) {
  // Checked first, so that a large table costs nothing to walk when the output would not be shown.
  if (!is_true(settings_, "debug") || platform_.log.muted()) return;
  const std::string prefix = label ? std::string(*label) + "    " : std::string();
  if (!value.is_structured()) {
    platform_.log.print(prefix + to_text(value));
    return;
  }
  auto key_text = [&](const std::string& key) { return prefix + "[" + key + "] => "; };
  auto entry = [&](const std::string& key, const json& v) {
    if (v.is_structured()) {
      platform_.log.print(key_text(key) + "{");
      // The prefix becomes the label of the inner call, which adds four more blanks, so each level
      // is indented further and still starts with the outer label.
      print_r(v, prefix);
      platform_.log.print(prefix + "}");
    } else if (is_secret_setting(key)) {
      platform_.log.print(key_text(key) + "(hidden)");
    } else {
      platform_.log.print(key_text(key) + to_text(v));
    }
  };
  if (value.is_array()) {
    // Array entries are shown counted from 1, so value[0] appears as [1].
    for (std::size_t i = 0; i < value.size(); ++i) entry(std::to_string(i + 1), value[i]);
  } else {
    for (const auto& [k, v] : value.items()) entry(k, v);
  }
}

double Utils::get_safe_offset(std::string_view orientation) const {
  const auto& i = platform_.screen.safeInsets();
  // The larger of the two opposite insets serves both sides, which keeps content centred: left 44
  // and right 0 give 44. Anything but "portrait" is measured left and right, and negative insets
  // count as 0.
  if (orientation == "portrait") return std::max({0.0, i.top, i.bottom});
  return std::max({0.0, i.left, i.right});
}

double Utils::get_safe_width() const { return platform_.screen.actualContentWidth() - 2 * get_safe_offset(); }

Utils::Suffix Utils::getSuffix() const {
  // Rounded so that a scale a hair below 1.75 from floating-point error still counts as 1.75.
  const double s = std::round(platform_.screen.contentScale() * 1e10) / 1e10;
  // The scale returned is the rounded one, the same value the choice was made with.
  if (s < engine::Screen::kHdScale) return {"", 1, s};
  return {"-hd", 0.5, s};
}

void Utils::set_max_width(engine::DisplayObject* object, double max_width, std::optional<double> max_height) {
  if (!object) return;
  double factor = 1;
  const double w = object->width(), h = object->height();
  // Objects are only shrunk, never enlarged. At 400 by 100 with limits 200 and 25 the width asks
  // for 0.5 and the height for 0.25; the smaller wins and goes to both axes, keeping the
  // proportions.
  if (max_width < w) factor = max_width / w;
  if (max_height && *max_height < h && *max_height / h < factor) factor = *max_height / h;
  // An object that already fits keeps the scales it has.
  if (factor != 1) object->xScale = object->yScale = factor;
}

std::array<double, 4> Utils::rgb2unit(const json& colour) {
  std::array<double, 4> out = {1, 1, 1, 1};
  if (!colour.is_array()) return out;
  // Missing or non-numeric channels stay at 1, so [255, 51] gives 1, 0.2, 1, 1. Alpha, when given,
  // is divided by 255 too.
  for (std::size_t i = 0; i < 4 && i < colour.size(); ++i)
    if (colour[i].is_number()) out[i] = colour[i].get<double>() / 255;
  return out;
}

}  // namespace shell
