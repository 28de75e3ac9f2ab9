// The toolkit's general helper bag: list, text, number, time and date, file, heap, colour and Base64
// helpers and a debug printer. The game itself uses only shuffle.
#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Files;
class Log;
}  // namespace engine

namespace TrunelLib::RecoUtils {

// --- lists and tables --------------------------------------------------------------------------------

// Reorders the list in place at random with the run's generator, every order equally likely: the last
// position, then the one before it, and so on down to the second each receive an item drawn uniformly
// from the positions still open (itself included).
template <class T, class Generator>
void shuffle(std::vector<T>& list, Generator& random) {
  for (std::size_t n = list.size(); n > 1; --n) {
    std::uniform_int_distribution<std::size_t> position(1, n);
    using std::swap;
    swap(list[n - 1], list[position(random) - 1]);
  }
}

// Whether value equals one of the candidates; when the first candidate is a table (array or object),
// whether value equals one of that table's values.
bool checkIn(const nlohmann::json& value, const std::vector<nlohmann::json>& candidates);

template <class T>
std::size_t table_len(const std::vector<T>& list) {
  return list.size();
}
template <class T>
std::vector<T> table_reverse(const std::vector<T>& list) {
  return {list.rbegin(), list.rend()};
}

// One console line a row: each cell rounded, a cell that rounds to 0 or is absent as a blank, every
// cell followed by a blank.
using Grid = std::vector<std::vector<std::optional<double>>>;
void print2d(engine::Log& log, const Grid& grid);

// A debug dump of the value, one console line per key and per closing brace; a table's entries one tab
// further in. Array entries are keyed by their 1-based place.
void pprint(engine::Log& log, const nlohmann::json& value, const std::string& name = "__unnamed__",
            const std::string& indent = "");

// --- texts -------------------------------------------------------------------------------------------

std::string trim(std::string_view text);
bool startswith(std::string_view text, std::string_view prefix);
bool endswith(std::string_view text, std::string_view suffix);
// Pieces between plain-text separators; the scan goes on one character after a separator's first
// character, so only the first character of a longer separator is dropped. A one-character text is
// itself; empty pieces stay.
std::vector<std::string> split(std::string_view text, std::string_view separator);
// A number (or a text that reads as one) with "," between the thousands of its integer part; none for a
// text that is no number.
std::optional<std::string> commaThousands(const nlohmann::json& value);

// --- numbers -----------------------------------------------------------------------------------------

// Halves go up: round(2.5) is 3, round(-2.5) is -2.
double round(double x, int places = 0);
double clamp(double value, double low, std::optional<double> high = std::nullopt);
bool inBounds(double value, double low, double high);
int boolToInt(const nlohmann::json& flag);
std::optional<bool> intToBool(std::optional<double> number);

// --- time and dates ----------------------------------------------------------------------------------

// "MM:SS", or "HH:MM:SS" from one hour on, to the nearest second.
std::string format_time(double ms);

struct DateRecord {
  int year = 0, month = 0, day = 0;
  std::string hour, min, sec;  // as they stand in the text
  std::string short_month, full_month, suffix, wday;
};
// The first "Y-M-D h:m:s" in the text; none without one or for a month outside 1 to 12.
std::optional<DateRecord> parse_datetime(std::string_view text);
// "5th Mar 2016" for "2016-03-05 10:20:30".
std::optional<std::string> format_datetime(std::string_view text);
// "SUN" to "SAT"; days and months beyond their range carry over as a calendar does.
std::string get_day_of_week(int day, int month, int year);

// --- files in the documents directory (plain names only) ------------------------------------------

void saveValue(const engine::Files& files, engine::Log& log, std::string_view fileName,
               std::string_view text);
std::optional<std::string> loadValue(const engine::Files& files, engine::Log& log, std::string_view fileName);

// --- heap --------------------------------------------------------------------------------------------

// A binary min-heap of records ordered by one numeric field, the key. heap is 0-based: the children of
// i are at 2i + 1 and 2i + 2. A record without a numeric key never moves past another.
class Heap {
 public:
  explicit Heap(std::string key = "priority") : key_(std::move(key)) {}

  void push(nlohmann::json item);
  // Removes and returns the item at index (the smallest at 0); none outside the heap. The last item
  // takes its place and moves down or up until the order holds again.
  std::optional<nlohmann::json> pop(std::size_t index = 0);
  // The item at index 0, left in place; none when empty.
  const nlohmann::json* root() const { return len == 0 ? nullptr : &heap[0]; }
  void heapifyUp(std::size_t i);
  void heapifyDown(std::size_t i);

  std::vector<nlohmann::json> heap;
  std::size_t len = 0;

 private:
  std::optional<double> keyAt(std::size_t i) const;
  std::string key_;
};

Heap newHeap(const std::string& key = "priority");

// --- colour and encoding -----------------------------------------------------------------------------

// Red, green and blue from 0 to 255 for a hue in degrees and a saturation and lightness from 0 to 1 (a
// hue-saturation-lightness conversion, whatever the name says); black for anything out of range.
std::array<int, 3> HSVtoRGB(double hue, double saturation, double lightness);
std::string b64Encode(std::string_view text);
// None for a text that is not standard Base64.
std::optional<std::string> b64Decode(std::string_view text);

}  // namespace TrunelLib::RecoUtils
