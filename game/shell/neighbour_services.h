#pragma once

namespace shell {

// What the shell uses of the local-notification service: whether it has been initialised, and scheduling
// every notification again (after a language change, so they take the new texts).
class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual bool initialized() const = 0;
  virtual bool register_notifications() = 0;
};

// Stands in until the notification service exists: never initialised, schedules nothing.
class NotificationServiceStandIn : public NotificationService {
 public:
  bool initialized() const override { return false; }
  bool register_notifications() override { return false; }
};

}  // namespace shell
