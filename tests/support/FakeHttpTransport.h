#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/net/Http.h"

namespace testing_support {

// A scripted network for tests of HTTP callers: no server needed. Each answer is matched to a request by
// its address (exactly, or by prefix when the pattern ends in "*"), in the order the answers were
// scripted; an answer serves once unless it repeats. An address nothing matches gets a network error.
class FakeHttpTransport : public engine::HttpTransport {
 public:
  enum class When { Now, Later, Never };  // at the next poll, after `polls` polls, or never

  struct Reply {
    long status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool network_error = false;  // answers isError with errorText
    std::string errorText = "network error";
    When when = When::Now;
    int polls = 2;
    bool repeat = false;
  };

  void script(std::string pattern, Reply reply) {
    rules_.push_back({std::move(pattern), std::move(reply), false});
  }

  // Every request started, in order (cancelled ones too).
  const std::vector<engine::HttpRequest>& requests() const { return requests_; }
  std::vector<std::string> urls() const;
  const std::vector<engine::HttpRequestId>& cancelled() const { return cancelled_; }
  std::size_t in_flight() const { return flights_.size(); }

  void start(engine::HttpRequestId id, const engine::HttpRequest& request) override;
  void cancel(engine::HttpRequestId id) override;
  std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> poll() override;

 private:
  struct Rule {
    std::string pattern;
    Reply reply;
    bool used;
  };
  struct Flight {
    engine::HttpRequestId id;
    engine::HttpRequest request;
    Reply reply;
    int polls_left;
  };
  const Reply* match(const std::string& url);
  static engine::HttpResponse respond(const Flight& flight);

  std::vector<Rule> rules_;
  std::vector<engine::HttpRequest> requests_;
  std::vector<engine::HttpRequestId> cancelled_;
  std::vector<Flight> flights_;
};

}  // namespace testing_support
