#pragma once

namespace lib_ads {

// The built-in ad settings document, as JSON text.
const char* default_settings_text();

}  // namespace lib_ads
