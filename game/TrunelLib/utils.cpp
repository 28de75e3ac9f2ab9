/*
 * Turns text, addresses and JSON values into the forms that requests, templates and the console
 * need, and wraps a few engine calls for groups, downloads and timers. The functions keep no state
 * of their own between calls; what lasts lies in the engine, such as the mute that load sets on a
 * device. JSON values become text through valueText, so dump, strReplace and strZip show them
 * alike. Both urlencode and download run crlf first and escape afterwards, so the added carriage
 * returns are escaped too.
 */
#include "game/TrunelLib/utils.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/net/Url.h"
#include "game/TrunelLib/ScriptText.h"
#include "game/TrunelLib/TextPattern.h"

namespace TrunelLib::utils {

namespace {

bool unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Characters that may stand in a URL as they are: unreserved, reserved and "%".
bool allowedInUrl(unsigned char c) {
  // "%" is kept so that an address already escaped is not escaped twice: "a%20b" stays as it is
  // instead of becoming "a%2520b".
  static constexpr std::string_view kReserved = ":/?#[]@!$&'()*+,;=%";
  return unreserved(c) || kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string escaped(std::string_view text, bool (*keep)(unsigned char)) {
  std::string out;
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and print as "%FFFFFFC3", cut to
    // "%FF" by the buffer; the cast gives "%C3". Four characters hold the percent sign, two digits
    // and the terminator.
    const auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out += ch;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Null and false give an empty text, as dump, strReplace and strZip expect; what plain_text cannot
// render falls back to its JSON form.
std::string valueText(const nlohmann::json& value) {
  if (value.is_null() || (value.is_boolean() && !value.get<bool>())) return "";
  return plain_text(value).value_or(value.dump());
}

}  // namespace

Module load(engine::Engine& engine) {
  auto& screen = engine.screen();
  Module m;
  m.stage = &engine.stage();
  m.sWidth = screen.contentWidth();
  m.sHeight = screen.contentHeight();
  m.pWidth = screen.actualContentWidth();
  m.pHeight = screen.actualContentHeight();
  m.centerX = m.pWidth / 2;
  m.centerY = m.pHeight / 2;
  const std::string& environment = engine.system().info().environment;
  engine.log().print("utils.environment: " + environment);
  if (environment == "device") {
    // Printed before the mute, or the notice itself would be lost.
    engine.log().print("disabling print()");
    engine.log().setMuted(true);
  }
  return m;
}

std::optional<std::string> urlencode(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return engine::percent_encode(crlf(*text));
}

engine::HttpRequestId download(engine::Engine& engine, const std::string& url, const std::string& method,
                               engine::Http::Callback listener, const std::filesystem::path& directory,
                               std::string_view fileName) {
  auto& log = engine.log();
  const std::string encoded = escaped(crlf(url), allowedInUrl);
  log.print("download: " + encoded);
  // Switched on before the request is made, so that an answer can only come after it and switch it
  // off again.
  engine.system().setActivityIndicator(true);
  engine::Engine* eng = &engine;
  // Every request is answered once, a refused one (an address or a method the network refuses) too, so
  // the indicator always goes again and the caller always hears.
  const auto id = engine.http().download(
      encoded, directory, fileName,
      [eng, listener](const engine::HttpResponse& response) {
        eng->log().print("download phase ended");
        eng->system().setActivityIndicator(false);
        if (listener) listener(response);
      },
      {}, method);
  log.print("status,result " + std::to_string(id));
  return id;
}

std::vector<std::shared_ptr<engine::Group>> newGroups(engine::Stage& stage, engine::Group* parent, int count,
                                                      std::optional<double> x, std::optional<double> y) {
  std::vector<std::shared_ptr<engine::Group>> groups;
  for (int i = 0; i < count; ++i) {
    auto group = stage.newGroup(parent);
    if (x) group->x = *x;
    if (y) group->y = *y;
    groups.push_back(std::move(group));
  }
  return groups;
}

void dump(engine::Log& log, const nlohmann::json& value) {
  log.print("=== DUMP ---------");
  // Numbers, texts and true match none of the branches, so only the two frame lines appear for
  // them.
  if (value.is_null() || (value.is_boolean() && !value.get<bool>())) {
    log.print("nil");
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      log.print(std::to_string(i + 1) + "\t" + valueText(value[i]));
  } else if (value.is_object()) {
    for (const auto& [key, item] : value.items()) log.print(key + "\t" + valueText(item));
  }
  log.print("------------------");
}

std::optional<std::string> strReplace(engine::Log& log, std::string_view templateText,
                                      const std::vector<nlohmann::json>& values) {
  std::string text(templateText);
  // Each round works on the text the last one left: "{1}-{2}" with "x" and "y" goes to "x-{2}",
  // then "x-y". Placeholders beyond the last value stay in the text.
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string error;
    auto result =
        TrunelLib::gsub(text, "{" + std::to_string(i + 1) + "}", valueText(values[i]), std::nullopt, &error);
    if (!result) {
      std::string line = "strReplace fail: " + error + " " + std::string(templateText);
      for (const auto& v : values) line += " " + valueText(v);
      log.print(line);
      return std::nullopt;
    }
    text = std::move(result->first);
  }
  return text;
}

std::vector<std::string> strSplit(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The loop runs one step past the end so that the end closes the last piece like a separator.
  // "/a//b" gives "a" and "b": a piece is kept only when i has moved beyond start.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    if (i > start) pieces.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  return pieces;
}

std::string strZip(const nlohmann::json& list1, const nlohmann::json& list2) {
  std::string out;
  if (!list1.is_array()) return out;
  // The first list sets the length: "a", "b", "c" with "-", "+" give "a-b+c", and surplus items of
  // the second are ignored.
  for (std::size_t i = 0; i < list1.size(); ++i) {
    out += valueText(list1[i]);
    if (list2.is_array() && i < list2.size()) out += valueText(list2[i]);
  }
  return out;
}

std::optional<std::string> gsub(std::string_view text, const std::map<std::string, std::string>& table) {
  std::string out(text);
  // The map runs in ascending key order and later patterns see earlier replacements: a to b and b
  // to c turn "ab" into "bb", then "cc".
  for (const auto& [pattern, replacement] : table) {
    auto result = TrunelLib::gsub(out, pattern, replacement);
    if (!result) return std::nullopt;
    out = std::move(result->first);
  }
  return out;
}

// With step 5, 7 gives 5, 7.5 gives 10 and -7.5 gives -5. The step must not be 0, which would give
// no number.
double nearest(double x, double step) { return std::floor(x / step + 0.5) * step; }

void cancel(engine::Timers& timers, const std::vector<std::optional<engine::Timer>>& handles) {
  for (const auto& handle : handles)
    if (handle) timers.cancel(*handle);
}

}  // namespace TrunelLib::utils
