/*
 * Runs HTTP requests side by side on one libcurl multi handle. start() sets up a transfer and adds
 * it; it then moves on only while poll() or waitForAnswers() drives the handle, and libcurl calls
 * on_header and on_body to fill the response or the file. Answers are handed out by poll() alone,
 * so a waitForAnswers() needs a poll() after it. A request that cannot start is reported there
 * too, not by start() itself.
 */
#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <memory>

#include "engine/net/Http.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;
constexpr int kWaitSliceMs = 50;

// One request in flight: the easy handle and what its callbacks gather.
struct Transfer {
  CURL* easy = nullptr;
  HttpResponse response;
  std::FILE* file = nullptr;  // downloads write here instead of response.body
  std::size_t max_bytes = 0;
  std::size_t received = 0;
  bool too_large = false;
  bool write_failed = false;
  char error[CURL_ERROR_SIZE] = {};

  // An easy handle must have left the multi handle before it is cleaned up, so cancel(), poll()
  // and the transport's destructor remove it first.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (file) std::fclose(file);
  }
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Tested before anything is stored, so no more than max_bytes is kept: with a limit of 1000 and
  // 900 received, a piece of 100 passes and one of 101 stops the transfer. This also covers
  // answers that never announced their size.
  if (t->received + n > t->max_bytes) {
    t->too_large = true;
    return 0;  // stops the transfer with CURLE_WRITE_ERROR
  }
  t->received += n;
  if (t->file) {
    if (std::fwrite(data, 1, n, t->file) != n) {
      t->write_failed = true;
      return 0;
    }
  } else {
    t->response.body.append(data, n);
  }
  return n;
}

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // Every response of a redirect chain starts with its status line; only the last one's headers count.
  if (line.substr(0, 5) == "HTTP/") {
    t->response.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    // Only the first colon divides, so a value such as "10:20" stays whole. The blank line that
    // ends the headers has no colon and is passed over.
    t->response.headers.add(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
  }
  // Any other count would make libcurl abort the transfer.
  return size * count;
}

// GET is libcurl's own; HEAD asks for no body; POST, PUT and PATCH send an empty one.
void set_method(CURL* e, const std::string& method) {
  if (method == "GET") return;
  if (method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    return;
  }
  if (method == "POST" || method == "PUT" || method == "PATCH") {
    // Setting the fields turns the request into a POST; for PUT and PATCH the custom name below
    // then replaces the method sent. The explicit size 0 gives an empty body.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, 0L);
  }
  if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
}

class CurlTransport final : public HttpTransport {
 public:
  explicit CurlTransport(std::string user_agent) : user_agent_(std::move(user_agent)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }

  ~CurlTransport() override {
    // Handles leave the multi handle first, then the transfers clean them up, and only then may
    // the multi handle and libcurl itself go.
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(multi_, t->easy);
    transfers_.clear();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  void start(HttpRequestId id, const HttpRequest& request) override {
    // Lives on the heap because libcurl keeps pointers to it and to its error buffer, which must
    // stay valid when ownership passes to the map.
    auto t = std::make_unique<Transfer>();
    t->response.url = request.url;
    t->max_bytes = request.limits.max_bytes;
    if (!request.body_file.empty()) {
      // Opened before anything is sent, so a path that cannot be written costs no request.
      // Whatever the file held is emptied at this point.
      t->file = std::fopen(request.body_file.c_str(), "wb");
      if (!t->file) return fail_now(id, std::move(t), "cannot write " + request.body_file.string());
    }
    t->easy = curl_easy_init();
    if (!t->easy) return fail_now(id, std::move(t), "cannot start a request");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    set_method(e, request.method);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get the same limit as the first address, so an answer cannot lead on to another
    // scheme such as file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host asked for, on top of the check of its chain
    // above.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, request.limits.timeout_ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, request.limits.connect_timeout_ms);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.limits.max_bytes));
    // Keeps libcurl from using signals for its time-outs, which would reach the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    if (!user_agent_.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, user_agent_.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    if (curl_multi_add_handle(multi_, e) != CURLM_OK)
      return fail_now(id, std::move(t), "cannot start a request");
    transfers_.emplace(id, std::move(t));
  }

  void waitForAnswers() override {
    // The map's size only gets the loop started; each perform then sets the true number still
    // running. With no transfers it ends at once.
    int running = static_cast<int>(transfers_.size());
    // Every transfer ends by its time-out at the latest, so the loop does too.
    while (running > 0 && curl_multi_perform(multi_, &running) == CURLM_OK && running > 0)
      curl_multi_poll(multi_, nullptr, 0, kWaitSliceMs, nullptr);
  }

  void cancel(HttpRequestId id) override {
    auto it = transfers_.find(id);
    // An id that poll() has already answered is no longer in the map, so cancelling it does
    // nothing.
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multi_, it->second->easy);
    transfers_.erase(it);
  }

  std::vector<std::pair<HttpRequestId, HttpResponse>> poll() override {
    // Requests that could not start are answered first, even when no transfer is under way.
    std::vector<std::pair<HttpRequestId, HttpResponse>> done = std::move(failed_);
    failed_.clear();
    if (transfers_.empty()) return done;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
        if (it->second->easy != msg->easy_handle) continue;
        // Copied out because removing the handle invalidates the message.
        const CURLcode result = msg->data.result;
        done.emplace_back(it->first, complete(*it->second, result));
        // Removal comes before the erase, whose destructor cleans up the easy handle.
        curl_multi_remove_handle(multi_, it->second->easy);
        transfers_.erase(it);
        break;
      }
    }
    return done;
  }

 private:
  void fail_now(HttpRequestId id, std::unique_ptr<Transfer> t, std::string why) {
    t->response.isError = true;
    t->response.errorText = std::move(why);
    // Only the response is kept; the transfer goes at the end of this function and closes its file
    // and handle.
    failed_.emplace_back(id, std::move(t->response));
  }

  static HttpResponse complete(Transfer& t, CURLcode result) {
    HttpResponse& r = t.response;
    // A status such as 404 is not made an error here: only a transfer that failed is.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (t.file) {
      // The file is complete on disk before anyone hears of it.
      const bool flushed = std::fflush(t.file) == 0;
      const bool closed = std::fclose(t.file) == 0;
      // Cleared so that the destructor does not close the file a second time.
      t.file = nullptr;
      if (!flushed || !closed) t.write_failed = true;
    }
    // The transport's own reasons come before libcurl's result, which for a refused piece would
    // speak only of a write error.
    if (t.too_large || result == CURLE_FILESIZE_EXCEEDED) {
      r.isError = true;
      r.errorText = "answer larger than " + std::to_string(t.max_bytes) + " bytes";
    } else if (t.write_failed) {
      r.isError = true;
      r.errorText = "cannot write the downloaded file";
    } else if (result != CURLE_OK) {
      r.isError = true;
      // The buffer stays empty when libcurl has no details, and the general text for the code
      // takes its place.
      r.errorText = t.error[0] ? t.error : curl_easy_strerror(result);
    }
    return std::move(r);
  }

  std::string user_agent_;
  CURLM* multi_ = nullptr;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::pair<HttpRequestId, HttpResponse>> failed_;  // could not start; answered at the next poll
};

}  // namespace

std::unique_ptr<HttpTransport> make_curl_transport(std::string user_agent) {
  return std::make_unique<CurlTransport>(std::move(user_agent));
}

}  // namespace engine
