#pragma once

namespace engine {

// The platform's bold system font, a face of the asset pack; a text's font "" is the regular one.
inline constexpr const char* kBoldSystemFont = "DejaVuSans-Bold.ttf";

}  // namespace engine
