// The toolkit's extensions of the text, math, display and timer libraries: URL escaping, a download
// that shows the busy indicator, groups made in one call, a debug dump, template filling, splitting and
// zipping of texts, substitution by a table of patterns, rounding to a step, cancelling several timers,
// and silent printing on devices.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Display.h"
#include "engine/Timers.h"
#include "engine/net/Http.h"

namespace engine {
class Engine;
class Log;
class Stage;
}  // namespace engine

namespace TrunelLib::utils {

// What loading the module records, and what it does to printing: it prints the environment and, on a
// device, mutes every later console line of the run.
struct Module {
  engine::Stage* stage = nullptr;
  double sWidth = 0, sHeight = 0;   // the content size
  double pWidth = 0, pHeight = 0;   // the actual content size
  double centerX = 0, centerY = 0;  // half the actual content size
};
Module load(engine::Engine& engine);

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX, after each line feed
// has become a carriage return and a line feed; none for none. Escaping only the blanks would let a
// value's "&", "=" or "#" change the address it is put into.
std::optional<std::string> urlencode(const std::optional<std::string>& text);

// A download into the directory with the method, showing the busy indicator until its answer, which goes
// to the caller's listener unchanged (an error answer for a method the network does not offer).
// Characters that may not stand in a URL (blanks, line breaks, ...) are escaped first. Answers the
// request.
engine::HttpRequestId download(engine::Engine& engine, const std::string& url, const std::string& method,
                               engine::Http::Callback listener, const std::filesystem::path& directory,
                               std::string_view fileName);

// count new groups in parent, each at x and y where given.
std::vector<std::shared_ptr<engine::Group>> newGroups(engine::Stage& stage, engine::Group* parent, int count,
                                                      std::optional<double> x = std::nullopt,
                                                      std::optional<double> y = std::nullopt);

// "=== DUMP ---------", a line "key<TAB>value" for each entry (or "nil" for none or false), then
// "------------------".
void dump(engine::Log& log, const nlohmann::json& value);

// The template with "{1}", "{2}", ... replaced by the values in turn (none and false as empty texts);
// a percent sign in a value escapes as in a substitution. None, with "strReplace fail: " printed, when
// a substitution fails.
std::optional<std::string> strReplace(engine::Log& log, std::string_view templateText,
                                      const std::vector<nlohmann::json>& values);
// The non-empty pieces between plain one-character separators.
std::vector<std::string> strSplit(std::string_view text, char separator = '/');
// list1[i] followed by list2[i] where list2 has it, for each item of list1.
std::string strZip(const nlohmann::json& list1, const nlohmann::json& list2);

// Each pattern of the table applied to the text in turn (in the table's order); the final text, or none
// when a pattern or replacement is malformed.
std::optional<std::string> gsub(std::string_view text, const std::map<std::string, std::string>& table);

// x rounded to the nearest multiple of step (halves up).
double nearest(double x, double step);

// Cancels each timer given; absent ones are skipped.
void cancel(engine::Timers& timers, const std::vector<std::optional<engine::Timer>>& handles);

}  // namespace TrunelLib::utils
