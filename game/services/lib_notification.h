// Local notifications that call the player back: up to sixteen at fixed delays, each with a text drawn
// from the settings' notification list (in the player's language when the string table has it). The
// schedule is made anew at the first initialisation of a run, after more than 1800 s in the background
// and after a change of language. Android 33 and up asks for the notification permission first.
#pragma once
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/Events.h"
#include "engine/Permissions.h"
#include "engine/Timers.h"
#include "game/shell/debug_log.h"
#include "game/shell/neighbour_services.h"

namespace engine {
class NativePlugin;
}
namespace game {
class Game;
}

namespace services {

struct NotificationOptions {
  bool dont_register = false;
  std::optional<double> register_delay;  // ms, in place of the platform's default
  bool user_initiated = false;           // ask without the first-start, running-time and blocking checks
};

// Operations of the Android local-notification plugin and of the platform's iOS notifications.
namespace notification_ops {
inline constexpr const char* kSetDebugMode = "SetDebugMode";         // [flag]
inline constexpr const char* kSetExactMode = "SetExactMode";         // [flag]
inline constexpr const char* kSchedule = "schedule_notification";    // Android [{text, delay, group?, tag?}]
inline constexpr const char* kCancelAll = "cancel_all";              // Android []
inline constexpr const char* kClear = "clear_notifications";         // Android [argument]
inline constexpr const char* kScheduleIos = "scheduleNotification";  // iOS [seconds, record]
inline constexpr const char* kCancelIos = "cancelNotification";      // iOS [] cancels every one
}  // namespace notification_ops

class LibNotification : public shell::NotificationService {
 public:
  static constexpr const char* kTimerTag = "schedule_notification_timer_tag";
  static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
  static constexpr double kResumeThresholdSeconds = 1800;

  explicit LibNotification(game::Game& game);
  ~LibNotification() override;
  LibNotification(const LibNotification&) = delete;
  LibNotification& operator=(const LibNotification&) = delete;

  // Returns `initialized` as it stands when the call ends; always clears notifications_init_blocked.
  bool init(const NotificationOptions& options = {});
  bool initialized() const override { return initialized_; }
  // False when nothing can be scheduled (off, not allowed, can't initialise).
  bool register_notifications() override;
  bool notifications_enabled(bool require_initialized = false) const;
  void cancel_notifications();
  bool check_android_permission() const;
  void request_android_permission(engine::Permissions::Listener listener);
  void set_schedule_delay(const nlohmann::json& ms);
  // The platform's id, null, or false when notifications are not enabled.
  nlohmann::json set_notification(const nlohmann::json& options);
  void clear_notifications(const nlohmann::json& argument);
  void set_smart_notifications(const nlohmann::json& a, const nlohmann::json& b);

  // Seconds from scheduling, one per slot (20 s steps in debug builds).
  const std::array<double, 16>& time_def() const { return time_def_; }

 private:
  enum class Path { None, Android, Ios };
  bool first_initialisation_allowed();
  bool permission_request_allowed() const;
  void ask_permission(const NotificationOptions& options);
  void on_permission_answer(const engine::PermissionAnswer& answer, const NotificationOptions& options);
  void finish_init(const NotificationOptions& options);
  void schedule(const nlohmann::json& record, double delay_seconds);
  void on_system(const nlohmann::json& event);

  game::Game& game_;
  shell::DebugLog log_;
  std::array<double, 16> time_def_{};
  bool duplicates_ = false;
  double ios_first_delay_ = 0;
  bool smart_ = false;
  Path path_ = Path::None;
  std::shared_ptr<engine::NativePlugin> plugin_;
  bool initialized_ = false;
  double spread_delay_ms_ = 0;
  std::optional<double> suspended_at_;
  std::optional<double> first_run_;  // this run's first iOS initialisation attempt
  engine::Timer register_timer_;
  std::vector<engine::Timer> spread_timers_;
  engine::ListenerId system_listener_ = 0;
  std::vector<std::size_t> pool_;
};

}  // namespace services
