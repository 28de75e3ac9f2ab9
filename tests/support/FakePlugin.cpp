/*
 * Records calls to a plugin and plays back the reply scripted for each operation. invoke() notes
 * the call, looks up its reply, delivers the events now, later or not at all, and returns the
 * result immediately in each case. The recorded listeners let answer() send further events by hand
 * afterwards.
 */
#include "support/FakePlugin.h"

#include <algorithm>
#include <stdexcept>

namespace testing_support {

FakePlugin::FakePlugin(std::vector<std::string> ops, Defer defer)
    : ops_(std::move(ops)), defer_(std::move(defer)) {}

bool FakePlugin::offers(std::string_view op) const {
  return std::find(ops_.begin(), ops_.end(), op) != ops_.end();
}

std::vector<FakePlugin::Call> FakePlugin::calls_of(std::string_view op) const {
  std::vector<Call> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

std::vector<std::string> FakePlugin::ops_called() const {
  std::vector<std::string> out;
  for (const auto& c : calls_) out.push_back(c.op);
  return out;
}

bool FakePlugin::answer(std::size_t call_index, const nlohmann::json& event) const {
  // An index past the recorded calls, or a call made without a listener, gives false instead of
  // calling an empty function, which would throw.
  if (call_index >= calls_.size() || !calls_[call_index].listener) return false;
  calls_[call_index].listener(event);
  return true;
}

nlohmann::json FakePlugin::invoke(std::string_view op, const nlohmann::json& args, Listener listener) {
  // Recorded before the lookup, so a call to an unscripted operation still shows up in calls().
  calls_.push_back({std::string(op), args, listener});
  auto it = replies_.find(op);
  if (it == replies_.end()) return nullptr;
  const Reply& reply = it->second;
  // The deliverer holds copies only, so a reply due on a later turn never touches a plugin that is gone.
  auto deliver = [listener, event = reply.listener_event, events = reply.events, raiser = raiser()] {
    if (listener && event) listener(*event);
    if (raiser)
      for (const auto& [name, payload] : events) raiser(name, payload);
  };
  switch (reply.when) {
    case When::Now:
      deliver();
      break;
    case When::Later:
      // By now the call is already recorded, but neither an event nor a result reaches the caller.
      if (!defer_) throw std::logic_error("FakePlugin: a reply on a later turn needs a defer");
      defer_(deliver);
      break;
    case When::Never:
      break;
  }
  return reply.result;
}

}  // namespace testing_support
