// Splitting texts at a pattern and evaluating arithmetic expressions of whole numbers with + - * / and
// brackets. The expressions are read by a parser of our own; nothing is ever run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Log;
}

namespace TrunelLib::StringUtils {

// The pieces between matches of the separator, a text pattern ("," or "%s+"); the scan goes on the
// separator's own length after each match's start. Empty pieces stay. An empty or malformed separator
// leaves the text whole.
std::vector<std::string> split(std::string_view text, std::string_view separator);

// What the grammar makes of an expression: a number text, or a list [operand, operator, operand, ...]
// in which the multiplicative operators bind more tightly than the additive ones.
struct Tree {
  std::variant<std::string, std::vector<Tree>> node;
};

// The tree of a whole text, or none for a text outside the grammar ("syntax error").
std::optional<Tree> parse(std::string_view text);
double eval(const Tree& tree);
// The value of the expression; none for a text outside the grammar (a decimal point or any other
// operator included). Division is real: by zero it gives an infinite or undefined value.
std::optional<double> evalExp(std::string_view text);
// The expression with every stretch in single quotes replaced by the decimal code of the character
// after its opening quote ("'a' + 1" is "97 + 1"), then evaluated; the prepared text is printed.
std::optional<double> charMathOperation(engine::Log& log, std::string_view expression);

}  // namespace TrunelLib::StringUtils
