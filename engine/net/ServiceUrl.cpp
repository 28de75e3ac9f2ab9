#include "engine/net/ServiceUrl.h"

namespace engine {
namespace {

constexpr std::string_view kSeparator = "://";

// Where the authority ends: at the first "/", "?" or "#" after "scheme://", or at the end.
std::size_t authority_end(std::string_view url, std::size_t from) {
  const std::size_t end = url.find_first_of("/?#", from);
  return end == std::string_view::npos ? url.size() : end;
}

}  // namespace

std::optional<std::string> parse_service_origin(std::string_view text) {
  if (!text.empty() && text.back() == '/') text.remove_suffix(1);
  const std::size_t sep = text.find(kSeparator);
  if (sep == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = text.substr(0, sep);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  const std::string_view authority = text.substr(sep + kSeparator.size());
  if (authority.empty() || authority.find_first_of("/?#@ ") != std::string_view::npos) return std::nullopt;
  return std::string(text);
}

std::string rewrite_service_url(std::string_view url, std::string_view override_origin) {
  const auto origin = parse_service_origin(override_origin);
  const std::size_t sep = url.find(kSeparator);
  if (!origin || sep == std::string_view::npos || url.find_first_of("/?#") < sep) return std::string(url);
  return *origin + std::string(url.substr(authority_end(url, sep + kSeparator.size())));
}

}  // namespace engine
