/*
 * Holds a set of helpers: list tests, console dumps, text and number handling, dates, small file
 * values, a keyed heap, a colour conversion and Base64. Input that cannot be used is mostly
 * answered with an empty optional instead of an exception. The date functions build on one
 * another, from format_datetime through parse_datetime and get_day_of_week down to a day count.
 * Heap keeps its item vector and its length in step and restores order by moving one item up or
 * down after a push or a pop.
 */
#include "game/TrunelLib/RecoUtils.h"

#include <cmath>
#include <regex>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/crypto/Base64.h"
#include "game/TrunelLib/ScriptText.h"

namespace TrunelLib::RecoUtils {

namespace {

constexpr std::array<const char*, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kFullMonths = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
// A multiple of both 3 and 4, so a full piece encodes without padding inside the output and
// decodes on a group boundary: 384 bytes give 512 characters, and 384 characters are 96 whole
// groups.
constexpr std::size_t kBase64Piece = 384;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Floored modulo, as the scripts' % gives it for negative numbers too.
long long floorMod(long long a, long long b) { return ((a % b) + b) % b; }

std::string twoDigits(long long v) {
  std::string s = std::to_string(v);
  return s.size() == 1 ? "0" + s : s;
}

std::string ordinalSuffix(int day) {
  switch (day) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, long long m, long long d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years, so yoe stays within 0 to
  // 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Day of the March-based year: 1 March gives 2 / 5 + 0 = 0, and 1 April gives 155 / 5 + 0 = 31.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The last term shifts the count so that 1970-01-01 is day 0: era 4 gives 584388, doe is 135080,
  // and their sum is 719468.
  return era * 146097 + doe - 719468;
}

void dumpEntry(engine::Log& log, const std::string& keyText, const nlohmann::json& value,
               const std::string& indent) {
  log.print(indent + "\t" + keyText + "\t = ");
  // Arrays and objects recurse with one more tab, so the depth of the value is the depth of the
  // recursion. Empty ones close on the spot.
  if (value.is_structured()) {
    if (value.empty()) {
      log.print("{};\n");
      return;
    }
    log.print("{\n");
    const std::string inner = indent + "\t";
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i)
        dumpEntry(log, "[" + std::to_string(i + 1) + "]", value[i], inner);
    } else {
      for (const auto& [key, entry] : value.items()) dumpEntry(log, "[\"" + key + "\"]", entry, inner);
    }
    log.print(indent + "\t};\n");
    return;
  }
  std::string text;
  if (value.is_number())
    text = number_text(value.get<double>());
  else if (value.is_boolean())
    text = value.get<bool>() ? "true" : "false";
  else if (value.is_string())
    text = "\"" + value.get<std::string>() + "\"";
  else
    text = "\"nil\"";
  log.print(text + ";\n");
}

}  // namespace

// --- lists and tables --------------------------------------------------------------------------------

bool checkIn(const nlohmann::json& value, const std::vector<nlohmann::json>& candidates) {
  if (candidates.empty()) return false;
  // A table in first place replaces the candidate list, and later candidates are ignored.
  // Iterating an object yields its values, not its keys.
  if (candidates.front().is_structured()) {
    for (const auto& entry : candidates.front())
      if (entry == value) return true;
    return false;
  }
  for (const auto& candidate : candidates)
    if (candidate == value) return true;
  return false;
}

void print2d(engine::Log& log, const Grid& grid) {
  for (const auto& row : grid) {
    std::string line;
    for (const auto& cell : row) {
      // An absent cell takes the same path as one that rounds to 0: 0.4 prints as a blank, 0.5 as
      // 1.
      const double rounded = cell ? round(*cell) : 0;
      line += (rounded == 0 ? " " : number_text(rounded)) + " ";
    }
    log.print(line);
  }
}

void pprint(engine::Log& log, const nlohmann::json& value, const std::string& name,
            const std::string& indent) {
  dumpEntry(log, name, value, indent);
}

// --- texts -------------------------------------------------------------------------------------------

std::string trim(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// substr shortens the length to what is there, so a text shorter than the prefix compares unequal
// instead of throwing.
bool startswith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The size test comes first because the unsigned subtraction would wrap for a suffix longer than
// the text, and substr would throw.
bool endswith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  // An empty separator would match at every position, so it is handled before the scan.
  if (text.size() == 1 || separator.empty()) return {std::string(text)};
  std::vector<std::string> pieces;
  std::size_t position = 0;
  for (std::size_t found; (found = text.find(separator, position)) != std::string_view::npos;) {
    pieces.emplace_back(text.substr(position, found - position));
    // With the separator ", " the text "a, b" gives "a" and " b".
    position = found + 1;
  }
  pieces.emplace_back(text.substr(position));
  return pieces;
}

std::optional<std::string> commaThousands(const nlohmann::json& value) {
  double number = 0;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    const std::string text = trim(value.get<std::string>());
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    // strtod must have consumed the whole trimmed text: "12px" stops at the "p" and gives none.
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  const std::string text = number_text(number);
  const std::size_t digits = text[0] == '-' ? 1 : 0;
  std::size_t end = digits;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  std::string whole = text.substr(digits, end - digits);
  // Works from the right, so an insertion does not shift the places still to come. "1234567" gets
  // commas at 4 and then 1, giving "1,234,567". The index is signed because it ends at or below
  // zero.
  for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(whole.size()) - 3; at > 0; at -= 3)
    whole.insert(static_cast<std::size_t>(at), ",");
  return text.substr(0, digits) + whole + text.substr(end);
}

// --- numbers -----------------------------------------------------------------------------------------

double round(double x, int places) {
  if (places > 0) {
    const double scale = std::pow(10.0, places);
    // round(1.25, 1) computes floor(12.5 + 0.5) / 10 = 1.3.
    return std::floor(x * scale + 0.5) / scale;
  }
  return std::floor(x + 0.5);
}

double clamp(double value, double low, std::optional<double> high) {
  if (value < low) return low;
  if (high && value > *high) return *high;
  return value;
}

bool inBounds(double value, double low, double high) { return low <= value && value <= high; }

int boolToInt(const nlohmann::json& flag) { return flag.is_boolean() && flag.get<bool>() ? 1 : 0; }

std::optional<bool> intToBool(std::optional<double> number) {
  if (!number) return std::nullopt;
  return *number > 0;
}

// --- time and dates ----------------------------------------------------------------------------------

std::string format_time(double ms) {
  // Rounding to whole seconds comes before the split, so the seconds never show 60: 59,600 ms
  // becomes 60 s and prints "01:00". From 60 minutes on the hours split off, and 3,661,000 ms
  // prints "01:01:01".
  const auto s = static_cast<long long>(round(ms / 1000));
  const auto m = static_cast<long long>(std::floor(static_cast<double>(s) / 60));
  std::string hours;
  if (m >= 60) hours = twoDigits(m / 60) + ":";
  const long long minutes = hours.empty() ? m : m % 60;
  return hours + twoDigits(minutes) + ":" + twoDigits(floorMod(s, 60));
}

std::optional<DateRecord> parse_datetime(std::string_view text) {
  static const std::regex kForm(R"((\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+))");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(text.begin(), text.end(), match, kForm)) return std::nullopt;
  const auto whole = [&](int i) -> std::optional<int> {
    const std::string digits = match[i].str();
    // Nine digits fit an int, so stoi cannot throw for a longer run of digits in the text.
    if (digits.size() > 9) return std::nullopt;
    return std::stoi(digits);
  };
  const auto year = whole(1), month = whole(2), day = whole(3);
  // The month is checked because it indexes the name tables below; the day is not limited here.
  if (!year || !month || !day || *month < 1 || *month > 12) return std::nullopt;
  DateRecord r;
  r.year = *year;
  r.month = *month;
  r.day = *day;
  r.hour = match[4].str();
  r.min = match[5].str();
  r.sec = match[6].str();
  r.short_month = kShortMonths[r.month - 1];
  r.full_month = kFullMonths[r.month - 1];
  r.suffix = ordinalSuffix(r.day);
  r.wday = get_day_of_week(r.day, r.month, r.year);
  return r;
}

std::optional<std::string> format_datetime(std::string_view text) {
  const auto r = parse_datetime(text);
  if (!r) return std::nullopt;
  return std::to_string(r->day) + r->suffix + " " + r->short_month + " " + std::to_string(r->year);
}

std::string get_day_of_week(int day, int month, int year) {
  static constexpr std::array<const char*, 7> kDays = {"THU", "FRI", "SAT", "SUN", "MON", "TUE", "WED"};
  // Year and month become one month count so that a month out of range carries over: month 14 of
  // 2016 is 24205, which splits into year 2017 and month 2. The next line rounds down for negative
  // counts.
  const long long months = static_cast<long long>(year) * 12 + (month - 1);
  const long long y = months >= 0 ? months / 12 : (months - 11) / 12;
  const long long m = floorMod(months, 12) + 1;
  const long long days = daysFromCivil(y, m, 1) + (day - 1);  // 1970-01-01 was a Thursday
  return kDays[static_cast<std::size_t>(floorMod(days, 7))];
}

// --- files -------------------------------------------------------------------------------------------

void saveValue(const engine::Files& files, engine::Log& log, std::string_view fileName,
               std::string_view text) {
  // The name is tested before a path is built from it; a refused name is logged and nothing is
  // written.
  if (!engine::Files::isSingleName(fileName)) {
    log.print("saveValue: refused the file name \"" + std::string(fileName) + "\"");
    return;
  }
  files.writeAtomic(files.documentPath(fileName), text);
}

std::optional<std::string> loadValue(const engine::Files& files, engine::Log& log,
                                     std::string_view fileName) {
  if (!engine::Files::isSingleName(fileName)) {
    log.print("loadValue: refused the file name \"" + std::string(fileName) + "\"");
    return std::nullopt;
  }
  return engine::Files::read(files.documentPath(fileName));
}

// --- heap --------------------------------------------------------------------------------------------

std::optional<double> Heap::keyAt(std::size_t i) const {
  // An index past the end gives none, which lets heapifyDown ask for children that do not exist.
  if (i >= len) return std::nullopt;
  const auto it = heap[i].is_object() ? heap[i].find(key_) : heap[i].end();
  if (it == heap[i].end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

void Heap::push(nlohmann::json item) {
  heap.push_back(std::move(item));
  ++len;
  heapifyUp(len - 1);
}

std::optional<nlohmann::json> Heap::pop(std::size_t index) {
  if (index >= len) return std::nullopt;
  nlohmann::json value = std::move(heap[index]);
  heap[index] = std::move(heap[len - 1]);
  heap.resize(len - 1);
  --len;
  if (index < len) {
    // The last item may belong below or above the place it took.
    heapifyDown(index);
    // Popping index 3 from keys 1, 10, 2, 11, 12, 3, 4 puts the 4 under the 10, so it has to move
    // up.
    heapifyUp(index);
  }
  return value;
}

void Heap::heapifyUp(std::size_t i) {
  while (i > 0) {
    const std::size_t p = (i - 1) / 2;
    const auto key = keyAt(i), parent = keyAt(p);
    // Equal keys stop the climb, as does a missing key on either side.
    if (!key || !parent || !(*key < *parent)) return;
    std::swap(heap[i], heap[p]);
    i = p;
  }
}

void Heap::heapifyDown(std::size_t i) {
  for (;;) {
    const std::size_t l = 2 * i + 1, r = 2 * i + 2;
    const auto key = keyAt(i), left = keyAt(l), right = keyAt(r);
    if (!key) return;
    std::optional<std::size_t> child;
    // Picks the smaller child, the right one on a tie; a child without a key is passed over in
    // favour of the other.
    if (left && (!right || *left < *right)) {
      if (*left < *key) child = l;
    } else if (right && *right < *key) {
      child = r;
    }
    if (!child) return;
    std::swap(heap[i], heap[*child]);
    i = *child;
  }
}

Heap newHeap(const std::string& key) { return Heap(key); }

// --- colour and encoding -----------------------------------------------------------------------------

std::array<int, 3> HSVtoRGB(double hue, double saturation, double lightness) {
  // NaN fails these comparisons too and gives black.
  if (!inBounds(hue, 0, 360) || !inBounds(saturation, 0, 1) || !inBounds(lightness, 0, 1)) return {0, 0, 0};
  // c is the spread between the strongest and weakest channel, x the middle one, and m below lifts
  // all three to the lightness. Hue 120 with saturation 1 and lightness 0.5 gives c = 1, x = 0, m
  // = 0 and so {0, 255, 0}.
  const double c = (1 - std::fabs(2 * lightness - 1)) * saturation;
  const double h = hue / 60;
  const double x = c * (1 - std::fabs(std::fmod(h, 2) - 1));
  double r = 0, g = 0, b = 0;
  // Each branch covers 60 degrees. Hue 360 gives h = 6 and lands in the last one with x = 0, the
  // same red as hue 0.
  if (h < 1)
    r = c, g = x;
  else if (h < 2)
    r = x, g = c;
  else if (h < 3)
    g = c, b = x;
  else if (h < 4)
    g = x, b = c;
  else if (h < 5)
    r = x, b = c;
  else
    r = c, b = x;
  const double m = lightness - c / 2;
  const auto channel = [m](double v) { return static_cast<int>(std::floor((v + m) * 255)); };
  return {channel(r), channel(g), channel(b)};
}

std::string b64Encode(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); at += kBase64Piece)
    out += engine::base64_encode(text.substr(at, kBase64Piece));
  return out;
}

std::optional<std::string> b64Decode(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); at += kBase64Piece) {
    const auto piece = engine::base64_decode(text.substr(at, kBase64Piece));
    // One bad piece discards what was decoded before it, so the caller never gets a partial text.
    if (!piece) return std::nullopt;
    out += *piece;
  }
  return out;
}

}  // namespace TrunelLib::RecoUtils
