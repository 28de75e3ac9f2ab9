// Sends a login request to the member server and hands the decoded JSON answer to a callback. The
// request goes over https only, each parameter percent-encoded, and is never written to the log.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace TrunelLib {

class HttpApi {
 public:
  // A host that never resolves, so that nothing leaves a run that does not set its own.
  static constexpr const char* kDefaultHostname = "https://members.invalid/slot/api/";
  using Callback = std::function<void(bool isError, const nlohmann::json& result)>;
  using Params = std::vector<std::pair<std::string, std::string>>;

  explicit HttpApi(engine::Engine& engine, std::string hostname = kDefaultHostname)
      : hostname(std::move(hostname)), engine_(engine) {}

  // GET hostname + "member/login?" + the parameters; callback(false, answer) for a JSON answer,
  // callback(true, "response format is bad!") for any other, callback(true, "Network Error!") when the
  // request failed or the hostname is not an https address.
  void login(const Params& params, Callback callback = {});

  std::string hostname;
  bool logged_in = false;

 private:
  engine::Engine& engine_;
};

}  // namespace TrunelLib
