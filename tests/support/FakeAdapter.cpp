/*
 * Stands in for an ad network by filling an adapter module with functions that record each call
 * and answer it with interstitial events. The public switches decide the answer: a load may fill
 * an ad, which a show then uses up and close() ends.
 */
#include "support/FakeAdapter.h"

#include <algorithm>

#include "engine/Engine.h"

namespace testing_support {

FakeAdapter::FakeAdapter(engine::Engine& engine, std::string provider)
    : engine_(engine), provider_(std::move(provider)), module_(std::make_shared<lib_ads::Adapter>()) {
  // The functions hold a bare pointer to this object, so the module must not be called once it is
  // gone.
  auto& m = *module_;
  m.init = [this](const nlohmann::json& params) { record("init:" + params.value("pid", "")); };
  m.load_interstitial = [this](const nlohmann::json& hook) { on_load("load_interstitial", hook); };
  m.load_video = [this](const nlohmann::json& hook) { on_load("load_video", hook); };
  m.show_interstitial = [this](const nlohmann::json& hook) { on_show("show_interstitial", hook); };
  m.show_video = [this](const nlohmann::json& hook) { on_show("show_video", hook); };
  // With the query switched off the answer is always yes, whether or not an ad is held.
  m.is_interstitial_loaded = [this](const nlohmann::json&) { return !offers_ready_query || holds_ad; };
  m.onSystemEvent = [this](const nlohmann::json& e) { record("system:" + e.value("type", "")); };
}

void FakeAdapter::record(const std::string& call) {
  calls.push_back(call);
  call_times.push_back(engine_.clock().nowMs());
}

void FakeAdapter::on_load(const std::string& member, const nlohmann::json& hook) {
  record(member + ":" + hook.value("pid", ""));
  // The outcome is fixed when the load is called, so changing fill before a later answer has no
  // effect on it.
  const bool fill_now = fill;
  auto answer = [this, fill_now, alive = std::weak_ptr<bool>(alive_)]() {
    // A posted answer can run after this object is destroyed; the expired token stops it before
    // any member is touched.
    if (alive.expired()) return;
    // Set before the event, so a listener that shows the ad from within it finds one held.
    holds_ad = fill_now;
    raise("preload", fill_now);
  };
  if (when == When::Now) answer();
  if (when == When::Later) engine_.post(answer);
}

void FakeAdapter::on_show(const std::string& member, const nlohmann::json& hook) {
  record(member + ":" + hook.value("pid", ""));
  shown_hooks.push_back(hook);
  if (!holds_ad) return;  // nothing to show: a real network stays silent
  holds_ad = false;
  showing = true;
  raise("displayed");
  if (close_at_once) close();
}

void FakeAdapter::close() {
  showing = false;
  raise("closed");
}

void FakeAdapter::raise(const std::string& action, bool success) {
  engine_.events().dispatchEvent(
      "interstitial_event",
      {{"name", "interstitial_event"}, {"provider", provider_}, {"action", action}, {"success", success}});
}

int FakeAdapter::count(const std::string& member) const {
  // The colon makes the whole member name match, not just its beginning.
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const std::string& c) { return c.rfind(member + ":", 0) == 0; }));
}

}  // namespace testing_support
