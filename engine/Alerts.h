#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Stage;

// Native alerts, drawn by the engine as a non-blocking modal over everything, with 1 to 5 buttons. The
// completion listener gets the 1-based index of the button, or 0 when the alert was dismissed.
class Alerts {
 public:
  using Listener = std::function<void(int index)>;
  explicit Alerts(Stage& stage) : stage_(stage) {}

  static constexpr std::size_t kMaxButtons = 5;

  // Returns an id; more than one alert queues behind the first. No buttons get one "OK"; buttons past
  // the fifth are dropped. The listener runs once, after the alert has closed.
  int show(std::string title, std::string message, std::vector<std::string> buttons, Listener listener);
  // Answers the open alert; false when none is open or the index is out of range.
  bool answer(int index);
  // Closes an alert, open or queued, answering 0.
  void dismiss(int id);
  bool open() const { return !queue_.empty(); }
  // Runs after every alert has closed and its listener has run (the shell re-applies the system UI).
  void setClosedHook(std::function<void()> hook) { closed_hook_ = std::move(hook); }
  std::optional<std::string> openTitle() const;

  // The platform's activity indicator: a small dark panel with a ring of dots over a screen that takes
  // no touches while it shows, below any alert.
  void setActivityIndicator(bool on);
  bool activityIndicator() const { return indicator_ != nullptr; }
  const std::vector<std::string>* openButtons() const;

 private:
  struct Alert {
    int id;
    std::string title, message;
    std::vector<std::string> buttons;
    Listener listener;
  };
  void draw();
  void close_front(int index);
  Stage& stage_;
  std::shared_ptr<class Group> drawn_;  // the open alert's objects in the system layer
  std::shared_ptr<class Group> indicator_;
  std::vector<Alert> queue_;
  int next_id_ = 1;
  std::function<void()> closed_hook_;
};

}  // namespace engine
