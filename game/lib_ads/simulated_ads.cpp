/*
 * Stands in for real ad networks with coloured full-screen views and a plain banner.
 * define_simulated_modules registers a factory for each provider, and the adapter it makes turns
 * load calls into preload() and show calls into show(). preload() waits, records the result in
 * `ready` and sends the event; a SimulatedAdView clears that entry when shown, and its finish()
 * reports the end and destroys it. load_simulated_ads takes another way in: it swaps the core's
 * own hooks, and while `loaded` is set, finish() also preloads the next ad.
 */
#include "game/lib_ads/simulated_ads.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/Adapter.h"
#include "game/lib_ads/lib_ads_config.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_overlay.h"

namespace lib_ads {

using nlohmann::json;

namespace {

// Both ends are included, and lo must not be above hi.
int random_int(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// "rewarded_video" becomes "REWARDED VIDEO". The cast to unsigned char is needed because toupper
// is undefined for negative char values.
std::string title_of(const std::string& ad_type) {
  std::string t = ad_type;
  for (char& c : t) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

}  // namespace

SimulatedAds::SimulatedAds(game::Game& game)
    : game_(game), debug_(game.engine.log(), game.engine.clock(), game.zelmor_settings, kTag) {
  is_simulator = game.engine.system().isSimulator();
  allow_simulated_ads = is_simulator && shell::is_true(game.zelmor_settings, "debug");
}

// The origin is taken off on both sides, so a negative one widens the area: content 480 with
// origin -40 gives 560.
double SimulatedAds::width() const {
  return game_.engine.screen().contentWidth() - 2 * game_.screen_origin.x;
}
double SimulatedAds::height() const {
  return game_.engine.screen().contentHeight() - 2 * game_.screen_origin.y;
}

engine::Color SimulatedAds::random_color() {
  std::uniform_real_distribution<float> d(0, 1);
  auto& rng = game_.engine.random();
  return {d(rng), d(rng), d(rng), 1};
}

// The callback holds a plain `this`, so the module has to outlive its pending timers. Entries of
// `extra` are written last and replace an "action" or "success" of the same name.
void SimulatedAds::preload(const std::string& kind, bool success, double delay_ms, const json& extra) {
  game_.engine.timers().performWithDelay(delay_ms, [this, kind, success, extra] {
    // Set before the events go out, so a listener that asks at once whether a video is ready gets
    // the new answer.
    ready[kind] = success;
    json event = {{"action", "preload"}, {"success", success}};
    for (const auto& [k, v] : extra.items()) event[k] = v;
    auto& events = game_.engine.events();
    events.dispatchEvent(kind == "rewarded_video" ? "rewarded_video_event" : "interstitial_event", event);
    // The core's waterfall listens to "video_event".
    if (kind == "rewarded_video") events.dispatchEvent("video_event", event);
  });
}

std::shared_ptr<SimulatedAdView> SimulatedAds::show(const std::string& ad_type, const std::string& provider) {
  // The old view goes before the new one is created: on_destroy unblocks the keys, and in the
  // reverse order it would undo the block set by the new view's create(). An ad replaced this way
  // sends no closing event.
  if (open_ && !open_->destroyed()) open_->destroy();
  open_ = game_.lib_object.new_object<SimulatedAdView>({}, *this, ad_type, json{{"provider", provider}});
  // create() calls shared_from_this(), so it can run only once a shared_ptr holds the view, not
  // from the constructor.
  open_->create();
  return open_;
}

std::shared_ptr<Adapter> SimulatedAds::get_lib_ads_simulated_plugin(const json& params) {
  const std::string provider =
      params.is_object() && params.contains("provider") && params["provider"].is_string()
          ? params["provider"].get<std::string>()
          : "SimulatedAds";
  // Providers in keep_libraries get no simulated adapter.
  if (keep_libraries.contains(provider)) return nullptr;
  auto a = std::make_shared<Adapter>();
  const json extra = {{"provider", provider}};
  auto log = [this, provider](const std::string& action) {
    if (is_simulator) game_.lib_ads_utils.log({{"category", "ads_" + provider}, {"action", action}});
  };
  a->init = [log](const json&) { log("init"); };
  // The draw runs from 1 to 100, so about 90 loads in 100 succeed; the two video kinds below are
  // always reported as loaded.
  a->load_interstitial = [this, extra](const json&) {
    preload("interstitial", random_int(game_.engine.random(), 1, 100) <= 90, kPreloadDelayMs, extra);
  };
  a->show_interstitial = [this, provider, log](const json&) {
    show("interstitial", provider);
    log("interstitial_displayed");
  };
  a->load_video = [this, extra](const json&) { preload("interstitial_video", true, kPreloadDelayMs, extra); };
  a->show_video = [this, provider, log](const json&) {
    show("interstitial_video", provider);
    log("interstitial_displayed");
  };
  a->load_rewarded_video = [this, extra](const json&) {
    preload("rewarded_video", true, kPreloadDelayMs, extra);
  };
  a->show_rewarded_video = [this, provider, log](const json&) {
    show("rewarded_video", provider);
    log("rewarded_displayed");
  };
  a->is_rewarded_video_ready = [this](const json&) { return ready["rewarded_video"]; };
  // The fake banner: one at a time, removed by hide and destroy.
  auto banner = std::make_shared<std::shared_ptr<engine::Rect>>();
  // The closures share one slot through the outer shared_ptr, so hide and destroy act on the
  // banner made here. While a banner is still on the stage, a further load returns without an
  // event.
  a->load_banner = [this, banner, provider](const json&) {
    if (*banner && !(*banner)->removed()) return;
    auto& engine = game_.engine;
    *banner = engine.stage().newRect(nullptr, engine.screen().contentWidth() / 2, game_.screen_origin.y + 25,
                                     320, 50);
    (*banner)->setFillColor(random_color());
    (*banner)->alpha = 0.5;
    (*banner)->strokeWidth = 1;
    (*banner)->setStrokeColor(0.25f, 0.25f, 0.25f);
    (*banner)->name = "simulated_banner";
    engine.events().dispatchEvent("banner_event",
                                  {{"action", "show"}, {"success", true}, {"provider", provider}});
  };
  auto remove_banner = [banner](const json&) {
    // Emptying the slot afterwards makes a second hide or destroy harmless and lets the next load
    // build a new banner.
    if (*banner) (*banner)->removeSelf();
    banner->reset();
  };
  a->hide_banner = remove_banner;
  a->destroy_banner = remove_banner;
  return a;
}

// --- the fake ad ------------------------------------------------------------------------------------

SimulatedAdView::SimulatedAdView(shell::LibObject& lib, const shell::ObjectParams& params,
                                 SimulatedAds& module, std::string type, json view_params)
    : ManagedObject(lib, params), ad_type(std::move(type)), module_(module) {
  // The constructor's own `params` hides the member, hence `this->`. create() reads the provider
  // from the member.
  this->params = std::move(view_params);
  is_video = ad_type == "interstitial_video" || ad_type == "rewarded_video";
}

// Positions are relative to the group's centre, which is moved to the middle of the content
// further down: the top edge is -h / 2 and the right edge w / 2.
void SimulatedAdView::create() {
  auto& game = module_.game();
  auto& stage = game.engine.stage();
  game.KEY_EVENT_BLOCKED = true;
  const double w = module_.width(), h = module_.height();
  auto cover = stage.newRect(group().get(), 0, 0, w, h);
  cover->setFillColor(module_.random_color());
  cover->addTouchListener([](const engine::TouchEvent&) { return true; });
  items["cover"] = cover;
  add_layer("content");

  // Each text is also stored in `items` under its name, which is how the timer callbacks and
  // burst() find "timer" and "cntr" later.
  auto text = [&](const std::string& name, const std::string& s, double size, double y) {
    engine::TextOptions o;
    o.text = s;
    o.font = "DejaVuSans-Bold.ttf";
    o.fontSize = size;
    auto t = stage.newText(group().get(), o);
    t->setFillColor(0, 0, 0);
    t->y = y;
    items[name] = t;
    return t;
  };
  const double top = -h / 2 + 20 + game.engine.screen().safeInsets().top;
  text("title", title_of(ad_type), 20, top);
  const std::string provider = params.value("provider", "");
  if (!provider.empty()) text("provider", "<= " + provider + " =>", 14, top + 20);
  if (is_video) text("timer", std::to_string(play_time), 16, 0);
  auto close = text("close", "X", 16, -h / 2 + 20);
  close->x = w / 2 - 20;
  // Weak, because the close text belongs to the view: a strong pointer in its listener would form
  // a cycle and keep the view alive.
  std::weak_ptr<SimulatedAdView> self = std::static_pointer_cast<SimulatedAdView>(shared_from_this());
  close->addTouchListener([self](const engine::TouchEvent& e) {
    if (auto v = self.lock(); v && e.phase == engine::TouchPhase::Began && !v->destroyed()) v->finish(false);
    return true;
  });

  group()->x = game.engine.screen().contentWidth() / 2;
  group()->y = game.engine.screen().contentHeight() / 2;
  if (is_video) {
    text("cntr", "0", 10, h / 2 - 10);
    // The countdown ticks at most three times, so play_time has to start at 3 or less for the
    // video to end by itself with success.
    timers["play_timer"] = game.engine.timers().performWithDelay(
        self, 1000,
        [this] {
          if (destroyed()) return;
          --play_time;
          if (auto* t = items["timer"].text()) t->setText(std::to_string(play_time));
          if (play_time <= 0) finish(true);
        },
        3);
    // Repeats until the view goes away, adding ten shapes every 50 ms.
    timers["content_timer"] = game.engine.timers().performWithDelay(
        self, 50,
        [this] {
          if (!destroyed()) burst(true);
        },
        0);
  } else {
    burst(false);
  }

  const bool rewarded = ad_type == "rewarded_video";
  game.engine.events().dispatchEvent(rewarded ? "video_event" : "interstitial_event",
                                     {{"action", "displayed"}, {"provider", provider}});
  // Showing uses up the loaded ad; the entry stays false until another preload() of this type
  // fires.
  module_.ready[ad_type] = false;
  // Lets a debug event close the ad from outside. Only an object whose "finished" is true counts
  // as watched to the end; any other payload closes it without success.
  close_listener_ =
      game.engine.events().addEventListener("debug_close_creative", self, [this](const json& e) {
        if (!destroyed()) finish(e.is_object() && shell::is_true(e, "finished"));
      });
}

// Adds ten shapes. When moving, they share one random place, size and rotation and grow there one
// after another; otherwise each gets its own and stands still.
void SimulatedAdView::burst(bool moving) {
  auto& engine = module_.game().engine;
  auto& rng = engine.random();
  auto content = layers["content"];
  const double w = module_.width(), h = module_.height();
  // The counter runs 0, 1, 2, so one burst in three draws squares and the others circles.
  shape_counter_ = (shape_counter_ + 1) % 3;
  const bool squares = shape_counter_ == 0;
  // Keeps a shape of radius r inside the area and a further 50 below the top edge. For 480 x 320
  // and r = 60, x runs from -180 to 180 and y from -50 to 100. The area must be large enough that
  // neither range turns over.
  auto place = [&](int r) {
    return engine::Point{
        static_cast<double>(random_int(rng, static_cast<int>(-w / 2 + r), static_cast<int>(w / 2 - r))),
        static_cast<double>(random_int(rng, static_cast<int>(-h / 2 + r + 50), static_cast<int>(h / 2 - r)))};
  };
  const int r = random_int(rng, 30, 60);
  const engine::Point at = place(r);
  const int duration = random_int(rng, 1000, 3000);
  const double rotation = random_int(rng, 0, 18) * 20.0;
  for (int i = 1; i <= 10; ++i) {
    const int size = moving ? r : random_int(rng, 30, 60);
    const engine::Point p = moving ? at : place(size);
    // A square's side is 1.4142 times the radius, so its diagonal is twice the radius and it stays
    // within the same circle at any rotation.
    engine::ObjectPtr shape;
    if (squares)
      shape = engine.stage().newRect(content.get(), p.x, p.y, 1.4142 * size, 1.4142 * size);
    else
      shape = engine.stage().newCircle(content.get(), p.x, p.y, size);
    shape->rotation = moving ? rotation : random_int(rng, 0, 18) * 20.0;
    shape->setFillColor(module_.random_color());
    shape->name = "content_" + std::to_string(++shape_number_);
    if (!moving) continue;
    // Hidden until its own start; otherwise it would stand at full size during the delay.
    shape->isVisible = false;
    std::weak_ptr<engine::DisplayObject> weak = shape;
    engine::TweenOptions grow;
    grow.time = duration;
    // A duration of 1000 starts the shapes at 0, 100, up to 900 ms, so the last one ends at 1900
    // ms.
    grow.delay = (i - 1) * duration / 10.0;
    grow.easing = engine::easing::outSine;
    grow.onStart = [this, weak] {
      if (auto s = weak.lock()) {
        s->setFillColor(module_.random_color());
        s->xScale = s->yScale = 0.1;
        s->isVisible = true;
      }
    };
    // Each shape is removed once grown; at about 200 new shapes a second the group would otherwise
    // keep filling up.
    grow.onComplete = [weak] {
      if (auto s = weak.lock()) s->removeSelf();
    };
    engine.tweens().to(shape, {.xScale = 1, .yScale = 1}, grow);
  }
  // Only videos create "cntr", so the test skips this for a plain interstitial.
  if (auto* counter = items["cntr"].text()) counter->setText(std::to_string(content->numChildren()));
}

void SimulatedAdView::finish(bool success) {
  // The close button, the countdown and the debug event can all lead here; whichever comes first
  // decides the result.
  if (destroyed()) return;
  // A listener may open another ad during the dispatch and so release this view; the extra
  // reference keeps it alive until destroy() below.
  auto keep = shared_from_this();
  auto& events = module_.game().engine.events();
  const bool rewarded = ad_type == "rewarded_video";
  // With the core's hooks swapped, a rewarded end is sent as "rewarded_video_event" and the next
  // video is preloaded; otherwise it goes out as "video_event". Other types report only "closed",
  // without `success`.
  if (rewarded && module_.loaded) {
    events.dispatchEvent("rewarded_video_event", {{"action", "playback_ended"}, {"success", success}});
    module_.preload("rewarded_video", true);
  } else if (rewarded) {
    events.dispatchEvent("video_event", {{"action", "playback_ended"}, {"success", success}});
  } else {
    events.dispatchEvent("interstitial_event", {{"action", "closed"}});
    if (module_.loaded) {
      events.dispatchEvent("interstitialClose");
      module_.preload("interstitial", true);
    }
  }
  destroy();
}

// `force` replaces only the simulator condition; the debug setting is required either way. True
// means the request was accepted, even if the hooks were already in the wanted state.
bool SimulatedAds::load_simulated_ads(bool force, bool on) {
  if (!shell::is_true(game_.zelmor_settings, "debug")) {
    game_.engine.log().print("SIMULATED ADS NOT ALLOWED IN PRODUCTION MODE");
    return false;
  }
  auto* core = dynamic_cast<LibAdsV2*>(game_.lib_ads.get());
  if (!(allow_simulated_ads || force) || !core) return false;
  if (on && !loaded) {
    ready["rewarded_video"] = false;
    ready["interstitial"] = false;
    // Saved so that switching off can restore them. The `loaded` test above matters here: a second
    // switch-on would save the simulated hooks as the originals.
    kept_ = core->stand_ins;
    core->stand_ins.is_video_ready = [this](const std::string&) { return ready["rewarded_video"]; };
    core->stand_ins.ad_unit_enabled = [](const std::string&) { return true; };
    core->stand_ins.show_video = [this](const std::string&) { show("rewarded_video", ""); };
    loaded = true;
    preload("rewarded_video", true);
  } else if (!on && loaded) {
    core->stand_ins = kept_;
    loaded = false;
  }
  return true;
}

void SimulatedAdView::on_destroy() {
  auto& game = module_.game();
  if (close_listener_) game.engine.events().removeEventListener(close_listener_);
  // Zeroed so that a repeated call does not remove the listener twice.
  close_listener_ = 0;
  game.KEY_EVENT_BLOCKED = false;
}

// ---------------------------------------------------------------------------------------------------

std::shared_ptr<SimulatedAds> define_simulated_modules(game::Game& game) {
  const auto& s = game.zelmor_settings;
  if (!(shell::is_true(s, "debug") && shell::is_true(s, "force_simulated_ads"))) return nullptr;
  auto network = std::make_shared<SimulatedAds>(game);
  // A set, since a provider may be listed under several stores but is defined once. The listed
  // value is not looked at, so providers switched off there are included too.
  std::set<std::string> providers;
  // With exceptions off, unreadable text gives a discarded value that is not an object, and no
  // provider is defined.
  const json table = json::parse(enablement_text(), nullptr, false);
  if (table.is_object())
    for (const auto& [store, list] : table.items())
      if (list.is_object())
        for (const auto& [provider, on] : list.items()) providers.insert(provider);
  for (const auto& provider : providers) {
    if (network->keep_libraries.contains(provider)) continue;
    // The factory holds `network` by shared_ptr, so the module lives at least as long as the
    // definitions that use it.
    game.lib_ads_modules.define(AdapterModules::module_name(provider), [network, provider] {
      return network->get_lib_ads_simulated_plugin({{"provider", provider}});
    });
  }
  return network;
}

}  // namespace lib_ads
