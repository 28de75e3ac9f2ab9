/*
 * Opens a modal dialog with a random addition and runs the caller's callback according to the
 * answer. ParentalGate holds the open dialog and hands it the options and a question; the dialog
 * builds its display objects, collects digits from the keypad and checks them on Continue. A right
 * answer shows green for a second before the success callback, and a wrong one shakes the dialog
 * and allows another try. The enabled flag shuts out the keypad and buttons while an answer is
 * being handled. Closing goes through destroy, and on_destroy then releases the keys and the gate.
 */
#include "game/services/parental_gate.h"

#include <array>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/GraphicsHelper.h"
#include "game/TrunelLib/ScreenGeometry.h"
#include "game/shell/fields.h"
#include "game/shell/lib_object.h"

namespace services {

namespace {

constexpr double kKeyWidth = 58, kKeyHeight = 30;
constexpr double kPanelWidth = 183, kPanelHeight = 265;
// Where the parts sit on the panel, from its centre.
constexpr double kAnimationX = -60, kAnimationY = -104;  // in the panel's top band
constexpr double kLabelX = -30;
constexpr double kQuestionY = -59;
constexpr double kKeypadTopY = -27;  // the first row's centre
constexpr double kButtonsY = 99;
constexpr double kButtonsDx = 44;

// The keypad, four rows of three places; an empty place draws nothing.
constexpr std::array<std::array<const char*, 3>, 4> kKeypad = {{
    {"1", "2", "3"},
    {"4", "5", "6"},
    {"7", "8", "9"},
    {"", "0", "back"},
}};

// The back key a modal layer takes: "back" on Android, "q" and Escape in the desktop simulator.
bool is_back_key(const engine::System& system, const engine::KeyEvent& event) {
  const bool simulator = system.isSimulator();
  return (event.keyName == "back" && (simulator || system.platform() == "android")) ||
         (simulator && (event.keyName == "q" || event.keyName == "escape"));
}

int uniform(std::mt19937& random, int from, int to) {
  return std::uniform_int_distribution<int>(from, to)(random);
}

}  // namespace

std::string GateQuestion::text() const {
  return std::to_string(first) + " + " + std::to_string(second) + " = ";
}

// Sums ending in 0 or 1 are drawn again, because the first addend's units come from 1 to units - 1
// and that range must not be empty. For 47 the first addend takes tens from 1 to 4 and units from
// 1 to 6, say 23, which leaves 24. The second addend can have a single digit: 15 may split into 12
// + 3.
GateQuestion make_question(std::mt19937& random) {
  int sum = 0;
  do sum = uniform(random, 15, 99);
  while (sum % 10 < 2);
  const int tens = sum / 10, units = sum % 10;
  const int first = 10 * uniform(random, 1, tens) + uniform(random, 1, units - 1);
  return {sum, first, sum - first};
}

// ---------------------------------------------------------------------------------------------------

ParentalGateDialog::ParentalGateDialog(shell::LibObject& lib, const shell::ObjectParams& params,
                                       ParentalGate& gate, Options options, GateQuestion question)
    : ManagedObject(lib, params), gate_(gate), options_(std::move(options)), question_(question) {}

// Kept apart from the constructor because shared_from_this works only once a shared_ptr owns the
// dialog.
void ParentalGateDialog::create() {
  auto& engine = lib().engine();
  auto& stage = engine.stage();
  auto& game = gate_.game_;
  // While the flag is up, Main::on_key leaves the back key alone. The former value is remembered
  // rather than assumed false, so a gate opened above another modal layer does not release that
  // layer's hold on closing.
  key_event_blocked_before_ = game.KEY_EVENT_BLOCKED;
  game.KEY_EVENT_BLOCKED = true;
  std::weak_ptr<ParentalGateDialog> self = std::static_pointer_cast<ParentalGateDialog>(shared_from_this());
  key_listener_ = engine.events().addKeyListener(
      self, [this](const engine::KeyEvent& e) { return !destroyed() && on_key(e); });

  const auto geometry = TrunelLib::screen_geometry(engine.screen());
  group()->x = geometry.centerX;
  group()->y = geometry.centerY;
  auto back = add_layer("back");
  add_layer("middle");
  auto front = add_layer("front");

  auto dimmer = stage.newRect(back.get(), 0, 0, geometry.screenWidth + 20, geometry.screenHeight);
  dimmer->setFillColor(0, 0, 0);
  dimmer->alpha = 0.35;
  dimmer->name = "dimmer";
  // Both listeners answer true and do nothing else, so a touch on the dimmer has no effect and
  // does not close the gate.
  dimmer->addTouchListener([](const engine::TouchEvent&) { return true; });
  dimmer->addTapListener([](const engine::TapEvent&) { return true; });
  items["dimmer"] = dimmer;
  auto panel = stage.newImageRect(back.get(), std::string(kFolder) + "bg.png", kPanelWidth, kPanelHeight);
  panel->name = "panel";
  items["bg"] = panel;

  const TrunelLib::GraphicsHelper graphics(stage, engine.log(), geometry);
  // The animation is optional: when the helper returns none, the dialog goes on without it and
  // items has no "animation".
  if (auto animation =
          graphics.newSpriteHelperAnimation("images.parental_gate.age_gate", "images.parental_gate.age_gate",
                                            std::string(kFolder) + "age_gate.png")) {
    front->insert(animation);
    animation->x = kAnimationX;
    animation->y = kAnimationY;
    animation->play();
    items["animation"] = animation;
  }
  engine::TextOptions label;
  label.text = "FOR\nPARENTS";
  label.font = kFont;
  label.fontSize = 13;
  // The shadow is made first and sits one unit lower; the white label follows over it.
  for (const bool shadow : {true, false}) {
    auto text = stage.newText(front.get(), label);
    text->anchorX = 0;
    text->x = kLabelX;
    text->y = kAnimationY + (shadow ? 1 : 0);
    text->setFillColor(shadow ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 1});
    items[shadow ? "label_shadow" : "label"] = text;
  }

  engine::TextOptions line;
  line.text = question_.text();
  line.font = kFont;
  line.fontSize = 25;
  auto text = stage.newText(front.get(), line);
  // Two zeros stand in for a full entry while the widths are measured, and the text is emptied
  // below. With a question 120 wide and an entry 30 wide, the question starts at -75 and the entry
  // at 45. Both are anchored left, so nothing shifts as digits are typed.
  line.text = std::string(kMaxDigits, '0');
  auto input_text = stage.newText(front.get(), line);
  // The question and a full entry together are centred on the panel.
  text->anchorX = input_text->anchorX = 0;
  text->x = -(text->width() + input_text->width()) / 2;
  input_text->x = text->x + text->width();
  text->y = input_text->y = kQuestionY;
  text->name = "question";
  input_text->name = "entry";
  items["text"] = text;
  items["input_text"] = input_text;
  input_text->setText("");
  set_colors(kQuestionColor, kEntryColor);

  build_keypad();
  build_buttons(*front);
  gate_.log_(std::to_string(question_.first) + " + " + std::to_string(question_.second) + " = " +
             std::to_string(question_.sum));
  // Set last, since the touch listeners ignore everything until the dialog is complete.
  enabled = true;
  input.clear();
}

void ParentalGateDialog::build_keypad() {
  auto& stage = lib().engine().stage();
  const std::string folder = kFolder;
  std::weak_ptr<ParentalGateDialog> self = std::static_pointer_cast<ParentalGateDialog>(shared_from_this());
  for (std::size_t row = 0; row < kKeypad.size(); ++row) {
    for (std::size_t col = 0; col < kKeypad[row].size(); ++col) {
      const std::string key = kKeypad[row][col];
      if (key.empty()) continue;
      auto group = add_group("button_" + key, "middle");
      // Column and row give the key's centre: columns fall at -58, 0 and 58, rows at -27, 3, 33
      // and 63. The "0" key, row 3 and column 1, lands at (0, 63).
      group->x = (static_cast<double>(col) - 1) * kKeyWidth;
      group->y = kKeypadTopY + static_cast<double>(row) * kKeyHeight;
      group->data() = {{"key", key}};
      auto normal = stage.newImageRect(group.get(),
                                       folder + (key == "back" ? "button_back.png" : "button_inactive.png"),
                                       kKeyWidth, kKeyHeight);
      auto pressed = stage.newImageRect(group.get(), folder + "button_active.png", kKeyWidth, kKeyHeight);
      pressed->isVisible = false;
      stage.newImageRect(group.get(), folder + key + ".png", kKeyWidth, kKeyHeight);
      std::weak_ptr<engine::Image> weak_pressed = pressed;
      // Whether the touch that began on the key still counts.
      auto held = std::make_shared<bool>(false);
      // The key's own listener: the key lives while it runs.
      normal->addTouchListener(
          [self, normal_image = normal.get(), weak_pressed, held, key](const engine::TouchEvent& e) {
            auto dialog = self.lock();
            auto pressed_image = weak_pressed.lock();
            // Touches are still answered with true while the dialog is disabled, but they change
            // nothing.
            if (!dialog || dialog->destroyed() || !pressed_image || !dialog->enabled) return true;
            auto& input = dialog->lib().engine().input();
            auto release = [&] {
              *held = false;
              input.setFocus(nullptr, e.id);
              pressed_image->isVisible = false;
              normal_image->isVisible = true;
            };
            switch (e.phase) {
              case engine::TouchPhase::Began:
                *held = true;
                // Focus ties the rest of this touch to the key, so that a move off its area still
                // arrives here and can release it.
                input.setFocus(normal_image, e.id);
                pressed_image->isVisible = true;
                break;
              case engine::TouchPhase::Moved:
                // Sliding off ends the press for good: going down on 7, out and back in again
                // enters no digit, because held stays false until a new touch begins.
                if (*held && !normal_image->contentBounds().contains(e.x, e.y)) release();
                break;
              case engine::TouchPhase::Ended:
              case engine::TouchPhase::Cancelled:
                if (*held) {
                  // Released before the key acts, so the focus and the highlight are already
                  // cleared when the entry changes.
                  release();
                  dialog->press_key(key);
                }
                break;
            }
            return true;
          });
    }
  }
}

void ParentalGateDialog::build_buttons(engine::Group& layer) {
  auto& stage = lib().engine().stage();
  const std::string folder = kFolder;
  auto cancel_button = stage.newImageRect(&layer, folder + "cancel.png", 85, 30);
  cancel_button->x = -kButtonsDx;
  cancel_button->y = kButtonsY;
  cancel_button->name = "cancel";
  auto continue_button = stage.newImageRect(&layer, folder + "continue.png", 85, 30);
  continue_button->x = kButtonsDx;
  continue_button->y = kButtonsY;
  continue_button->name = "continue";
  continue_button->data() = {{"confirm", true}};
  auto close_button = stage.newImageRect(&layer, folder + "cancel_big.png", 41, 41);
  close_button->x = kPanelWidth / 2 - 8;
  close_button->y = -kPanelHeight / 2 + 8;
  close_button->name = "close";
  items["cancel"] = cancel_button;
  items["continue"] = continue_button;
  items["close"] = close_button;
  wire_button(cancel_button, [](ParentalGateDialog& d) { d.cancel(); });
  wire_button(close_button, [](ParentalGateDialog& d) { d.cancel(); });
  wire_button(continue_button, [](ParentalGateDialog& d) { d.confirm(); });
}

void ParentalGateDialog::wire_button(const engine::ObjectPtr& button,
                                     std::function<void(ParentalGateDialog&)> act) {
  std::weak_ptr<ParentalGateDialog> self = std::static_pointer_cast<ParentalGateDialog>(shared_from_this());
  // The button's own listener: the button lives while it runs.
  button->addTouchListener([self, object = button.get(), act = std::move(act)](const engine::TouchEvent& e) {
    // The locked pointer also keeps the dialog alive through act, which may destroy it.
    auto dialog = self.lock();
    if (!dialog || dialog->destroyed() || !dialog->enabled) return true;
    auto& input = dialog->lib().engine().input();
    if (e.phase == engine::TouchPhase::Began) {
      input.setFocus(object, e.id);
    } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
      input.setFocus(nullptr, e.id);
      if (object->contentBounds().contains(e.x, e.y)) {
        // Cleared before act runs, so a second touch can't cancel or confirm again. Only the end
        // of the shake after a wrong answer sets it back; the other outcomes close the dialog.
        dialog->enabled = false;
        act(*dialog);
      }
    }
    return true;
  });
}

// Digits beyond the second are ignored, and "back" on an empty entry does nothing. Pressing 4, 7,
// 1, back, 2 leaves "42": the 1 is dropped and the 7 removed. The enabled flag is checked by the
// touch listener, not here.
void ParentalGateDialog::press_key(const std::string& key) {
  if (key == "back") {
    if (!input.empty()) input.pop_back();
  } else if (input.size() < kMaxDigits) {
    input += key;
  }
  show_input();
}

void ParentalGateDialog::show_input() {
  if (auto* text = items["input_text"].text()) text->setText(input);
}

void ParentalGateDialog::set_colors(engine::Color question, engine::Color entry) {
  if (auto* text = items["text"].display()) text->setFillColor(question);
  if (auto* text = items["input_text"].display()) text->setFillColor(entry);
}

void ParentalGateDialog::cancel() {
  gate_.log_("FAILED");
  // destroy makes the gate drop its pointer, so this one holds the dialog until the method
  // returns. The callback runs before that, while the gate still counts as open; a show_dialog
  // called from inside it is dropped.
  auto keep = shared_from_this();
  if (options_.fail_callback) options_.fail_callback();
  destroy();
}

// The length test comes first because std::stoi throws on an empty string. For a sum of 47, "47"
// is right, while "4" and "" are wrong without being converted.
void ParentalGateDialog::confirm() {
  // A full entry of two digits is the only one that can equal the sum (15 and more).
  const bool right = input.size() == kMaxDigits && std::stoi(input) == question_.sum;
  if (right) {
    gate_.log_("SUCCESS");
    set_colors(kRightColor, kRightColor);
    // The green answer stays visible for the delay, with keypad and buttons still disabled by the
    // Continue touch. The callback holds its own pointer for the same reason as cancel.
    timer() = lib().engine().timers().performWithDelay(group(), kSuccessDelayMs, [this] {
      auto keep = shared_from_this();
      if (options_.success_callback) options_.success_callback();
      destroy();
    });
    return;
  }
  gate_.log_("WRONG");
  set_colors(kWrongColor, kWrongColor);
  shake(0);
}

// Runs one step and lets the tween's end start the next, for 380 ms in all. The offsets are taken
// from the screen centre and don't add up: around 240 the group goes to 235, 245, 235, 243, 237
// and back to 240. After the last step the colours return, the entry is emptied and touches count
// again.
void ParentalGateDialog::shake(std::size_t step) {
  struct Step {
    double dx, ms;
  };
  static constexpr std::array<Step, 6> kSteps = {{{-5, 40}, {5, 80}, {-5, 80}, {3, 70}, {-3, 70}, {0, 40}}};
  if (step == kSteps.size()) {
    set_colors(kQuestionColor, kEntryColor);
    input.clear();
    show_input();
    enabled = true;
    return;
  }
  engine::TweenOptions options;
  options.time = kSteps[step].ms;
  // The tween ends silently with the dialog's group.
  options.onComplete = [this, step] { shake(step + 1); };
  const double centre = TrunelLib::screen_geometry(lib().engine().screen()).centerX;
  transition() = lib().engine().tweens().to(group(), {.x = centre + kSteps[step].dx}, options);
}

bool ParentalGateDialog::on_key(const engine::KeyEvent& event) {
  if (!is_back_key(lib().engine().system(), event)) return false;
  // The back key closes the gate without running either callback. Its other phases are taken too,
  // with no effect.
  if (event.phase == engine::KeyPhase::Down) destroy();
  return true;
}

void ParentalGateDialog::on_destroy() {
  auto& game = gate_.game_;
  if (key_listener_) lib().engine().events().removeKeyListener(key_listener_);
  key_listener_ = 0;
  game.KEY_EVENT_BLOCKED = key_event_blocked_before_;
  // The comparison keeps a dialog that is not the gate's current one from closing another. The
  // reset comes last because it may drop an owner of this very object.
  if (gate_.dialog_.get() == this) gate_.dialog_.reset();
}

// ---------------------------------------------------------------------------------------------------

ParentalGate::ParentalGate(game::Game& game)
    : game_(game),
      log_(game.engine.log(), game.engine.clock(), game.zelmor_settings, "PARENTRAL_GATE"),
      parental_gate_on_(shell::is_true(game.zelmor_settings, "parental_gate")) {}

// The dialog refers to the gate, so it must close first. The local copy is needed because
// on_destroy resets dialog_ while destroy is still running.
ParentalGate::~ParentalGate() {
  if (auto dialog = dialog_) dialog->destroy();
}

void ParentalGate::show_dialog(const Options& options) {
  if (dialog_) return;
  new_dialog(options);
}

void ParentalGate::pass(std::function<void()> open_link) { show_dialog({std::move(open_link), nullptr}); }

std::shared_ptr<ParentalGateDialog> ParentalGate::new_dialog(const Options& options) {
  if (!parental_gate_on_) {
    if (options.success_callback) options.success_callback();
    return nullptr;
  }
  // dialog_ is set before create, so the gate already counts as open while the dialog is being
  // built.
  dialog_ = game_.lib_object.new_object<ParentalGateDialog>({}, *this, options,
                                                            make_question(game_.engine.random()));
  dialog_->create();
  return dialog_;
}

}  // namespace services
