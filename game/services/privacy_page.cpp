/*
 * Asks before the privacy page opens and lets only an https address through to the system.
 */
#include "game/services/privacy_page.h"

#include "engine/Engine.h"

namespace services {

bool is_https_url(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  // The bare scheme with nothing after it is refused. Case does not matter, so "HTTPS" passes too.
  if (url.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

void confirm_privacy_page(engine::Engine& engine, const std::string& url) {
  auto* engine_ptr = &engine;
  engine.alerts().show("Confirm", "Would you like to visit our Privacy Policy webpage?", {"No", "Yes"},
                       [engine_ptr, url](int index) {
                         // Buttons count from 1, so 2 is "Yes"; any other index leaves without
                         // opening.
                         if (index != 2) return;
                         if (is_https_url(url))
                           engine_ptr->system().openURL(url);
                         else
                           engine_ptr->log().print("privacy page refused, not an https address: " + url);
                       });
}

}  // namespace services
