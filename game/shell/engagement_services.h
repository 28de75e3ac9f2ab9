// What the title screen and the hub use of the engagement and compliance services: consent
// management with its settings button and the GDPR notice.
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
};

// Stands in until the services exist: no consent form, no notice.
class EngagementServicesStandIn : public EngagementServices {
 public:
  void cmp_init(const ConsentButtonDef&) override {}
  void cmp_destroy() override {}
  void load_gdpr_notice() override {}
};

}  // namespace shell
