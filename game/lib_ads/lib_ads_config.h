#pragma once

namespace lib_ads {

// The enablement table: store -> provider id -> true or false, as JSON text.
const char* enablement_text();

}  // namespace lib_ads
