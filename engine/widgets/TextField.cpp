/*
 * Keeps one line of text, shows it in a clipped box and edits it from the keyboard. A tap takes
 * the keyboard focus, whose callback leads to typed(); that changes text_, calls layout() to
 * redraw and then emits the event, so the listener sees the new text.
 */
#include "engine/widgets/TextField.h"

#include "engine/Engine.h"

namespace engine {

namespace {
constexpr double kInset = 4;

// The text without its last UTF-8 character.
std::string without_last_character(std::string s) {
  // For a last character of bytes C3 A9, A9 goes as a continuation byte, then C3 goes and ends the
  // loop.
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;  // not a continuation byte: a whole character went
  }
  return s;
}
}  // namespace

TextField::TextField(Engine& engine, TextFieldOptions options)
    : engine_(engine), options_(std::move(options)) {}

std::shared_ptr<TextField> TextField::create(Engine& engine, const TextFieldOptions& options, Group* parent) {
  auto field = std::make_shared<TextField>(engine, options);
  Stage& stage = engine.stage();
  field->box_ = stage.newRect(field.get(), 0, 0, options.width, options.height);
  field->box_->setFillColor(1, 1, 1);
  field->box_->strokeWidth = 1;
  field->box_->setStrokeColor(0.6f, 0.6f, 0.6f);
  field->clip_ = stage.newContainer(field.get(), options.width - 2 * kInset, options.height);
  field->shown_ = stage.newText(field->clip_.get(), {.font = options.font, .fontSize = options.fontSize});
  field->shown_->setFillColor(0, 0, 0);
  field->shown_->anchorX = 0;
  field->shown_->name = "text";
  field->layout();
  // The field owns the box, so a strong pointer in the box's listener would form a cycle and keep
  // both alive.
  std::weak_ptr<TextField> weak = field;
  field->box_->addTapListener([weak](const TapEvent&) {
    if (auto f = weak.lock()) f->setKeyboardFocus(true);
    return true;
  });
  field->box_->addTouchListener([](const TouchEvent&) { return true; });
  if (parent)
    parent->insert(field);
  else
    stage.root().insert(field);
  return field;
}

// Text set from code sends no "editing" event; only typed() does.
void TextField::setText(std::string text) {
  text_ = std::move(text);
  layout();
}

bool TextField::hasKeyboard() const { return engine_.input().keyboardFocus() == this; }

void TextField::setKeyboardFocus(bool focus) {
  auto& input = engine_.input();
  // Asking for the state it already has sends no second "began" or "ended".
  if (focus == hasKeyboard()) return;
  if (!focus) {
    input.releaseKeyboardFocus();
    emit("ended");
    return;
  }
  std::weak_ptr<TextField> weak = std::static_pointer_cast<TextField>(ptr());
  input.setKeyboardFocus(ptr(), [weak](const std::string& text, const std::string& key) {
    if (auto f = weak.lock()) f->typed(text, key);
  });
  emit("began");
}

void TextField::typed(const std::string& text, const std::string& key) {
  // Enter leaves both the text and the keyboard focus as they are.
  if (key == "enter") return emit("submitted");
  if (key == "deleteBack") {
    if (text_.empty()) return;
    text_ = without_last_character(text_);
  } else if (!text.empty()) {
    text_ += text;
  } else {
    return;
  }
  layout();
  emit("editing", text);
}

void TextField::emit(const std::string& phase, const std::string& newCharacters) {
  if (!options_.listener) return;
  // The listener may remove the field, which must last until the call returns.
  const ObjectPtr keep = ptr();
  TextFieldEvent e{phase, this, text_, newCharacters};
  engine_.errors().guard("text field listener", [&] { options_.listener(e); });
}

void TextField::layout() {
  const bool empty = text_.empty();
  shown_->setText(empty ? placeholder : text_);
  shown_->setFillColor(empty ? Color{0.6f, 0.6f, 0.6f, 1} : Color{0, 0, 0, 1});
  // Left-aligned while it fits, else its end at the right edge.
  const double room = clip_->width();
  // x counts from the clip's middle. With 142 of room, short text starts at -71; text 200 wide
  // starts at -129 and ends at 71.
  shown_->x = shown_->width() <= room ? -room / 2 : room / 2 - shown_->width();
  shown_->y = 0;
}

}  // namespace engine
