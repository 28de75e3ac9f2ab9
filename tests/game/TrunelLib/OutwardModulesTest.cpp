// The game network, the rate prompt, social sharing, the login request and the country query over recording
// stand-ins of the platform: a game-network plugin, the native popups and a scripted network.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/plugins/Plugins.h"
#include "game/TrunelLib/Data.h"
#include "game/TrunelLib/GameCenterHelper.h"
#include "game/TrunelLib/HttpApi.h"
#include "game/TrunelLib/LocaleHelper.h"
#include "game/TrunelLib/Profile.h"
#include "game/TrunelLib/RateMyApp.h"
#include "game/TrunelLib/SocialHelper.h"
#include "support/FakeHttpTransport.h"
#include "support/FakePlugin.h"
#include "support/TestPaths.h"

namespace TrunelLib {
namespace {

using nlohmann::json;
using testing_support::FakePlugin;

// Runs the outward-facing helpers against a headless engine whose network, plugins and alerts are
// scripted and recorded. Platform builds that engine with a fake HTTP transport and collects its
// log lines. A test scripts the replies first, calls the helper, then lets the engine start or
// advance or answers the open alert, and finally reads what the fakes recorded. Plugins are
// installed before the helper uses them, and the profile tests stack Data and Profile on the same
// engine.
struct Platform {
  explicit Platform(const std::string& device = "simulator",
                    const std::filesystem::path* documents = nullptr) {
    engine::EngineConfig config;
    config.headless = true;
    config.device = device;
    // A caller's folder replaces the temporary one, which lets two engines in turn work on the
    // same stored files, as the test of counting across runs needs.
    config.documents = documents ? *documents : docs.path();
    config.seed = 1;
    config.make_http_transport = [this] {
      auto transport = std::make_unique<testing_support::FakeHttpTransport>();
      // The engine takes ownership of the transport, so this pointer is just a view for scripting
      // replies and reading the requested addresses. The lambda holds this, so a Platform must
      // stay where it was built.
      http = transport.get();
      return transport;
    };
    engine = std::make_unique<engine::Engine>(config);
    // The tap is set once the engine exists, so lines logged during its construction are not in
    // printed.
    engine->log().setTap([this](std::string_view line) { printed.emplace_back(line); });
  }
  bool printedLine(const std::string& part) const {
    for (const auto& l : printed)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  testing_support::TempDir docs;
  testing_support::FakeHttpTransport* http = nullptr;
  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> printed;
};

TEST(RateMyApp, PromptsEveryFifthCheckUntilRefusedAndKeepsCountingAcrossRuns) {
  struct Case {
    const char* name;
    // Left empty, the helper's own limit applies, which the expected checks show to be 5.
    std::optional<int> limit;
    int answer;                 // 2: remind me later, 3: no thanks
    std::vector<int> prompted;  // the checks (of 16) that prompt
  };
  const std::vector<Case> cases = {
      {"remind me later", std::nullopt, 2, {5, 10, 15}},
      {"no, thanks", std::nullopt, 3, {5}},
      {"every check", 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Platform p;
    Data data(p.engine->files(), p.engine->log(), p.engine->clock());
    Profile profile(data);
    RateMyApp rate(*p.engine, profile, "42");
    std::vector<int> prompted;
    for (int check = 1; check <= 16; ++check) {
      rate.checkNotify("Rate", "Do you like it?", {.limit = c.limit});
      // The answer closes the alert, so an open one always belongs to the check just made. With
      // "remind me later" the prompts come at 5, 10 and 15, and check 16 is the first of the next
      // round.
      if (p.engine->alerts().open()) {
        prompted.push_back(check);
        p.engine->alerts().answer(c.answer);
      }
    }
    EXPECT_EQ(prompted, c.prompted);
    // The stored count grows with each check, whatever the limit and even after a refusal, so all
    // three cases end at 16.
    EXPECT_EQ(profile.loadAttribute("M.checkCount", 0), 16);
  }

  // A player who reached 4 checks in one run is prompted at the first check of the next.
  testing_support::TempDir docs;
  const auto path = docs.path();
  {
    // The inner scope ends the first run, engine included, before the second one opens the same
    // folder. No save is called here, so the count has to reach the folder through the helper and
    // profile themselves.
    Platform first("simulator", &path);
    Data data(first.engine->files(), first.engine->log(), first.engine->clock());
    Profile profile(data);
    RateMyApp rate(*first.engine, profile, "42");
    for (int i = 0; i < 4; ++i) rate.checkNotify("Rate", "?");
    EXPECT_FALSE(first.engine->alerts().open());
  }
  Platform second("simulator", &path);
  Data data(second.engine->files(), second.engine->log(), second.engine->clock());
  Profile profile(data);
  RateMyApp rate(*second.engine, profile, "42");
  // The constructor already picks up the stored count. The next check makes it 5, which reaches
  // the limit at once.
  EXPECT_EQ(rate.checkCount, 4);
  rate.checkNotify("Rate", "?");
  EXPECT_TRUE(second.engine->alerts().open());
}

TEST(RateMyApp, RateItNowOpensTheRatePopupForTheStoresAndEndsThePrompts) {
  Platform p;
  auto popups = std::make_shared<FakePlugin>(std::vector<std::string>{"showPopup", "canShowPopup"});
  p.engine->plugins().install(std::string(engine::plugin_names::kNativePopups), popups);
  Data data(p.engine->files(), p.engine->log(), p.engine->clock());
  Profile profile(data);
  RateMyApp rate(*p.engine, profile, "1000000001");
  for (int i = 0; i < 5; ++i) rate.checkNotify("Rate", "?");
  p.engine->alerts().answer(1);
  ASSERT_EQ(popups->calls_of("showPopup").size(), 1u);
  // The arguments are the popup's name followed by its options, with the id given to the
  // constructor passed on unchanged.
  EXPECT_EQ(popups->calls_of("showPopup")[0].args,
            json::array({"rateApp",
                         {{"iOSAppId", "1000000001"},
                          {"supportedAndroidStores", {"google", "samsung", "amazon", "nook"}}}}));
  // The key is set although the player agreed to rate: it marks that the prompts are over, not
  // just a refusal.
  EXPECT_EQ(profile.loadAttribute("M.refused", 0), 1);
}

TEST(GameCenter, SignsInAtTheApplicationStartByPlatformAndShowsLeaderboardsOnlyThen) {
  struct Case {
    std::string device;
    std::vector<std::string> ops;
    std::string provider;
  };
  // Android has a login step between init and request, while iOS goes straight from one to the
  // other.
  const std::vector<Case> cases = {{"android", {"init", "login", "request"}, "google"},
                                   {"ios", {"init", "request"}, "gamecenter"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    Platform p(c.device);
    auto network = std::make_shared<FakePlugin>(std::vector<std::string>{"init", "login", "request", "show"});
    // The scripted events are what the fake reports back to the helper's listeners. The one for
    // request carries the alias that must end up in playerName.
    network->script("init", {.listener_event = json::object()});
    network->script("login", {.listener_event = json::object()});
    network->script("request", {.listener_event = json{{"data", {{"alias", "Sam"}}}}});
    p.engine->plugins().install(std::string(engine::plugin_names::kGameNetwork), network);
    GameCenterHelper helper(*p.engine);
    helper.init();
    helper.showLeaderboards();  // not signed in yet
    EXPECT_EQ(p.engine->alerts().openTitle(), "Leaderboards");
    // Dismisses the first alert. Left open, it would make the later check for no open alert fail.
    p.engine->alerts().answer(1);
    p.engine->start();
    // The exact list also proves that the early showLeaderboards call never reached the plugin,
    // since "show" is not in it.
    EXPECT_EQ(network->ops_called(), c.ops);
    EXPECT_EQ(network->calls_of("init")[0].args[0], c.provider);
    EXPECT_EQ(helper.playerName, "Sam");
    helper.showLeaderboards();
    EXPECT_FALSE(p.engine->alerts().open());
    EXPECT_EQ(network->ops_called().back(), "show");
    p.engine->suspend();
    EXPECT_TRUE(p.printedLine("suspending..."));
  }
}

TEST(GameCenter, WithoutTheGameNetworkNobodySignsIn) {
  Platform p;
  GameCenterHelper helper(*p.engine);
  helper.init();
  p.engine->start();
  // Nothing is checked about the score itself; the call has to come through without a plugin and
  // without a signed-in player.
  helper.setHighScore("best", 10);
  EXPECT_FALSE(helper.playerName);
  helper.showLeaderboards();
  EXPECT_EQ(p.engine->alerts().openTitle(), "Leaderboards");
}

TEST(Social, ThePickerPostsThroughTheSharingPopupOrSaysTheServiceIsNotSetUp) {
  struct Case {
    bool android;
    bool canShow;
    std::string askedService;
    bool imageAttached;
  };
  const std::vector<Case> cases = {
      {true, true, "share", false}, {false, true, "twitter", true}, {false, false, "twitter", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.android) + std::to_string(c.canShow));
    Platform p;
    auto popups = std::make_shared<FakePlugin>(std::vector<std::string>{"showPopup", "canShowPopup"});
    popups->script("canShowPopup", {.result = c.canShow});
    p.engine->plugins().install(std::string(engine::plugin_names::kNativePopups), popups);
    const json Str = {{"twitter", "Twitter"}, {"setupService", "Set up ${serviceName} first"}};
    // The two platform flags are passed in directly, so the case is chosen by them and not by the
    // device, which is "simulator" each time.
    SocialHelper social(*p.engine, Str, c.android, !c.android);
    social.share("I grew a carrot!", std::string("shot.png"));
    ASSERT_EQ(p.engine->alerts().openButtons()->size(), 5u);
    p.engine->alerts().answer(2);  // Twitter
    EXPECT_EQ(popups->calls_of("canShowPopup").at(0).args, json::array({"social", c.askedService}));
    const auto shown = popups->calls_of("showPopup");
    // With the service not set up, the picker's answer must lead to another alert and no sharing
    // popup, so there are no options to look at.
    if (!c.canShow) {
      EXPECT_TRUE(shown.empty());
      EXPECT_TRUE(p.engine->alerts().open());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    const auto& options = shown[0].args[1];
    // Android asks about the general "share" service, but the post itself still names the service
    // picked.
    EXPECT_EQ(options["service"], "twitter");
    EXPECT_EQ(options["message"], "I grew a carrot!");
    // The same image is handed over in each case, and on Android it is left out of the options.
    EXPECT_EQ(options.contains("image"), c.imageAttached);
    EXPECT_EQ(options["url"].size(), 1u);
  }
}

TEST(HttpApi, LoginGoesOverHttpsWithEncodedParametersAndReportsEachFailure) {
  struct Case {
    const char* name;
    testing_support::FakeHttpTransport::Reply reply;
    bool isError;
    json result;
  };
  // The nested case is well-formed, with as many closing as opening brackets, so it tests the
  // depth and not the syntax. It must end as an ordinary format error instead of exhausting the
  // stack.
  const std::vector<Case> cases = {
      {"a JSON answer", {.body = R"({"ok":1})"}, false, json{{"ok", 1}}},
      {"not JSON", {.body = "<html>"}, true, "response format is bad!"},
      {"no network", {.network_error = true}, true, "Network Error!"},
      {"nested too deep",
       {.body = std::string(200000, '[') + std::string(200000, ']')},
       true,
       "response format is bad!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Platform p;
    p.http->script("https://members.invalid/slot/api/member/login*", c.reply);
    HttpApi api(*p.engine);
    // Stays empty until the callback runs, which tells a missing answer apart from a reported
    // error.
    std::optional<std::pair<bool, json>> answer;
    api.login({{"user", "ann&bob"}, {"pass", "s3 cr=t"}}, [&](bool e, const json& r) { answer = {e, r}; });
    p.engine->advance(50);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, c.isError);
    EXPECT_EQ(answer->second, c.result);
    // Encoding keeps each value whole: a bare & in "ann&bob" would start a new parameter, so it
    // becomes %26, and the space and = in the password become %20 and %3D.
    EXPECT_EQ(p.http->urls().at(0),
              "https://members.invalid/slot/api/member/login?user=ann%26bob&pass=s3%20cr%3Dt");
    // The password must not show up in the log. Searching for "s3" finds it both raw and encoded,
    // because encoding leaves those characters alone.
    for (const auto& line : p.printed) EXPECT_EQ(line.find("s3"), std::string::npos) << line;
  }
  Platform p;
  HttpApi plain(*p.engine, "http://members.example/slot/api/");
  std::optional<json> result;
  plain.login({{"pass", "x"}}, [&](bool, const json& r) { result = r; });
  // An address without https is refused on the spot: the error arrives without any advance, and no
  // request is recorded.
  EXPECT_EQ(result, "Network Error!");
  EXPECT_TRUE(p.http->urls().empty());
}

// The geolocation service's answer: its country when it says "success"; anything else, a document nested
// too deep among them, is an error.
TEST(LocaleHelper, TheCountryComesFromASuccessfulAnswerOnly) {
  // In the last case this array sits behind a valid status and country, so the expected error
  // shows that the document is rejected as a whole and its readable fields are not used.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  struct Case {
    const char* name;
    std::string body;
    json result;
  };
  const std::vector<Case> cases = {
      {"success", R"({"status":"success","countryCode":"DE"})", {{"isError", false}, {"countryCode", "DE"}}},
      {"refused", R"({"status":"fail"})", {{"isError", true}}},
      {"not JSON", "<html>", {{"isError", true}}},
      {"nested too deep", R"({"status":"success","countryCode":"DE","x":)" + deep + "}", {{"isError", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Platform p;
    p.http->script(std::string(LocaleHelper::kCountryService) + "/json*", {.body = c.body});
    LocaleHelper helper(*p.engine);
    std::optional<json> result;
    helper.queryCountryCode([&](const json& r) { result = r; });
    p.engine->advance(50);
    // The whole object is compared, so an error answer must not carry a countryCode beside
    // isError.
    EXPECT_EQ(result, c.result);
  }
}

}  // namespace
}  // namespace TrunelLib
