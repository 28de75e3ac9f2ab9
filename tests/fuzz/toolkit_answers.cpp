// The toolkit's own service answers: the country of the IP-geolocation service and the member server's
// login, each handed on to its callback.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/TrunelLib/HttpApi.h"
#include "game/TrunelLib/LocaleHelper.h"
#include "game/shell/fields.h"

int fuzz::toolkit_answers(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.answer_all(fuzz::input_text(data, size));
  std::string seen;
  TrunelLib::LocaleHelper locale(run.engine());
  locale.queryCountryCode([&seen](const nlohmann::json& r) { seen += shell::text_or(r, "countryCode", ""); });
  TrunelLib::HttpApi members(run.engine());
  members.login({{"user", "kid"}}, [&seen](bool, const nlohmann::json& r) { seen += r.dump(); });
  run.frames(2);
  return 0;
}
