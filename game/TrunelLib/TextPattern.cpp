/*
 * Runs text patterns that use "%" as their escape by translating them into ECMAScript regular
 * expressions. compile sends the pattern through translate, which hands bracketed sets to
 * translateSet, and keeps the resulting regex with a flag telling whether it is tied to the start
 * of the text. find and substitute then search with that regex, and gsub does compiling and
 * replacing in one call. A construct with no translation here makes compile return none, so it is
 * never matched as something else.
 */
#include "game/TrunelLib/TextPattern.h"

#include <cctype>

namespace TrunelLib {

namespace {

// The members of a class letter as the inside of a regex set; none for a letter that is no class.
std::optional<std::string> classMembers(char letter) {
  // Both cases of a letter give the same members; the callers check for a capital and handle the
  // complement themselves.
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'a':
      return "A-Za-z";
    case 'c':
      return "\\x00-\\x1f\\x7f";
    case 'd':
      return "0-9";
    case 'l':
      return "a-z";
    case 'p':
      // The four ASCII stretches of punctuation, around the digits and the two runs of letters.
      return "!-/:-@\\[-`{-~";
    case 's':
      return " \\t\\n\\r\\f\\v";
    case 'u':
      return "A-Z";
    case 'w':
      return "A-Za-z0-9";
    case 'x':
      return "A-Fa-f0-9";
    case 'z':
      return "\\x00";
    default:
      return std::nullopt;
  }
}

bool isUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

// Escapes what a regex would read as an operator, so that "|" or "{", plain characters in these
// patterns, match themselves.
std::string literal(char c) {
  if (c == '\0') return "\\x00";
  static constexpr std::string_view kSpecial = "\\^$.|?*+()[]{}-/";
  return kSpecial.find(c) != std::string_view::npos ? std::string{'\\', c} : std::string{c};
}

// Inside a set a different group of characters is special: "." and "*" need no escape there.
std::string setLiteral(char c) {
  if (c == '\0') return "\\x00";
  static constexpr std::string_view kSpecial = "\\]^-[";
  return kSpecial.find(c) != std::string_view::npos ? std::string{'\\', c} : std::string{c};
}

// "[...]" of a pattern starting at p[i] == '['; i moves past its closing bracket.
std::optional<std::string> translateSet(std::string_view p, std::size_t& i) {
  std::size_t j = i + 1;
  std::string out = "[";
  if (j < p.size() && p[j] == '^') {
    out += '^';
    ++j;
  }
  // A "]" directly after "[" or "[^" is a member and not the end, so "[]a]" becomes "[\]a]".
  bool first = true;
  for (;; first = false) {
    if (j >= p.size()) return std::nullopt;  // no closing bracket
    const char c = p[j];
    if (c == ']' && !first) break;
    if (c == '%') {
      if (j + 1 >= p.size()) return std::nullopt;
      const char n = p[j + 1];
      if (const auto members = classMembers(n)) {
        if (!isUpper(n)) {
          out += *members;
        } else if (n == 'S' || n == 'D') {
          out += n == 'S' ? "\\S" : "\\D";
        } else {
          return std::nullopt;  // a complement inside a set
        }
      } else {
        out += setLiteral(n);
      }
      j += 2;
      continue;
    }
    // A "-" forms a range only between two characters; just before the closing bracket it is a
    // member, so "[a-]" becomes "[a\-]".
    if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
      out += setLiteral(c) + "-" + setLiteral(p[j + 2]);
      j += 3;
      continue;
    }
    out += setLiteral(c);
    ++j;
  }
  i = j + 1;
  return out + "]";
}

std::optional<std::string> translate(std::string_view p, bool& anchored) {
  std::string out;
  std::size_t i = 0;
  // Only a leading "^" is an anchor; further on it goes through literal and matches itself.
  anchored = !p.empty() && p[0] == '^';
  if (anchored) {
    out += '^';
    i = 1;
  }
  int open = 0;
  while (i < p.size()) {
    const char c = p[i];
    if (c == '(') {
      if (i + 1 < p.size() && p[i + 1] == ')') return std::nullopt;  // a position capture
      out += '(';
      ++open;
      ++i;
      continue;
    }
    // Groups take no repetition: after "(ab)" the next round reads a "*" as an ordinary character,
    // giving "(ab)\*".
    if (c == ')') {
      if (open == 0) return std::nullopt;
      --open;
      out += ')';
      ++i;
      continue;
    }
    // Only a "$" at the very end is an anchor; in "a$b" it is escaped.
    if (c == '$' && i + 1 == p.size()) {
      out += '$';
      ++i;
      continue;
    }
    std::string item;
    if (c == '%') {
      if (i + 1 >= p.size()) return std::nullopt;
      const char n = p[i + 1];
      // Balanced matches, frontiers and back references are refused, because the translation
      // covers single-character items only.
      if (n == 'b' || n == 'f' || std::isdigit(static_cast<unsigned char>(n))) return std::nullopt;
      if (const auto members = classMembers(n))
        item = std::string(isUpper(n) ? "[^" : "[") + *members + "]";
      else
        item = literal(n);
      i += 2;
    } else if (c == '[') {
      const auto set = translateSet(p, i);
      if (!set) return std::nullopt;
      item = *set;
    } else if (c == '.') {
      // The regex "." leaves out line breaks, whereas this set takes in every character.
      item = "[\\s\\S]";
      ++i;
    } else {
      item = literal(c);
      ++i;
    }
    // A repetition sign belongs to the one item just read. "-" is the shortest-match form, so
    // "a.-b" becomes "a[\s\S]*?b".
    if (i < p.size()) {
      switch (p[i]) {
        case '*':
        case '+':
        case '?':
          item += p[i++];
          break;
        case '-':
          item += "*?";
          ++i;
          break;
        default:
          break;
      }
    }
    out += item;
  }
  if (open != 0) return std::nullopt;
  return out;
}

}  // namespace

std::optional<TextPattern> TextPattern::compile(std::string_view pattern) {
  bool anchored = false;
  const auto source = translate(pattern, anchored);
  if (!source) return std::nullopt;
  // The regex constructor throws on sets that translate but make no sense, such as the reversed
  // range "[z-a]"; the caller sees none, as for other malformed patterns.
  try {
    return TextPattern(std::regex(*source, std::regex::ECMAScript), anchored);
  } catch (const std::regex_error&) {
    return std::nullopt;
  }
}

std::optional<TextPattern::Match> TextPattern::find(std::string_view text, std::size_t from) const {
  // A start equal to the text's length is allowed, since an empty match can still occur there. An
  // anchored pattern can match only from 0.
  if (from > text.size() || (anchored_ && from > 0)) return std::nullopt;
  std::match_results<std::string_view::const_iterator> m;
  // Past the start, the flag tells the search that a character precedes it, so that from is not
  // taken for the beginning of the text.
  const auto flags = from > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
  if (!std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), m, regex_, flags))
    return std::nullopt;
  // Positions are relative to where the search began: looking for "," in "a,b,c" from 2 finds it 1
  // further on, which gives 3.
  return Match{from + static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0))};
}

// Builds the result from the text between matches and the expanded replacements, and returns it
// with the number of matches replaced. A bad replacement gives none, but only once a match makes
// it be read. With a maxCount of 0 the text comes back unchanged.
std::optional<std::pair<std::string, int>> TextPattern::substitute(std::string_view text,
                                                                   std::string_view replacement,
                                                                   std::optional<int> maxCount,
                                                                   std::string* error) const {
  std::string out;
  int count = 0;
  std::size_t pos = 0;
  const auto fail = [error](std::string reason) -> std::optional<std::pair<std::string, int>> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  while (pos <= text.size() && (!maxCount || count < *maxCount)) {
    std::match_results<std::string_view::const_iterator> m;
    const auto flags = pos > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
    if (anchored_ && pos > 0) break;
    if (!std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), m, regex_, flags))
      break;
    const std::size_t at = pos + static_cast<std::size_t>(m.position(0));
    out.append(text.substr(pos, at - pos));
    for (std::size_t r = 0; r < replacement.size(); ++r) {
      if (replacement[r] != '%') {
        out += replacement[r];
        continue;
      }
      if (++r >= replacement.size()) return fail("invalid use of '%' in replacement string");
      const char n = replacement[r];
      if (n == '%') {
        out += '%';
      } else if (std::isdigit(static_cast<unsigned char>(n))) {
        const std::size_t index = static_cast<std::size_t>(n - '0');
        const std::size_t captures = m.size() - 1;
        // "%0" is the whole match, and so is "%1" when the pattern has no captures. With
        // "(%a)(%d)" and "%2%1", "a1b2" becomes "1a2b" with a count of 2.
        if (index == 0 || (index == 1 && captures == 0))
          out += m.str(0);
        else if (index <= captures)
          out += m.str(index);
        else
          return fail("invalid capture index %" + std::string{n});
      } else {
        return fail("invalid use of '%' in replacement string");
      }
    }
    ++count;
    const auto length = static_cast<std::size_t>(m.length(0));
    if (length > 0) {
      pos = at + length;
    } else {
      // After an empty match one character is copied and stepped over, or the loop would stay in
      // place. Replacing "x*" with "-" in "ab" gives "-a-b-" and a count of 3.
      if (at < text.size()) out += text[at];
      pos = at + 1;
    }
    if (anchored_) break;
  }
  // An empty match at the end leaves pos one past the text, so the check is needed before substr.
  if (pos < text.size()) out.append(text.substr(pos));
  return std::make_pair(out, count);
}

std::optional<std::pair<std::string, int>> gsub(std::string_view text, std::string_view pattern,
                                                std::string_view replacement, std::optional<int> maxCount,
                                                std::string* error) {
  const auto compiled = TextPattern::compile(pattern);
  // Tells a malformed pattern apart from a bad replacement, whose message comes from substitute;
  // error may be null in both cases.
  if (!compiled) {
    if (error) *error = "malformed pattern \"" + std::string(pattern) + "\"";
    return std::nullopt;
  }
  return compiled->substitute(text, replacement, maxCount, error);
}

}  // namespace TrunelLib
