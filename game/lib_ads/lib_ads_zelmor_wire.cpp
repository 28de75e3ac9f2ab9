/*
 * Builds the query strings, addresses and cache file names used with the house-ads server, and
 * enciphers the identifiers sent to it. Nothing here keeps state except Identifiers, which
 * enciphers its two fixed values once and each click value on demand. The aaid goes into
 * base_query; the server address with that query is the request_url that creative_url,
 * template_url and report_url extend. image_target uses insert_suffix for both the saved name and
 * the address, so the two agree.
 */
#include "game/lib_ads/lib_ads_zelmor_wire.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Files.h"
#include "engine/crypto/Aes.h"
#include "engine/net/Url.h"
#include "game/shell/fields.h"

namespace lib_ads::zelmor {

bool flag_set(const nlohmann::json& record, std::string_view key) {
  if (!record.is_object()) return false;
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return false;
  return !(it->is_boolean() && !it->get<bool>());
}

std::optional<double> as_number(const nlohmann::json& value) { return shell::as_number(value); }

// 320.0 gives "320" because %g drops trailing zeros; from 1e14 upwards the text switches to
// exponent form, "1e+14". The buffer has ample room for a sign, 14 digits, a point and an
// exponent.
std::string number_text(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14g", value);
  return buf;
}

std::string value_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return number_text(value.get<double>());
  if (value.is_null()) return "";
  return value.dump();
}

std::string zero_identifier() { return "00000000-0000-0000-0000-000000000000"; }

// in_use_ must stay declared before aaid_ and asku_: members are initialised in declaration order,
// and both of the others read it as text and as pass phrase.
Identifiers::Identifiers(const std::optional<std::string>& adid, std::string_view own_sku)
    : in_use_(adid && !adid->empty() ? *adid : zero_identifier()),
      aaid_(engine::encipher_text(in_use_, in_use_)),
      asku_(engine::encipher_text(in_use_ + std::string(own_sku), in_use_)) {}

std::string Identifiers::click_value(std::string_view advertised_sku) const {
  return engine::encipher_text(in_use_ + std::string(advertised_sku), in_use_);
}

std::string Identifiers::masked() const { return in_use_.substr(0, in_use_.find('-')) + "-****"; }

// Every value is percent-encoded: the identifiers are Base64 ("+", "/", "=") and request ids and
// template names come from the server; plain values stay byte-identical.
std::string base_query(const BaseQuery& q) {
  engine::QueryPairs pairs = {{"o", q.orientation},
                              {"s", q.store},
                              {"aaid", q.aaid},
                              {"w", number_text(q.width)},
                              {"h", number_text(q.height)},
                              {"a", q.app_id},
                              {"q", q.suffix},
                              {"app_version", q.app_version},
                              {"app_version_string", q.app_version_string},
                              {"build", q.build}};
  if (q.android_api) pairs.emplace_back("api", std::to_string(*q.android_api));
  return "?" + engine::query_string(pairs);
}

// url_params is joined on as it stands, so it must bring its own separator and encoding.
std::string creative_url(std::string_view request_url, std::string_view url_params) {
  return std::string(request_url) + std::string(url_params);
}

std::string template_url(std::string_view request_url, std::string_view template_name) {
  return engine::append_query(request_url, {{"tpl", std::string(template_name)}});
}

std::string report_url(std::string_view request_url, std::string_view status, std::string_view request_id,
                       const std::optional<std::string>& asku) {
  engine::QueryPairs pairs = {{"cn", std::string(status)}, {"rid", std::string(request_id)}};
  if (asku) pairs.emplace_back("asku", *asku);
  return engine::append_query(request_url, pairs);
}

std::string referrer_url(std::string_view server_url, std::string_view asku) {
  return engine::append_query(server_url, {{"ref", "ref"}, {"asku", std::string(asku)}});
}

std::string insert_suffix(std::string_view text, std::string_view suffix) {
  std::string out(text);
  if (suffix.empty()) return out;
  // The search resumes behind the ".png" just handled, or it would find the same one for ever.
  // "a.png" with "-hd" matches at 1, becomes "a-hd.png", and the next search starts at 1 + 3 + 4 =
  // 8, the end.
  for (auto at = out.find(".png"); at != std::string::npos; at = out.find(".png", at + suffix.size() + 4))
    out.insert(at, suffix);
  return out;
}

std::optional<ImageTarget> image_target(std::string_view address, std::string_view scheme,
                                        std::string_view suffix) {
  const auto slash = address.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? address : address.substr(slash + 1);
  const std::string file_name = insert_suffix(last, suffix);
  // "x/a.png" with "-hd" gives the file "a-hd.png" and the address "x/a-hd.png" behind the scheme;
  // "x/" leaves an empty name and gives nothing.
  if (last.empty() || !engine::Files::isSingleName(file_name)) return std::nullopt;
  return ImageTarget{file_name, std::string(scheme) + insert_suffix(address, suffix)};
}

bool is_good_template_name(const nlohmann::json& name) {
  // The type is tested first because get<std::string>() throws on any other JSON type.
  return name.is_string() && engine::Files::isSingleName(name.get<std::string>());
}

bool cached_template_serves(const std::optional<nlohmann::json>& cached, const nlohmann::json& tpl_version) {
  if (!cached || !cached->is_object() || !cached->contains("version")) return false;
  const auto have = as_number((*cached)["version"]);
  const auto need = as_number(tpl_version);
  // A cached version 3 serves a tpl_version of 2 or 3 but not 4; if either side does not read as a
  // number, the cache is not used.
  return have && need && *need <= *have;
}

}  // namespace lib_ads::zelmor
