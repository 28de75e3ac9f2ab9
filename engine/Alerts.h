#pragma once
#include <functional>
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

  // Returns an id; more than one alert queues behind the first.
  int show(std::string title, std::string message, std::vector<std::string> buttons, Listener listener);
  // Answers the open alert; false when none is open or the index is out of range.
  bool answer(int index);
  void dismiss(int id);
  bool open() const { return !queue_.empty(); }
  std::optional<std::string> open_title() const;
  const std::vector<std::string>* open_buttons() const;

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
  std::vector<Alert> queue_;
  int next_id_ = 1;
};

}  // namespace engine
