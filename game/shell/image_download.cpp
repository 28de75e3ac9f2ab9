/*
 * Decides whether a finished image download may stay on disk, and sets `why` only when it may not.
 */
#include "game/shell/image_download.h"

#include "engine/Files.h"
#include "engine/Png.h"
#include "engine/net/Http.h"

namespace shell {

bool kept_image_download(engine::Files& files, const engine::HttpResponse& response,
                         const std::filesystem::path& file, std::string& why) {
  if (response.isError || response.file.empty()) {
    why = response.isError ? response.errorText : "status " + std::to_string(response.status);
    return false;
  }
  // A successful response can still carry other content, so the saved file itself is checked.
  if (!engine::is_decodable_png(file)) {
    why = "not a PNG the game may decode";
    files.remove(file);
    return false;
  }
  return true;
}

}  // namespace shell
