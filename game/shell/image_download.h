// Whether a downloaded image may be kept, for every module that fetches images to show.
#pragma once
#include <filesystem>
#include <string>

namespace engine {
class Files;
struct HttpResponse;
}  // namespace engine

namespace shell {

// Whether a finished download left an image to keep: an answer of status 2xx whose file is a PNG. A
// file that is not a PNG is removed; why says what was wrong.
bool kept_image_download(engine::Files& files, const engine::HttpResponse& response,
                         const std::filesystem::path& file, std::string& why);

}  // namespace shell
