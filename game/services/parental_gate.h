// The parental gate in front of every link out of the game: a modal sum on a keypad that a young child
// can't answer, shown only while the settings key `parental_gate` is on.
#pragma once
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/Events.h"
#include "game/shell/debug_log.h"
#include "game/shell/lib_object.h"
#include "game/shell/link_gate.h"

namespace game {
class Game;
}

namespace services {

// The question of one gate: sum = first + second, no column carrying.
struct GateQuestion {
  int sum = 0, first = 0, second = 0;
  // "12 + 3 = "
  std::string text() const;
};
// The sum from 15 to 99 with a units digit of 2 or more; the first addend has both digits at least 1 and
// neither above the sum's digit in its column (the first below it in the units).
GateQuestion make_question(std::mt19937& random);

class ParentalGate;

// The dialog of an open gate: a dimmer over everything, the panel, the question with the entry, a keypad,
// Cancel, Continue and close. Destroying it closes the gate.
class ParentalGateDialog : public shell::ManagedObject {
 public:
  struct Options {
    std::function<void()> success_callback;
    std::function<void()> fail_callback;
  };
  static constexpr double kSuccessDelayMs = 1000;
  static constexpr std::size_t kMaxDigits = 2;
  static constexpr const char* kFolder = "images/parental_gate/";
  static constexpr const char* kFont = "OpenSans-Bold.ttf";
  // Grey (59, 59, 59) question, grey (161, 161, 161) entry, green on a right answer, red on a wrong one.
  static constexpr engine::Color kQuestionColor{59 / 255.f, 59 / 255.f, 59 / 255.f, 1};
  static constexpr engine::Color kEntryColor{161 / 255.f, 161 / 255.f, 161 / 255.f, 1};
  static constexpr engine::Color kRightColor{150 / 255.f, 216 / 255.f, 126 / 255.f, 1};
  static constexpr engine::Color kWrongColor{1, 0, 0, 1};

  ParentalGateDialog(shell::LibObject& lib, const shell::ObjectParams& params, ParentalGate& gate,
                     Options options, GateQuestion question);
  void create() override;
  void on_destroy() override;

  bool enabled = false;
  std::string input;  // the entered digits, in entry order
  const GateQuestion& question() const { return question_; }

  // A keypad key: a digit "0" to "9" or "back".
  void press_key(const std::string& key);
  void cancel();
  void confirm();

 private:
  void build_keypad();
  void build_buttons(engine::Group& layer);
  // Wires a button that acts when a touch ends inside it, wherever the touch began.
  void wire_button(const engine::ObjectPtr& button, std::function<void(ParentalGateDialog&)> act);
  void show_input();
  void set_colors(engine::Color question, engine::Color entry);
  void shake(std::size_t step);
  bool on_key(const engine::KeyEvent& event);

  ParentalGate& gate_;
  Options options_;
  GateQuestion question_;
  bool key_event_blocked_before_ = false;
  engine::ListenerId key_listener_ = 0;
};

// The module `parental_gate`: at most one gate at a time.
class ParentalGate final : public shell::LinkGate {
 public:
  using Options = ParentalGateDialog::Options;

  explicit ParentalGate(game::Game& game);
  ~ParentalGate();
  ParentalGate(const ParentalGate&) = delete;
  ParentalGate& operator=(const ParentalGate&) = delete;

  // Opens a gate unless one is open (then the request is dropped and neither callback ever runs). With the
  // gate switched off the success callback runs at once and nothing is shown.
  void show_dialog(const Options& options);
  // show_dialog with open_link on success and nothing on failure.
  void pass(std::function<void()> open_link) override;
  bool is_open() const { return dialog_ != nullptr; }
  // The open gate, or null.
  const std::shared_ptr<ParentalGateDialog>& dialog() const { return dialog_; }

 private:
  friend class ParentalGateDialog;
  std::shared_ptr<ParentalGateDialog> new_dialog(const Options& options);

  game::Game& game_;
  shell::DebugLog log_;
  // Read once, when the module is loaded.
  const bool parental_gate_on_;
  std::shared_ptr<ParentalGateDialog> dialog_;
};

}  // namespace services
