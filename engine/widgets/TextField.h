#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Display.h"

namespace engine {

class Engine;
class TextField;

// A text field's phases: "began" (it took the keyboard), "editing" (its text changed), "submitted" (the
// enter key), "ended" (it let the keyboard go).
struct TextFieldEvent {
  std::string phase;
  TextField* target = nullptr;
  std::string text;
  std::string newCharacters;  // "editing": what was typed ("" for a deletion)
};

struct TextFieldOptions {
  double width = 150, height = 30;
  std::string font;  // "" for the system font
  double fontSize = 14;
  std::function<void(const TextFieldEvent&)> listener;
};

// The platform's native one-line text field: a white box with a thin border around its text. A tap on it
// takes the keyboard; typed text goes in at the end, "deleteBack" takes the last character off, "enter"
// submits. A text wider than the box shows its end.
class TextField : public Group {
 public:
  static std::shared_ptr<TextField> create(Engine& engine, const TextFieldOptions& options,
                                           Group* parent = nullptr);
  TextField(Engine& engine, TextFieldOptions options);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  std::string placeholder;
  bool hasKeyboard() const;
  // Takes (true) or lets go of (false) the keyboard.
  void setKeyboardFocus(bool focus);

 private:
  void typed(const std::string& text, const std::string& key);
  void emit(const std::string& phase, const std::string& newCharacters = "");
  void layout();
  Engine& engine_;
  TextFieldOptions options_;
  std::string text_;
  std::shared_ptr<Rect> box_;
  std::shared_ptr<Container> clip_;
  std::shared_ptr<Text> shown_;
};

}  // namespace engine
