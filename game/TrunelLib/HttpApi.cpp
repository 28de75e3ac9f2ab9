/*
 * Sends the login request and reduces each outcome to one callback with an error flag and a JSON
 * value. A refused hostname is answered before login returns, without any request.
 */
#include "game/TrunelLib/HttpApi.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/net/Url.h"

namespace TrunelLib {

void HttpApi::login(const Params& params, Callback callback) {
  const auto answer = [callback](bool isError, const nlohmann::json& result) {
    if (callback) callback(isError, result);
  };
  if (hostname.rfind("https://", 0) != 0) {
    engine_.log().print("HttpApi: the member server must be an https address");
    answer(true, "Network Error!");
    return;
  }
  auto* log = &engine_.log();
  engine_.http().get(
      engine::append_query(hostname + "member/login", params),
      [log, answer](const engine::HttpResponse& response) {
        log->print(std::string(" check event.isError: ") + (response.isError ? "true" : "false"));
        if (response.isError) {
          answer(true, "Network Error!");
          return;
        }
        // Not JSON, or nested deeper than any answer of the server.
        const auto value = engine::parse_json(response.body);
        if (!value)
          answer(true, "response format is bad!");
        else
          answer(false, *value);
      });
}

}  // namespace TrunelLib
