#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The maker-service override of the command line ("--services URL"): an origin "http://HOST[:PORT]" or
// "https://HOST[:PORT]", a trailing "/" allowed. Answers the origin without the "/", or nothing when the
// text is not such an origin.
std::optional<std::string> parse_service_origin(std::string_view text);

// Replaces the scheme and the host (with its port) of a service address by the override's origin and
// keeps path, query and fragment. An empty or malformed override, or an address without "scheme://",
// leaves the address as it is.
std::string rewrite_service_url(std::string_view url, std::string_view override_origin);

}  // namespace engine
