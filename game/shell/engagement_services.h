// What the title screen and the hub use of the engagement and compliance services: consent
// management with its settings button, the GDPR notice, the more-games button and the cross-promotion
// icon.
#pragma once

#include <functional>
#include <memory>

#include "engine/Display.h"

namespace shell {

struct ConsentButtonDef {
  engine::Group* group = nullptr;
  std::function<bool()> check_enabled;
  std::function<void()> on_began;
};

class EngagementServices {
 public:
  virtual ~EngagementServices() = default;
  // lib_cmp.init with the consent form shown and the settings button wanted; destroy removes the button.
  virtual void cmp_init(const ConsentButtonDef& button) = 0;
  virtual void cmp_destroy() = 0;
  // Loading lib_gdpr_notice: the first load in a run starts the notice.
  virtual void load_gdpr_notice() = 0;
  // The more-games button of lib_crosspromo_v3 (null when there is none) and the module's destroy.
  virtual engine::ObjectPtr new_more_games_button() = 0;
  virtual void more_games_destroy() = 0;
  // The cross-promotion icon of lib_crosspromo_icon (null when there is none); its destroy.
  virtual engine::ObjectPtr new_crosspromo_icon(double icon_scale) = 0;
  virtual void crosspromo_icon_destroy(const engine::ObjectPtr& icon) = 0;
};

// Stands in until the services exist: no consent form, no notice, no buttons.
class EngagementServicesStandIn : public EngagementServices {
 public:
  void cmp_init(const ConsentButtonDef&) override {}
  void cmp_destroy() override {}
  void load_gdpr_notice() override {}
  engine::ObjectPtr new_more_games_button() override { return nullptr; }
  void more_games_destroy() override {}
  engine::ObjectPtr new_crosspromo_icon(double) override { return nullptr; }
  void crosspromo_icon_destroy(const engine::ObjectPtr& icon) override {
    if (icon) icon->removeSelf();
  }
};

}  // namespace shell
