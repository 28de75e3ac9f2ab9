/*
 * Keeps an entry in requests_ for each request until it is answered or cancelled, and leaves the
 * network work to the transport. Checked requests go through launch(); ones that fail a check go
 * through refuse(), which queues an error answer instead. Both kinds meet in ready_, which poll()
 * empties: it matches each answer to its entry by id, settles a download's file and then runs the
 * callback. Ids count up from one shared counter, so a refused request has an id like the rest.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {
namespace {

// The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can be.
bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool has_http_scheme(std::string_view url) {
  const auto starts = [&](std::string_view prefix) {
    return url.size() > prefix.size() && iequals(url.substr(0, prefix.size()), prefix);
  };
  return starts("http://") || starts("https://");
}

}  // namespace

void HttpHeaders::add(std::string name, std::string value) {
  all_.emplace_back(std::move(name), std::move(value));
}

const std::string* HttpHeaders::find(std::string_view name) const {
  // Searched from the back, so that of two equal names the one added last is found.
  for (auto it = all_.rbegin(); it != all_.rend(); ++it)
    if (iequals(it->first, name)) return &it->second;
  return nullptr;
}

std::string HttpHeaders::get(std::string_view name) const {
  const std::string* v = find(name);
  return v ? *v : std::string();
}

Http::Http(std::unique_ptr<HttpTransport> transport, Log& log)
    : transport_(std::move(transport)), log_(log) {}

Http::~Http() { cancelAll(); }

HttpRequestId Http::get(std::string url, Callback on_done, HttpLimits limits) {
  if (!has_http_scheme(url))
    return refuse(std::move(url), "only http and https addresses are allowed", std::move(on_done));
  const HttpRequestId id = next_id_++;
  launch(id, {std::move(url), limits, {}}, {std::move(on_done), {}, {}});
  return id;
}

bool Http::isOfferedMethod(std::string_view method) {
  // Compared with case, so "get" is refused while "GET" passes.
  for (std::string_view offered : {"GET", "POST", "HEAD", "PUT", "DELETE", "PATCH", "OPTIONS"})
    if (method == offered) return true;
  return false;
}

HttpRequestId Http::download(std::string url, const std::filesystem::path& dir, std::string_view file_name,
                             Callback on_done, HttpLimits limits, std::string method) {
  if (!has_http_scheme(url))
    return refuse(std::move(url), "only http and https addresses are allowed", std::move(on_done));
  if (!isOfferedMethod(method))
    return refuse(std::move(url), "refused HTTP method \"" + method + "\"", std::move(on_done));
  if (!Files::isSingleName(file_name)) {
    return refuse(std::move(url), "refused download file name \"" + std::string(file_name) + "\"",
                  std::move(on_done));
  }
  const HttpRequestId id = next_id_++;
  // Hidden and numbered by the request, so that no other download's name meets it.
  std::string temp_name = ".";
  // With file_name "a.zip" and id 7 this gives ".a.zip.7.part".
  temp_name.append(file_name).append(".").append(std::to_string(id)).append(".part");
  Entry entry{std::move(on_done), dir / temp_name, dir / std::string(file_name)};
  HttpRequest request{std::move(url), limits, entry.temp_file, std::move(method)};
  launch(id, std::move(request), std::move(entry));
  return id;
}

void Http::launch(HttpRequestId id, HttpRequest request, Entry entry) {
  // Recorded before the transport starts, since poll() drops an answer whose id has no entry.
  requests_.emplace(id, std::move(entry));
  transport_->start(id, request);
}

HttpRequestId Http::refuse(std::string url, std::string why, Callback on_done) {
  log_.print("HTTP: " + why + ": " + url);
  const HttpRequestId id = next_id_++;
  requests_.emplace(id, Entry{std::move(on_done), {}, {}});
  HttpResponse response;
  response.url = std::move(url);
  response.isError = true;
  response.errorText = std::move(why);
  // Queued rather than called here, so the caller holds the id before its callback runs in a later
  // poll().
  ready_.emplace_back(id, std::move(response));
  return id;
}

void Http::cancel(HttpRequestId id) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  // Stopped before the temporary file is removed, or the transport could still be writing to it.
  transport_->cancel(id);
  if (!it->second.temp_file.empty()) {
    std::error_code ec;
    std::filesystem::remove(it->second.temp_file, ec);
  }
  requests_.erase(it);
}

void Http::cancelAll() {
  while (!requests_.empty()) cancel(requests_.begin()->first);
  ready_.clear();
}

void Http::finish_download(const Entry& entry, HttpResponse& response) {
  std::error_code ec;
  if (!response.isError && response.status >= 200 && response.status < 300) {
    // Both paths lie in the same directory, so this is a plain rename and the final name never
    // shows a half-written file.
    std::filesystem::rename(entry.temp_file, entry.final_file, ec);
    if (!ec) {
      response.file = entry.final_file;
      return;
    }
    response.isError = true;
    response.errorText = "cannot store " + entry.final_file.string() + ": " + ec.message();
    log_.print("HTTP: " + response.errorText);
  }
  // Reached after an error, a status outside 2xx or a failed rename. The result in ec is ignored,
  // as the answer already tells the outcome.
  std::filesystem::remove(entry.temp_file, ec);
}

void Http::poll() {
  for (auto& done : transport_->poll()) ready_.push_back(std::move(done));
  while (!ready_.empty()) {
    auto [id, response] = std::move(ready_.front());
    // The answer leaves the queue and its entry leaves requests_ before the callback runs. A
    // callback that throws is therefore not run twice, and one that asks pending() for its own id
    // gets false.
    ready_.pop_front();
    auto it = requests_.find(id);
    if (it == requests_.end()) continue;  // cancelled after it finished
    Entry entry = std::move(it->second);
    requests_.erase(it);
    if (!entry.temp_file.empty()) finish_download(entry, response);
    if (entry.on_done) entry.on_done(response);
  }
}

}  // namespace engine
