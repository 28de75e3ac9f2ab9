// The scripts' text patterns ("%d+", "[%a_]+", ".-", anchors and captures) over std::regex: what the
// toolkit's split and substitution helpers search with. Balanced matches ("%b"), frontiers ("%f"),
// back references and position captures are not offered: such a pattern counts as invalid.
#pragma once

#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>

namespace TrunelLib {

class TextPattern {
 public:
  // None for a malformed or unsupported pattern.
  static std::optional<TextPattern> compile(std::string_view pattern);

  struct Match {
    std::size_t position = 0, length = 0;
  };
  // The first match at or after `from`.
  std::optional<Match> find(std::string_view text, std::size_t from = 0) const;

  // Every match (at most maxCount when given) replaced by `replacement`, in which "%0" to "%9" stand for
  // the whole match and its captures and "%%" for a percent sign; the new text and the count, or none
  // (with the reason in `error`) for a replacement with any other use of "%".
  std::optional<std::pair<std::string, int>> substitute(std::string_view text, std::string_view replacement,
                                                        std::optional<int> maxCount = std::nullopt,
                                                        std::string* error = nullptr) const;

 private:
  TextPattern(std::regex regex, bool anchored) : regex_(std::move(regex)), anchored_(anchored) {}
  std::regex regex_;
  bool anchored_ = false;  // "^": only at the start of the text
};

// One call of the scripts' substitution with a pattern given as text: none when the pattern or the
// replacement is malformed.
std::optional<std::pair<std::string, int>> gsub(std::string_view text, std::string_view pattern,
                                                std::string_view replacement,
                                                std::optional<int> maxCount = std::nullopt,
                                                std::string* error = nullptr);

}  // namespace TrunelLib
