/*
 * Cuts texts at a pattern and evaluates whole-number arithmetic. An expression passes through
 * Reader, which turns it into nested lists, and then through eval, which folds each list from left
 * to right. Text outside the grammar stops at the parser and gives no value, so eval sees only
 * well-formed trees when called through evalExp. charMathOperation first rewrites quoted
 * characters as numbers, then takes the same path.
 */
#include "game/TrunelLib/StringUtils.h"

#include <cstdlib>

#include "engine/Log.h"
#include "game/TrunelLib/TextPattern.h"

namespace TrunelLib::StringUtils {

namespace {

// A recursive-descent reader of the grammar:
//   whole      := space expression END
//   expression := term (addop term)*        addop := ("+" | "-") space
//   term       := factor (mulop factor)*    mulop := ("*" | "/") space
//   factor     := number | "(" space expression ")" space
//   number     := "-"? digit+ space          space := (" " | "\t" | "\n")*
// Brackets nest at most kMaxDepth deep, so no text can exhaust the stack.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Leading space is skipped here because the other rules skip only what follows their own token.
  // Text left over, such as the "+" in "1 +", makes the whole parse fail.
  std::optional<Tree> whole() {
    space();
    auto tree = expression();
    if (!tree || at_ != text_.size()) return std::nullopt;
    return tree;
  }

 private:
  static constexpr int kMaxDepth = 200;

  void space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n')) ++at_;
  }
  bool take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    space();
    return true;
  }
  std::optional<char> takeOneOf(char a, char b) {
    if (at_ < text_.size() && (text_[at_] == a || text_[at_] == b)) {
      const char c = text_[at_++];
      space();
      return c;
    }
    return std::nullopt;
  }
  // Moves at_ only once a digit is found, so after a lone "-" or a bracket the caller can try
  // something else at the same place. The minus belongs to the number: "3 - -2" gives 5, while
  // "-(2)" is refused.
  std::optional<Tree> number() {
    const std::size_t start = at_;
    std::size_t i = at_;
    if (i < text_.size() && text_[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') ++i;
    if (i == digits) return std::nullopt;
    at_ = i;
    Tree tree{std::string(text_.substr(start, i - start))};
    space();
    return tree;
  }
  std::optional<Tree> factor() {
    if (auto n = number()) return n;
    if (!take('(')) return std::nullopt;
    // Counts the brackets open at this point, not those in the whole text; the count drops again
    // once the inner expression has been read.
    if (++depth_ > kMaxDepth) return std::nullopt;
    auto inner = expression();
    --depth_;
    if (!inner || !take(')')) return std::nullopt;
    return inner;
  }
  // A list of operands joined by the given operators, each operand read by `operand`.
  template <class Operand>
  std::optional<Tree> chain(char a, char b, Operand operand) {
    auto first = (this->*operand)();
    if (!first) return std::nullopt;
    // The list stays flat and odd in length, operands at even places and operators at odd ones. A
    // single operand is wrapped as well, so "7" becomes a list within a list.
    std::vector<Tree> list{std::move(*first)};
    for (;;) {
      const std::size_t before = at_;
      const auto op = takeOneOf(a, b);
      if (!op) break;
      auto next = (this->*operand)();
      if (!next) {
        at_ = before;  // the operator is not followed by an operand: leave it for the caller
        break;
      }
      list.push_back(Tree{std::string(1, *op)});
      list.push_back(std::move(*next));
    }
    return Tree{std::move(list)};
  }
  std::optional<Tree> term() { return chain('*', '/', &Reader::factor); }
  // Precedence comes from the nesting: in "1 + 2 * 3" the term reads 2 * 3 as one operand, and the
  // sum is taken over 1 and 6.
  std::optional<Tree> expression() { return chain('+', '-', &Reader::term); }

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  const auto pattern = separator.empty() ? std::nullopt : TextPattern::compile(separator);
  if (!pattern) return {std::string(text)};
  std::vector<std::string> pieces;
  std::size_t position = 0;
  while (const auto match = pattern->find(text, position)) {
    pieces.emplace_back(text.substr(position, match->position - position));
    position = match->position + separator.size();
    // A separator longer than the rest of the text would carry the position past the end, where
    // substr throws; it is held at the end and the last piece is empty.
    if (position > text.size()) {
      position = text.size();
      break;
    }
  }
  pieces.emplace_back(text.substr(position));
  return pieces;
}

std::optional<Tree> parse(std::string_view text) { return Reader(text).whole(); }

// A string node is a number and a list node is a chain. The list must not be empty, which holds
// for trees made by parse.
double eval(const Tree& tree) {
  if (const auto* number = std::get_if<std::string>(&tree.node)) return std::strtod(number->c_str(), nullptr);
  const auto& list = std::get<std::vector<Tree>>(tree.node);
  double value = eval(list.front());
  // Folding from the left makes "8 / 4 / 2" come out as 2 / 2 = 1, and not 8 / 2 = 4.
  for (std::size_t i = 1; i + 1 < list.size(); i += 2) {
    const char op = std::get<std::string>(list[i].node)[0];
    const double operand = eval(list[i + 1]);
    switch (op) {
      case '+':
        value += operand;
        break;
      case '-':
        value -= operand;
        break;
      case '*':
        value *= operand;
        break;
      // The reader yields only four operators, so what remains here is "/".
      default:
        value /= operand;
        break;
    }
  }
  return value;
}

std::optional<double> evalExp(std::string_view text) {
  const auto tree = parse(text);
  if (!tree) return std::nullopt;
  return eval(*tree);
}

std::optional<double> charMathOperation(engine::Log& log, std::string_view expression) {
  std::string prepared;
  for (std::size_t i = 0; i < expression.size(); ++i) {
    // A quote without a partner is copied as it stands, and the parser then refuses the text.
    const std::size_t close = expression[i] == '\'' ? expression.find('\'', i + 1) : std::string_view::npos;
    if (close == std::string_view::npos) {
      prepared += expression[i];
      continue;
    }
    if (close == i + 1) {  // no character to take the code of: left as it stands
      prepared += "''";
      i = close;
      continue;
    }
    // Only the first byte in the quotes counts, so 'ab' gives 97 just as 'a' does. The cast keeps
    // bytes above 127 from turning negative.
    prepared += std::to_string(static_cast<unsigned char>(expression[i + 1]));
    i = close;
  }
  log.print("string is ......." + prepared);
  return evalExp(prepared);
}

}  // namespace TrunelLib::StringUtils
