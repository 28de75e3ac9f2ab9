/*
 * Tests the HTTP client over a scripted transport, so no request leaves the process. A test
 * scripts an answer for an address, issues requests and calls poll(), the one place where
 * callbacks run, even for requests refused at once. Downloads go through the same path but put the
 * body in a file, which must appear only on success. Cancelling has to silence a request at any
 * stage.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/Log.h"
#include "engine/net/Http.h"
#include "support/FakeHttpTransport.h"
#include "support/TestPaths.h"

using testing_support::FakeHttpTransport;

namespace {

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Http owns the transport, and fake is a plain pointer kept for scripting and inspection. It is
// taken before the move and is valid only while http lives.
struct HttpWithFake {
  engine::Log log;
  FakeHttpTransport* fake;
  std::unique_ptr<engine::Http> http;
  HttpWithFake() {
    log.setMuted(true);
    auto t = std::make_unique<FakeHttpTransport>();
    fake = t.get();
    http = std::make_unique<engine::Http>(std::move(t), log);
  }
};

}  // namespace

TEST(HttpFake, AnswersComeOnlyFromPollAtOnceLaterOrNever) {
  HttpWithFake n;
  n.fake->script("https://h/now",
                 {.status = 200, .body = "now", .headers = {{"Content-Type", "application/json"}}});
  // Becomes ready on the third poll, so it is heard after the error for the unscripted address.
  n.fake->script("https://h/later", {.body = "later", .when = FakeHttpTransport::When::Later, .polls = 3});
  n.fake->script("https://h/never", {.when = FakeHttpTransport::When::Never});

  std::vector<std::string> heard;
  auto record = [&](const engine::HttpResponse& r) { heard.push_back(r.isError ? "error" : r.body); };
  std::optional<engine::HttpResponse> now;
  n.http->get("https://h/now", [&](const engine::HttpResponse& r) { now = r; });
  n.http->get("https://h/later", record);
  const auto never = n.http->get("https://h/never", record);
  n.http->get("https://h/unscripted", record);
  EXPECT_FALSE(now);  // never from inside get()

  n.http->poll();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->status, 200);
  // Header names are looked up without regard to case.
  EXPECT_EQ(now->headers.get("content-type"), "application/json");
  EXPECT_EQ(heard, (std::vector<std::string>{"error"}));  // the unscripted address
  n.http->poll();
  n.http->poll();
  EXPECT_EQ(heard, (std::vector<std::string>{"error", "later"}));
  for (int i = 0; i < 10; ++i) n.http->poll();
  EXPECT_EQ(heard.size(), 2u);
  // An unanswered request stays pending however often poll() runs; only the cancel below removes
  // it.
  EXPECT_TRUE(n.http->pending(never));
  n.http->cancel(never);
  EXPECT_EQ(n.http->pendingCount(), 0u);
}

TEST(HttpFake, ACancelledRequestNeverCallsBackEvenWhenItHadFinished) {
  HttpWithFake n;
  n.fake->script("https://h/*", {.body = "x", .repeat = true});
  int calls = 0;
  const auto a = n.http->get("https://h/a", [&](const engine::HttpResponse&) { ++calls; });
  // Declared before the callback that captures it by reference. The id is set by the later get(),
  // before the first poll.
  engine::HttpRequestId b = 0;
  // The first answer cancels the second, which finished in the same poll.
  n.http->get("https://h/first", [&](const engine::HttpResponse&) { n.http->cancel(b); });
  b = n.http->get("https://h/b", [&](const engine::HttpResponse&) { ++calls; });
  n.http->cancel(a);
  n.http->poll();
  n.http->poll();
  EXPECT_EQ(calls, 0);
  // Ids that are already cancelled or were never issued are ignored.
  n.http->cancel(a);  // again: harmless
  n.http->cancel(12345);
}

TEST(HttpFake, RefusesOtherSchemesAndFileNamesThatAreNoSingleNameWithAnErrorAnswer) {
  HttpWithFake n;
  testing_support::TempDir dir;
  std::vector<std::string> errors;
  auto record = [&](const engine::HttpResponse& r) {
    EXPECT_TRUE(r.isError);
    errors.push_back(r.errorText);
  };
  n.http->get("file:///etc/passwd", record);
  n.http->get("ftp://h/x", record);
  for (const char* name : {"../evil.png", "a/b.png", "..", "", "a\tb.png", "x\\y.png"})
    n.http->download("https://h/img.png", dir.path(), name, record);
  // The check comes before the transport is asked, so refused requests leave no trace there.
  EXPECT_TRUE(n.fake->requests().empty());  // nothing reached the network
  EXPECT_TRUE(errors.empty());              // the answer still comes from poll()
  n.http->poll();
  // Two addresses with other schemes and six bad file names, each answered once with an error.
  EXPECT_EQ(errors.size(), 8u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(HttpFake, DownloadKeepsTheFileOnlyOn2xx) {
  HttpWithFake n;
  testing_support::TempDir dir;
  n.fake->script("https://h/ok.png", {.status = 200, .body = "PNGDATA"});
  n.fake->script("https://h/missing.png", {.status = 404, .body = "not found page"});
  n.fake->script("https://h/broken.png", {.network_error = true});
  n.fake->script("https://h/old.png", {.status = 500, .body = "error"});
  { std::ofstream(dir.path() / "old.png") << "previous"; }
  std::map<std::string, engine::HttpResponse> got;
  for (const char* name : {"ok.png", "missing.png", "broken.png", "old.png"}) {
    // The callback runs later, in poll(), when the loop variable has moved on, so name is captured
    // by value.
    n.http->download(std::string("https://h/") + name, dir.path(), name,
                     [&got, name](const engine::HttpResponse& r) { got[name] = r; });
  }
  n.http->poll();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got["ok.png"].file, dir.path() / "ok.png");
  EXPECT_EQ(read_file(dir.path() / "ok.png"), "PNGDATA");
  // The content went to the file, so the body is left empty.
  EXPECT_TRUE(got["ok.png"].body.empty());
  EXPECT_EQ(got["missing.png"].status, 404);
  // A 404 is an answer with a status and no file, while the broken connection below is an error.
  EXPECT_TRUE(got["missing.png"].file.empty());
  EXPECT_TRUE(got["broken.png"].isError);
  // A failed download leaves no file, temporary ones included, and an older good file is untouched.
  EXPECT_EQ(read_file(dir.path() / "old.png"), "previous");
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  // The order of a directory listing is unspecified, so sort before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ok.png", "old.png"}));
}

TEST(HttpFake, ACancelledDownloadLeavesNoFile) {
  HttpWithFake n;
  testing_support::TempDir dir;
  n.fake->script("https://h/a.png", {.body = "data"});
  const auto id =
      n.http->download("https://h/a.png", dir.path(), "a.png", [](const engine::HttpResponse&) { FAIL(); });
  n.http->cancel(id);
  n.http->poll();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  // The cancel is also passed on to the transport, under the same id.
  EXPECT_EQ(n.fake->cancelled(), (std::vector<engine::HttpRequestId>{id}));
}

TEST(HttpFake, ACallbackThatThrowsLeavesTheOtherAnswersForTheNextPoll) {
  HttpWithFake n;
  n.fake->script("https://h/*", {.repeat = true});
  int later = 0;
  n.http->get("https://h/1", [](const engine::HttpResponse&) { throw std::runtime_error("boom"); });
  n.http->get("https://h/2", [&](const engine::HttpResponse&) { ++later; });
  // The exception leaves poll() before the second answer is handed out.
  EXPECT_THROW(n.http->poll(), std::runtime_error);
  EXPECT_EQ(later, 0);
  // Delivers only what was left. The first answer counts as used, or its callback would throw
  // again here.
  n.http->poll();
  EXPECT_EQ(later, 1);
}
