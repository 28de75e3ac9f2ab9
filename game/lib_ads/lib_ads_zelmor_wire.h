#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The house-ads server's protocol: addresses, query strings, the enciphered identifiers and the names
// of cached files. Pure functions, so every request can be checked without a network.
namespace lib_ads::zelmor {

inline constexpr const char* kServerPath = "/zelmor_xp.php";
inline constexpr const char* kCacheFolder = "xpcache";
inline constexpr const char* kReferrerFile = "lab_ref.json";

// A flag of the server's answers and files: present and not false (0 and any text count as set).
bool flag_set(const nlohmann::json& record, std::string_view key);
// A number, or a text that reads whole as one.
std::optional<double> as_number(const nlohmann::json& value);
// Up to 14 significant digits, no fraction part when whole ("625.77777777778", "320").
std::string number_text(double value);
// The text of a JSON value as the query carries it: texts as they are, numbers by number_text.
std::string value_text(const nlohmann::json& value);

// The stand-in identifier when there is no advertising id: 36 characters, hyphens at the usual places.
std::string zero_identifier();

// The identifiers the server reads: each the identifier in use followed by a package id (or alone),
// enciphered with AES-256-CBC and Base64-encoded (standard alphabet).
//
// The pass phrase is the identifier's own text. Key and IV come from it by the classic pass-phrase
// derivation (MD5, no salt, one round: key = D1 || D2, IV = D3 with D1 = MD5(phrase),
// Dn = MD5(Dn-1 || phrase)); the last block is filled with PKCS#7 padding. The server deciphers with the
// same derivation from the identifier it reads back out of `aaid`.
class Identifiers {
 public:
  // adid: the advertising id at load time; none gives the zero identifier for the whole run.
  Identifiers(const std::optional<std::string>& adid, std::string_view own_sku);

  const std::string& in_use() const { return in_use_; }
  const std::string& aaid() const { return aaid_; }
  const std::string& asku() const { return asku_; }
  // The click report's value for the advertised app's package id.
  std::string click_value(std::string_view advertised_sku) const;
  // The identifier for log lines: its first group only, never the whole id.
  std::string masked() const;

 private:
  std::string in_use_;
  std::string aaid_;
  std::string asku_;
};

// What goes into the base query.
struct BaseQuery {
  std::string orientation;  // "portrait" when the setting is unset
  std::string store;
  std::string aaid;
  double width = 0, height = 0;
  std::string app_id;
  std::string suffix;
  std::string app_version;
  std::string app_version_string;
  std::string build;
  std::optional<int> android_api;
};

// "?o=..&s=..&aaid=..&w=..&h=..&a=..&q=..&app_version=..&app_version_string=..&build=..[&api=..]".
// Values go in unchanged: the server reads Base64 values with their "+", "/" and "=" as they are.
std::string base_query(const BaseQuery& q);

// request_url is the server address with the base query.
std::string creative_url(std::string_view request_url, std::string_view url_params);
std::string template_url(std::string_view request_url, std::string_view template_name);
// asku: the click value, only for a click report of a creative that named a sku.
std::string report_url(std::string_view request_url, std::string_view status, std::string_view request_id,
                       const std::optional<std::string>& asku = std::nullopt);
// server_url is the server address alone.
std::string referrer_url(std::string_view server_url, std::string_view asku);

// The suffix inserted before every ".png" of the text.
std::string insert_suffix(std::string_view text, std::string_view suffix);

// Where one image of a creative comes from and goes to.
struct ImageTarget {
  std::string file_name;  // in the cache folder, suffix inserted
  std::string url;        // scheme, then the address with the suffix inserted
};
// Nothing when the address has no file name after its last "/" or the name is not a single file name.
std::optional<ImageTarget> image_target(std::string_view address, std::string_view scheme,
                                        std::string_view suffix);

// A template name is used as a file name: it must be a single one.
bool is_good_template_name(const nlohmann::json& name);

// A cached template serves a creative while the creative's tpl_version is not above its version.
bool cached_template_serves(const std::optional<nlohmann::json>& cached, const nlohmann::json& tpl_version);

}  // namespace lib_ads::zelmor
