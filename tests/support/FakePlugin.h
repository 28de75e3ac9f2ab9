#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/plugins/Plugins.h"

namespace testing_support {

// A recording stand-in for a native plugin. It offers the operations it is made with, records every
// call, and answers each operation as scripted: a result at once, and a listener event and program-wide
// events now, on a later loop turn (through the injected defer), or never.
class FakePlugin : public engine::NativePlugin {
 public:
  using Defer = std::function<void(std::function<void()>)>;
  enum class When { Now, Later, Never };

  struct Reply {
    nlohmann::json result;                         // what the call answers
    When when = When::Now;                         // when the listener event and the events come
    std::optional<nlohmann::json> listener_event;  // handed to the call's listener
    std::vector<std::pair<std::string, nlohmann::json>> events;  // raised program-wide
  };

  struct Call {
    std::string op;
    nlohmann::json args;
    Listener listener;
  };

  explicit FakePlugin(std::vector<std::string> ops, Defer defer = {});

  bool offers(std::string_view op) const override;

  // The reply to every later call of op (an op without one answers null and nothing else).
  void script(const std::string& op, Reply reply) { replies_[op] = std::move(reply); }

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> calls_of(std::string_view op) const;
  // The operation names called, in order.
  std::vector<std::string> ops_called() const;

  // Raises an event of the plugin's own, now.
  void raise_event(const std::string& name, const nlohmann::json& payload) { raise(name, payload); }
  // Answers a recorded call's listener now (a test playing the plugin by hand); false without one.
  bool answer(std::size_t call_index, const nlohmann::json& event) const;

 protected:
  nlohmann::json invoke(std::string_view op, const nlohmann::json& args, Listener listener) override;

 private:
  std::vector<std::string> ops_;
  Defer defer_;
  std::map<std::string, Reply, std::less<>> replies_;
  std::vector<Call> calls_;
};

}  // namespace testing_support
