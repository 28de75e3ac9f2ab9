#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes one query key or value: the unreserved characters (letters, digits, "-", ".", "_",
// "~") stay as they are, every other byte becomes "%" and two upper-case hexadecimal digits.
std::string percent_encode(std::string_view text);

// "k1=v1&k2=v2" in the given order, every key and value percent-encoded.
std::string query_string(const QueryPairs& pairs);

// The address with the pairs appended after "?", or after "&" when it already has a query.
std::string append_query(std::string_view url, const QueryPairs& pairs);

}  // namespace engine
