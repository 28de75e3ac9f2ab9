// The house ads' debug test panel and readiness check, which nothing in the game calls.
#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/lib_ads/lib_ads_settings_test.h"
#include "game/lib_ads/lib_ads_zelmor.h"
#include "game/shell/fields.h"

namespace lib_ads {

// A failed check is announced on lib_ads_event as well as returned, so listeners learn of it too;
// an initialised module raises nothing.
bool LibAdsZelmor::check_initialized() {
  if (!initialized_)
    raise(
        "lib_ads_event",
        {{"action", "initialize"}, {"provider", kProvider}, {"success", false}, {"info", "Not initialized"}});
  return initialized_;
}

std::shared_ptr<engine::Group> LibAdsZelmor::test(double x, double y) {
  auto& engine = context_.engine;
  auto panel = engine.stage().newGroup();
  panel->name = "zelmor test panel";
  panel->x = x;
  panel->y = y;
  // One hook serves the first three buttons, and each action keeps its own copy of it. The actions
  // also hold a bare this, so the module has to live as long as the panel.
  const auto hook =
      house_ads_test_record(shell::text_or(context_.settings, "targetPlatform", ""))["interstitial_params"];
  struct Entry {
    const char* label;
    std::function<void()> action;
  };
  const std::vector<Entry> entries = {
      {"Init", [this, hook] { init(hook); }},
      {"Load interstitial", [this, hook] { load_interstitial(hook); }},
      {"Show interstitial", [this, hook] { show_interstitial(hook); }},
      {"Interstitial ready",
       [this] {
         debug_(std::string("interstitial ready: ") + (is_interstitial_loaded() ? "true" : "false"));
       }},
  };
  // The first button at 15, the next 50 lower, then 25 apart.
  double row = 15;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    engine::PushButtonOptions o;
    o.label = entries[i].label;
    o.width = 150;
    o.height = 30;
    // The action is copied out of entries, which is gone by the time a button is released.
    o.listeners.onRelease = [action = entries[i].action](const engine::ButtonEvent&) { action(); };
    auto button = engine::PushButton::create(engine, o, panel.get());
    button->x = 75;
    button->y = row;
    // Steps by 50 once and by 25 after that, so the four rows come out at y 15, 65, 90 and 115.
    row += i == 0 ? 50 : 25;
  }
  return panel;
}

}  // namespace lib_ads
