/*
 * Plays scripted answers back to HTTP callers with no network involved. start() chooses the answer
 * at once and queues it with a poll countdown, poll() counts the queue down and turns what is due
 * into responses, and cancel() takes a request out of the queue before that. Spent rules and
 * waiting requests live in the object, so results depend on the order of script(), start() and
 * poll() calls.
 */
#include "support/FakeHttpTransport.h"

#include <algorithm>
#include <fstream>

namespace testing_support {

std::vector<std::string> FakeHttpTransport::urls() const {
  std::vector<std::string> out;
  for (const auto& r : requests_) out.push_back(r.url);
  return out;
}

// The first unspent rule that fits wins, so two one-time answers for one address serve the first
// and second request in turn. The pointer leads into rules_, which a later script() may
// reallocate; start() copies the reply straight away.
const FakeHttpTransport::Reply* FakeHttpTransport::match(const std::string& url) {
  for (auto& rule : rules_) {
    if (rule.used) continue;
    const std::string& p = rule.pattern;
    const bool hit =
        (!p.empty() && p.back() == '*') ? url.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0 : url == p;
    if (!hit) continue;
    if (!rule.reply.repeat) rule.used = true;
    return &rule.reply;
  }
  return nullptr;
}

void FakeHttpTransport::start(engine::HttpRequestId id, const engine::HttpRequest& request) {
  requests_.push_back(request);
  Reply reply;
  if (const Reply* r = match(request.url)) {
    reply = *r;
  } else {
    reply.network_error = true;
    reply.errorText = "no scripted answer for " + request.url;
  }
  // With polls = 2 the first poll() keeps the request waiting and the second answers it; 0 or less
  // counts as 1.
  const int polls = reply.when == When::Now ? 1 : std::max(1, reply.polls);
  flights_.push_back({id, request, std::move(reply), polls});
}

void FakeHttpTransport::cancel(engine::HttpRequestId id) {
  cancelled_.push_back(id);
  std::erase_if(flights_, [&](const Flight& f) { return f.id == id; });
}

engine::HttpResponse FakeHttpTransport::respond(const Flight& f) {
  engine::HttpResponse r;
  r.url = f.request.url;
  if (f.reply.network_error) {
    r.isError = true;
    r.errorText = f.reply.errorText;
    return r;
  }
  // A body of exactly max_bytes still passes. Both error returns leave before the status and
  // headers are filled in.
  if (f.reply.body.size() > f.request.limits.max_bytes) {
    r.isError = true;
    r.errorText = "answer larger than " + std::to_string(f.request.limits.max_bytes) + " bytes";
    return r;
  }
  r.status = f.reply.status;
  for (const auto& [k, v] : f.reply.headers) r.headers.add(k, v);
  if (f.request.body_file.empty()) {
    r.body = f.reply.body;
  } else {
    std::ofstream out(f.request.body_file, std::ios::binary | std::ios::trunc);
    out << f.reply.body;
    if (!out.flush()) {
      r.isError = true;
      r.errorText = "cannot write " + f.request.body_file.string();
    }
  }
  return r;
}

std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> FakeHttpTransport::poll() {
  std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> done;
  std::vector<Flight> waiting;
  for (auto& f : flights_) {
    // Never is tested first, so such a request is not counted down and stays in flight until
    // cancel().
    if (f.reply.when != When::Never && --f.polls_left <= 0) {
      done.emplace_back(f.id, respond(f));
    } else {
      waiting.push_back(std::move(f));
    }
  }
  flights_ = std::move(waiting);
  return done;
}

}  // namespace testing_support
