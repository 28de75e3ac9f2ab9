#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "support/StandinServer.h"
#include "support/TestPaths.h"

using testing_support::StandinServer;

namespace {

// log stands before http because members are built in the order of declaration and http's
// constructor takes the log.
struct Net {
  engine::Log log;
  engine::Http http{engine::make_curl_transport(), log};
  Net() { log.setMuted(true); }

  // Polls the way the loop does, until done() holds; bounded so that a broken request never hangs.
  bool poll_until(const std::function<bool()>& done) {
    // The steady clock is used so that a change of the system time can neither stretch nor cut the
    // 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // done() is asked first, so a condition that already holds returns true without a poll, even
    // past the deadline.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      http.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Turns the asynchronous request into a plain call: the callback fills got, and the wait ends
  // once it has a value. On a timeout the expectation fails with the address, and a default
  // response is returned so that the caller never reads an empty optional.
  engine::HttpResponse get(const std::string& url, engine::HttpLimits limits = {}) {
    std::optional<engine::HttpResponse> got;
    http.get(
        url, [&](const engine::HttpResponse& r) { got = r; }, limits);
    EXPECT_TRUE(poll_until([&] { return got.has_value(); })) << url;
    return got.value_or(engine::HttpResponse{});
  }

  // Waits as get() does, but the body goes to the file called name in dir, and the response's file
  // member tells where it is.
  engine::HttpResponse download(const std::string& url, const std::filesystem::path& dir,
                                const std::string& name) {
    std::optional<engine::HttpResponse> got;
    http.download(url, dir, name, [&](const engine::HttpResponse& r) { got = r; });
    EXPECT_TRUE(poll_until([&] { return got.has_value(); })) << url;
    return got.value_or(engine::HttpResponse{});
  }
};

// Sorted because a directory iterator promises no order, while the callers compare the complete
// list.
std::vector<std::string> files_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(HttpStandin, GetAnswersStatusHeadersAndBodyAndTheServerLogsTheRequestLine) {
  StandinServer server;
  Net net;
  const std::string url =
      engine::append_query(server.url() + "/ads/get_settings_v3.php",
                           {{"app", "verdigo"}, {"store", "play"}, {"app_version_string", "1.36 (7)"}});
  const auto r = net.get(url);
  EXPECT_FALSE(r.isError) << r.errorText;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.url, url);
  EXPECT_EQ(r.headers.get("content-type"), "application/json");
  // The false turns exceptions off: a malformed body gives a discarded value, which is_object()
  // then rejects.
  const auto doc = nlohmann::json::parse(r.body, nullptr, false);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["a"], "verdigo");
  // The complete log is compared, so a repeated request would fail here too. It also shows the
  // encoding on the wire: "1.36 (7)" went out as 1.36%20%287%29.
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{
                "GET /ads/get_settings_v3.php?app=verdigo&store=play&app_version_string=1.36%20%287%29"}));
}

TEST(HttpStandin, FixturesForEveryServicePathAnswerJson) {
  StandinServer server;
  Net net;
  for (const char* path :
       {"/ads/get_settings_v3.php", "/zelmor_xp.php?o=landscape", "/zelmor_xp.php?o=x&tpl=standin_landscape",
        "/zelmor_xp.php?o=x&cn=loaded&rid=1", "/zelmor_xp.php?ref=ref&asku=x", "/c/zelmor_rc.php?a=verdigo",
        "/zelmor_igxp.php?s=play&a=com.zelmor.verdigo",
        "/lumeno_games/list.php?store=play&app=verdigo&version=0",
        "/get_gdpr_config.php?store=play&app=verdigo&bid=b&fv=0"}) {
    const auto r = net.get(server.url() + path);
    EXPECT_EQ(r.status, 200) << path;
    const auto doc = nlohmann::json::parse(r.body, nullptr, false);
    EXPECT_TRUE(doc.is_object()) << path;
    // Addresses inside the answers point back at the stand-in.
    EXPECT_EQ(r.body.find("{{host}}"), std::string::npos) << path;
  }
  // The same path answers differently by query: with tpl it holds a "template", with o alone it
  // holds "assets".
  const auto tpl = nlohmann::json::parse(net.get(server.url() + "/zelmor_xp.php?o=x&tpl=t").body);
  EXPECT_TRUE(tpl["template"].contains("version"));
  const auto creative = nlohmann::json::parse(net.get(server.url() + "/zelmor_xp.php?o=x").body);
  // The port differs from run to run, so the server has to fill it in when it answers; the address
  // carries no scheme.
  EXPECT_EQ(creative["assets"]["assets"]["image"],
            "127.0.0.1:" + std::to_string(server.port()) + "/files/xp/creative_1.png");
  // An unknown path has to give 404, or the 200s above would say nothing about the fixtures.
  EXPECT_EQ(net.get(server.url() + "/no_such_service.php").status, 404);
}

TEST(HttpStandin, FailuresOnDemand) {
  StandinServer server;
  Net net;
  const std::string rc = server.url() + "/c/zelmor_rc.php";

  // The final 1 limits the failure to one request: the first get sees 503, the second 200 again.
  server.fail("/c/zelmor_rc.php", "status", 503, 1);
  auto r = net.get(rc);
  EXPECT_FALSE(r.isError);  // an HTTP answer, only not a good one
  EXPECT_EQ(r.status, 503);
  EXPECT_EQ(net.get(rc).status, 200);  // failed once only

  // Here the transfer itself succeeds with 200, and the damage shows only when the body is parsed.
  server.fail("/c/zelmor_rc.php", "badjson");
  r = net.get(rc);
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(nlohmann::json::parse(r.body, nullptr, false).is_discarded());

  // A dropped connection leaves no HTTP answer at all, so unlike the 503 above it counts as an
  // error and carries a text.
  server.fail("/c/zelmor_rc.php", "drop");
  r = net.get(rc);
  EXPECT_TRUE(r.isError);
  EXPECT_FALSE(r.errorText.empty());

  server.fail("*", "delay", 3000);
  engine::HttpLimits short_wait;
  // 200 ms against a delay of 3000 ms leaves a wide margin, so a slow machine does not change the
  // outcome.
  short_wait.timeout_ms = 200;
  EXPECT_TRUE(net.get(server.url() + "/get_gdpr_config.php", short_wait).isError);

  server.reset_failures();
  EXPECT_EQ(net.get(rc).status, 200);
}

TEST(HttpStandin, AnswersOverTheSizeCapAreErrors) {
  StandinServer server;
  Net net;
  engine::HttpLimits tiny;
  tiny.max_bytes = 16;
  const auto r = net.get(server.url() + "/ads/get_settings_v3.php", tiny);
  EXPECT_TRUE(r.isError);
  // A part of the answer may be left in the body, but never more than the cap.
  EXPECT_TRUE(r.body.size() <= 16);
}

TEST(HttpStandin, DownloadIsKeptOnlyOn2xx) {
  StandinServer server;
  Net net;
  testing_support::TempDir dir;
  auto ok = net.download(server.url() + "/files/xp/creative_1.png", dir.path(), "creative_1.png");
  EXPECT_FALSE(ok.isError) << ok.errorText;
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.headers.get("Content-Type"), "image/png");
  EXPECT_EQ(ok.file, dir.path() / "creative_1.png");
  std::ifstream png(ok.file, std::ios::binary);
  // A PNG file starts with one non-text byte followed by the letters PNG, hence the comparison
  // from magic + 1. The zeroed array makes a short read compare unequal.
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  // Three ways to end without a 2xx follow: an unknown file, a server error and a dropped
  // connection.
  EXPECT_EQ(net.download(server.url() + "/files/xp/missing.png", dir.path(), "missing.png").status, 404);
  server.fail("/get_gdpr_config.php", "status", 500);
  EXPECT_EQ(net.download(server.url() + "/get_gdpr_config.php", dir.path(), "gdpr.json").status, 500);
  server.fail("/get_gdpr_config.php", "drop");
  EXPECT_TRUE(net.download(server.url() + "/get_gdpr_config.php", dir.path(), "gdpr.json").isError);
  // The complete directory is compared, so a partial file left under some other name would fail as
  // well.
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"creative_1.png"}));
}

TEST(HttpStandin, ACancelledRequestNeverCallsBack) {
  StandinServer server;
  Net net;
  testing_support::TempDir dir;
  // The delay keeps both requests unanswered while they are being cancelled.
  server.fail("/zelmor_igxp.php", "delay", 300);
  int cancelled_calls = 0;
  const auto slow = net.http.get(server.url() + "/zelmor_igxp.php",
                                 [&](const engine::HttpResponse&) { ++cancelled_calls; });
  const auto slow_file = net.http.download(server.url() + "/zelmor_igxp.php", dir.path(), "list.json",
                                           [&](const engine::HttpResponse&) { ++cancelled_calls; });
  net.http.poll();
  net.http.cancel(slow);
  net.http.cancel(slow_file);
  // Requests sent later, and answered after the slow ones would have been, come back; the cancelled never.
  server.fail("/c/zelmor_rc.php", "delay", 600);
  bool later = false;
  net.http.get(server.url() + "/c/zelmor_rc.php", [&](const engine::HttpResponse&) { later = true; });
  EXPECT_TRUE(net.poll_until([&] { return later; }));
  // Some more polls give a late callback of the cancelled requests the chance to show itself.
  for (int i = 0; i < 20; ++i) net.http.poll();
  EXPECT_EQ(cancelled_calls, 0);
  EXPECT_TRUE(files_in(dir.path()).empty());
}

TEST(HttpStandin, RedirectsFollowOnlyToHttpAndHttps) {
  StandinServer server;
  Net net;
  const std::string redirect = server.url() + "/_redirect?to=";
  // None of these is http or https. A file: target that was followed would put a local file into
  // the body, which is why the body is checked too.
  for (const char* target : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/"}) {
    const auto r = net.get(redirect + target);
    EXPECT_TRUE(r.isError) << target;
    EXPECT_TRUE(r.body.empty()) << target;
    // Refused by the protocol rule, not merely unreachable: libcurl names the protocol.
    EXPECT_NE(r.errorText.find("Protocol"), std::string::npos) << r.errorText;
  }
  // The counter-check: the same redirect path with an http target succeeds, so the errors above
  // come from the target's scheme.
  const auto r = net.get(redirect + server.url() + "/c/zelmor_rc.php");
  EXPECT_FALSE(r.isError) << r.errorText;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.headers.get("Content-Type"), "application/json");  // the final answer's headers
  EXPECT_TRUE(nlohmann::json::parse(r.body)["success"]);
}

TEST(HttpStandin, NoServerIsANetworkError) {
  // A server is started only to learn its port and is gone at the end of the block, so the request
  // goes to a port that has lost its listener.
  int port = 0;
  {
    StandinServer server;
    port = server.port();
  }
  Net net;
  const auto r = net.get("http://127.0.0.1:" + std::to_string(port) + "/c/zelmor_rc.php");
  EXPECT_TRUE(r.isError);
  EXPECT_FALSE(r.errorText.empty());
}

namespace {

// Headless, the virtual clock never runs ahead of the network: a frame waits for the answers in flight,
// so a scripted session hears a slow server at the same frame as a fast one.
TEST(HttpStandin, AHeadlessFrameWaitsForTheAnswersInFlight) {
  StandinServer server;
  server.fail("/c/zelmor_rc.php", "delay", 400);
  testing_support::TempDir docs;
  engine::EngineConfig config;
  config.headless = true;
  config.documents = docs.path();
  config.epoch = 1'700'000'000;
  engine::Engine engine(config);
  std::vector<long> answers;
  for (const char* path : {"/c/zelmor_rc.php", "/get_gdpr_config.php"})
    engine.http().get(server.url() + path,
                      [&](const engine::HttpResponse& r) { answers.push_back(r.status); });
  // One frame is asked for, yet the call may return only after both answers, the one delayed by
  // 400 ms included.
  engine.advance(engine.frameMs());
  // Both statuses are 200, so this counts the answers but does not tell which came first.
  EXPECT_EQ(answers, (std::vector<long>{200, 200}));
  // The wait costs no virtual time: the clock stands at exactly one frame.
  EXPECT_NEAR(engine.clock().nowMs(), engine.frameMs(), 1e-9);
}

}  // namespace
