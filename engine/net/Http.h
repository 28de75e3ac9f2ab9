#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Log;

// Response headers of the final answer (after redirects), looked up without regard to case.
class HttpHeaders {
 public:
  // A header given twice keeps its last value for lookups; all() keeps both.
  void add(std::string name, std::string value);
  const std::string* find(std::string_view name) const;
  std::string get(std::string_view name) const;  // "" when absent
  const std::vector<std::pair<std::string, std::string>>& all() const { return all_; }
  void clear() { all_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> all_;
};

struct HttpResponse {
  std::string url;        // the address asked for
  bool isError = false;   // no HTTP answer: network error, time-out, size cap, refused address
  std::string errorText;  // why, when isError
  long status = 0;        // the final HTTP status
  HttpHeaders headers;
  std::string body;            // the body of a GET; empty for downloads
  std::filesystem::path file;  // a download kept (status 2xx): its final path; empty otherwise
};

struct HttpLimits {
  long timeout_ms = 30000;            // the whole request
  long connect_timeout_ms = 10000;    // until connected
  std::size_t max_bytes = 16u << 20;  // a longer body is an error
};

using HttpRequestId = std::uint64_t;

// What a transport is asked to do.
struct HttpRequest {
  std::string url;
  HttpLimits limits;
  // When set, the body goes into this file (created or truncated, closed before the answer is reported)
  // instead of into HttpResponse::body.
  std::filesystem::path body_file;
  // One of Http::isOfferedMethod's; the methods that carry a body send an empty one.
  std::string method = "GET";
};

// Moves requests over the network. Never blocks and never calls back: poll() answers what has finished.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual void start(HttpRequestId id, const HttpRequest& request) = 0;
  // Stops a request; it is never answered and writes nothing more.
  virtual void cancel(HttpRequestId id) = 0;
  virtual std::vector<std::pair<HttpRequestId, HttpResponse>> poll() = 0;
  // Blocks until every request in flight has its answer (or has run into its time-out), so that the
  // next poll() answers them all. A scripted transport has nothing to wait for.
  virtual void waitForAnswers() {}
};

// libcurl's multi interface: only http and https (redirects too), peer and host verified. Requests
// carry user_agent as their User-Agent unless it is empty.
std::unique_ptr<HttpTransport> make_curl_transport(std::string user_agent = {});

// HTTP GET and downloads for the program. Requests run while the loop calls poll() once a frame, and
// every answer is delivered from inside poll(), on the loop thread. Each request started is answered
// exactly once (with isError when it could not even start), unless it is cancelled first.
class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  Http(std::unique_ptr<HttpTransport> transport, Log& log);
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  HttpRequestId get(std::string url, Callback on_done, HttpLimits limits = {});

  // Downloads into dir under file_name, which must be a single name (Files::isSingleName). The file is
  // written to a temporary name and moved in place only when the answer is a 2xx status, so a failed download
  // leaves no file and never damages one already there. A method that isOfferedMethod refuses is answered
  // as an error, sending nothing.
  HttpRequestId download(std::string url, const std::filesystem::path& dir, std::string_view file_name,
                         Callback on_done, HttpLimits limits = {}, std::string method = "GET");
  // GET, POST, HEAD, PUT, DELETE, PATCH and OPTIONS.
  static bool isOfferedMethod(std::string_view method);

  // Harmless for a request that has finished or was never made.
  void cancel(HttpRequestId id);
  void cancelAll();

  // Once a frame: moves the requests on and delivers every finished one's callback.
  void poll();
  // Headless runs, before poll(): waits for the requests in flight, each up to its own time-out, so
  // that the virtual clock never runs ahead of an answer and a scripted session is repeatable.
  void waitForAnswers() {
    if (!requests_.empty()) transport_->waitForAnswers();
  }

  bool pending(HttpRequestId id) const { return requests_.count(id) != 0; }
  std::size_t pendingCount() const { return requests_.size(); }

 private:
  struct Entry {
    Callback on_done;
    std::filesystem::path temp_file;   // downloads only
    std::filesystem::path final_file;  // downloads only
  };
  void launch(HttpRequestId id, HttpRequest request, Entry entry);
  HttpRequestId refuse(std::string url, std::string why, Callback on_done);
  void finish_download(const Entry& entry, HttpResponse& response);

  std::unique_ptr<HttpTransport> transport_;
  Log& log_;
  HttpRequestId next_id_ = 1;
  std::map<HttpRequestId, Entry> requests_;
  // Answers waiting for delivery: a callback that throws leaves the rest for the next poll.
  std::deque<std::pair<HttpRequestId, HttpResponse>> ready_;
};

}  // namespace engine
