#include "engine/net/ServiceUrl.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kSeparator = "://";

// Where the authority ends: at the first "/", "?" or "#" after "scheme://", or at the end.
std::size_t authority_end(std::string_view url, std::size_t from) {
  const std::size_t end = url.find_first_of("/?#", from);
  return end == std::string_view::npos ? url.size() : end;
}

bool is_port(std::string_view text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  const int port = std::stoi(std::string(text));
  return port >= 1 && port <= 65535;
}

// A host name or IPv4 address: dot-separated labels of letters, digits and "-", none empty, none
// beginning or ending with "-"; or an IPv6 address in brackets.
bool is_host(std::string_view host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    return host.substr(1, host.size() - 2).find_first_not_of("0123456789abcdefABCDEF:.") ==
           std::string_view::npos;
  if (host.empty() || host.size() > 253) return false;
  for (std::size_t start = 0; start <= host.size();) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    start = dot + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> parse_service_origin(std::string_view text) {
  if (!text.empty() && text.back() == '/') text.remove_suffix(1);
  const std::size_t sep = text.find(kSeparator);
  if (sep == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = text.substr(0, sep);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  const std::string_view authority = text.substr(sep + kSeparator.size());
  // HOST or HOST:PORT, where an IPv6 host's own colons stay inside its brackets.
  const std::size_t colon = authority.rfind(':');
  const bool has_port =
      colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos;
  const std::string_view host = has_port ? authority.substr(0, colon) : authority;
  if (!is_host(host) || (has_port && !is_port(authority.substr(colon + 1)))) return std::nullopt;
  return std::string(text);
}

std::string rewrite_service_url(std::string_view url, std::string_view override_origin) {
  const auto origin = parse_service_origin(override_origin);
  const std::size_t sep = url.find(kSeparator);
  if (!origin || sep == std::string_view::npos || url.find_first_of("/?#") < sep) return std::string(url);
  return *origin + std::string(url.substr(authority_end(url, sep + kSeparator.size())));
}

}  // namespace engine
