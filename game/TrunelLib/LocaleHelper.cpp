/*
 * Logs the device's first preferred language and a two-letter code derived from it, then settles
 * the locale, which is "EN" after construction. A separate HTTP query looks up the country and
 * answers through a callback, which gets a JSON object with an isError flag both on success and on
 * failure.
 */
#include "game/TrunelLib/LocaleHelper.h"

#include <cctype>

#include "engine/Engine.h"
#include "engine/Json.h"

namespace TrunelLib {

LocaleHelper::LocaleHelper(engine::Engine& engine) : engine_(engine) {
  const auto& preferred = engine.system().info().preferredLanguages;
  const std::string ui_language = preferred.empty() ? "" : preferred.front();
  engine.log().print("device ui language: " + ui_language);
  // Only the code is worked out: the game speaks English here whatever the device says.
  std::string code = ui_language.substr(0, 2);
  // toupper is undefined for negative char values, hence the cast to unsigned char. "zh-Hans"
  // becomes "ZH" here and "CN" on the next line.
  for (auto& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (code == "ZH") code = "CN";
  engine.log().print("locale is: " + code);
  locale = getLocale();
}

std::string LocaleHelper::getLocale() const { return locale == "EN" || locale == "CN" ? locale : "EN"; }

void LocaleHelper::queryCountryCode(std::function<void(const nlohmann::json&)> callback) {
  auto& log = engine_.log();
  engine_.http().get(std::string(kCountryService) + "/json?fields=countryCode,status",
                     [callback = std::move(callback), &log](const engine::HttpResponse& r) {
                       if (r.isError) {
                         log.print("Network error: " + r.errorText);
                         return callback({{"isError", true}});
                       }
                       // A body that does not parse becomes a null value; find then gives end(),
                       // text() gives "", and the status test reports the error.
                       const auto answer = engine::parse_json(r.body).value_or(nlohmann::json());
                       // A text field of the answer, empty when it is absent or of another kind.
                       const auto text = [&answer](const char* key) {
                         const auto it = answer.find(key);
                         return it != answer.end() && it->is_string() ? it->get<std::string>()
                                                                      : std::string();
                       };
                       if (text("status") != "success") return callback({{"isError", true}});
                       log.print(answer.dump());
                       callback({{"isError", false}, {"countryCode", text("countryCode")}});
                     });
}

}  // namespace TrunelLib
