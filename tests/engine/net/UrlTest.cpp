/*
 * Pins down the exact text that the URL helpers produce; no network is involved. The first tests
 * cover percent-encoding and the building of queries, the others the replacement of a service
 * address's origin by an override. A bad override is checked on both sides: parse_service_origin
 * gives nullopt for it, and rewrite_service_url returns the address unchanged.
 */
#include <gtest/gtest.h>

#include "engine/net/ServiceUrl.h"
#include "engine/net/Url.h"

TEST(PercentEncode, UnreservedStayByteIdenticalEverythingElseIsEscaped) {
  const std::string unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  EXPECT_EQ(engine::percent_encode(unreserved), unreserved);
  // The é case has bytes above 0x7F, which are negative where char is signed and must still give
  // two digits each. The last case passes its length, because the string starts with a NUL at
  // which a plain literal would end.
  const std::pair<std::string, std::string> cases[] = {
      {"1.36", "1.36"},
      {"a b", "a%20b"},
      {"x+y/z=", "x%2By%2Fz%3D"},  // Base64 values survive the trip
      {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
      {"%", "%25"},
      {"\xc3\xa9", "%C3%A9"},  // UTF-8 byte by byte, upper-case digits
      {std::string("\0\x7f", 2), "%00%7F"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::percent_encode(in), out) << in;
}

TEST(QueryString, KeepsTheOrderAndEncodesKeysAndValues) {
  // Pairs are neither sorted nor dropped: w has an empty value and still appears as "w=".
  const engine::QueryPairs q = {{"app", "verdigo"}, {"store", "play"}, {"aaid", "R/VZ+g=="}, {"w", ""}};
  EXPECT_EQ(engine::query_string(q), "app=verdigo&store=play&aaid=R%2FVZ%2Bg%3D%3D&w=");
  // The separator depends on the address: "?" when it has no query yet, "&" when it has one. An
  // empty list adds nothing, not even a "?".
  EXPECT_EQ(engine::append_query("https://h/ads/get_settings_v3.php", {{"a", "1"}}),
            "https://h/ads/get_settings_v3.php?a=1");
  EXPECT_EQ(engine::append_query("https://h/x.php?o=landscape", {{"tpl", "t 1"}}),
            "https://h/x.php?o=landscape&tpl=t%201");
  EXPECT_EQ(engine::append_query("https://h/x.php", {}), "https://h/x.php");
}

TEST(ServiceUrl, OverrideReplacesSchemeAndHostOnly) {
  const std::string local = "http://127.0.0.1:8123";
  // Port and user name go away with the old host, while path, query and fragment stay. The host
  // may also end directly at a "?" or at the end of the text.
  const std::pair<const char*, const char*> cases[] = {
      {"https://services.invalid/ads/get_settings_v3.php?app=verdigo",
       "http://127.0.0.1:8123/ads/get_settings_v3.php?app=verdigo"},
      {"http://services.invalid:8080/c/zelmor_rc.php", "http://127.0.0.1:8123/c/zelmor_rc.php"},
      {"https://services.invalid", "http://127.0.0.1:8123"},
      {"https://services.invalid?x=1", "http://127.0.0.1:8123?x=1"},
      {"https://user@services.invalid/p#f", "http://127.0.0.1:8123/p#f"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(engine::rewrite_service_url(in, local), out) << in;
  // A trailing "/" on the override is the same origin.
  EXPECT_EQ(engine::rewrite_service_url("https://h/zelmor_xp.php", "http://127.0.0.1:9/"),
            "http://127.0.0.1:9/zelmor_xp.php");
}

TEST(ServiceUrl, NoOrBadOverrideLeavesTheAddressAlone) {
  const std::string url = "https://services.invalid/zelmor_igxp.php?s=play";
  // An origin is http or https, a host and perhaps a port from 1 to 65535. Refused are, among
  // others, a path, a user name, the ports 0, 99999 and "8o", an empty host label and an unclosed
  // bracket.
  for (const char* bad :
       {"", "127.0.0.1:8123", "ftp://127.0.0.1", "file:///tmp", "http://", "http://h/path", "http://a@b",
        "http://127.0.0.1:99999", "http://127.0.0.1:0", "http://h:", "http://h:8o", "http://a b",
        "http://h..x", "http://-h", "http://[::1", "http://h\t"}) {
    EXPECT_EQ(engine::rewrite_service_url(url, bad), url) << bad;
    EXPECT_EQ(engine::parse_service_origin(bad), std::nullopt) << bad;
  }
  // An address without a scheme is not a service address.
  EXPECT_EQ(engine::rewrite_service_url("cdn.invalid/images/a.png", "http://127.0.0.1:1"),
            "cdn.invalid/images/a.png");
  // Accepted origins come back unchanged: capitals are kept, and so is an explicit :443. 65535 is
  // the highest port.
  for (const char* good : {"https://127.0.0.1:8123", "http://localhost", "http://[::1]:65535",
                           "https://Stand-in.example:443", "http://[::1]"})
    EXPECT_EQ(engine::parse_service_origin(good), good);
  // The slash is dropped, since the path that follows brings its own.
  EXPECT_EQ(engine::parse_service_origin("https://127.0.0.1:8123/"), "https://127.0.0.1:8123");
}
