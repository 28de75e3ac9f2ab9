/*
 * Builds query strings by escaping keys and values with libcurl and joining them; append_query()
 * rests on query_string(), which rests on percent_encode().
 */
#include "engine/net/Url.h"

#include <curl/curl.h>

#include <climits>
#include <memory>

namespace engine {

std::string percent_encode(std::string_view text) {
  // libcurl's escape keeps exactly the unreserved characters (letters, digits, "-._~") as they are.
  if (text.empty() || text.size() > INT_MAX) return {};
  // The escaped text is allocated by libcurl and has to go back through curl_free, which the
  // deleter does on return.
  const std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
  return escaped ? std::string(escaped.get()) : std::string();
}

std::string query_string(const QueryPairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += '&';
    // Key and value are escaped separately, so an "&" or "=" inside them cannot pass for a
    // separator.
    out += percent_encode(key);
    out += '=';
    out += percent_encode(value);
  }
  return out;
}

std::string append_query(std::string_view url, const QueryPairs& pairs) {
  std::string out(url);
  if (pairs.empty()) return out;
  out += url.find('?') == std::string_view::npos ? '?' : '&';
  out += query_string(pairs);
  return out;
}

}  // namespace engine
