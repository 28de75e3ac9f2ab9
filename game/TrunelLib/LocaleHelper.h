// The toolkit's locale module: the code of the stub string table, always "EN", and a country lookup
// that nothing in the game asks.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace TrunelLib {

class LocaleHelper {
 public:
  // The public IP-geolocation service of queryCountryCode (plain HTTP, answering JSON at "/json").
  static constexpr const char* kCountryService = "http://ip-geolocation.invalid";

  // Prints the device's user-interface language and the locale it settles on.
  explicit LocaleHelper(engine::Engine& engine);

  // `locale` when it is "EN" or "CN", otherwise "EN".
  std::string getLocale() const;
  // Asks the service for the device's country; callback gets {isError = false, countryCode} or
  // {isError = true}, on the loop thread.
  void queryCountryCode(std::function<void(const nlohmann::json&)> callback);

  const std::string version = "1.02";
  std::string locale = "EN";

 private:
  engine::Engine& engine_;
};

}  // namespace TrunelLib
