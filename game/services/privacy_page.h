// The privacy page: the question before it opens, asked by the title's privacy link and the GDPR notice.
#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace services {

// The page on the maker's web site.
inline constexpr const char* kPrivacyPageUrl = "https://www.zelmor-games.com/privacy-policy.shtml";

// Asks "Would you like to visit our Privacy Policy webpage?" ("No", "Yes"); "Yes" opens the address
// outside the game, and only when it is an https address (any other is refused with a log line).
void confirm_privacy_page(engine::Engine& engine, const std::string& url);

// Whether an address may open as a web page: https only.
bool is_https_url(const std::string& url);

}  // namespace services
