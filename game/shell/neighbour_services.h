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

}  // namespace shell
