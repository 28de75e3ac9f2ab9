// The native one-line text field: a tap takes the keyboard, typing edits its text, enter submits.
#include <gtest/gtest.h>

#include "engine/widgets/TextField.h"
#include "support/EngineFixture.h"

namespace {

class TextFieldTest : public testing_support::EngineFixture {
 protected:
  // The listener writes through the phases pointer, so the vector must outlive the field; the
  // tests declare it first for that reason. Each event is kept as "phase:text".
  std::shared_ptr<engine::TextField> field(double x, std::vector<std::string>* phases) {
    engine::TextFieldOptions o;
    o.listener = [phases](const engine::TextFieldEvent& e) { phases->push_back(e.phase + ":" + e.text); };
    auto f = engine::TextField::create(engine(), o);
    f->x = x;
    f->y = 100;
    return f;
  }
};

TEST_F(TextFieldTest, ATapTakesTheKeyboardAndTypingEditsTheText) {
  std::vector<std::string> phases;
  auto name = field(100, &phases);
  auto& input = engine().input();
  EXPECT_FALSE(input.typeText("x"));  // nobody holds the keyboard
  tap(100, 100);
  EXPECT_TRUE(name->hasKeyboard());
  // A string typed in one call is one "editing" event, however many characters it has.
  EXPECT_TRUE(input.typeText("Zoé"));
  EXPECT_TRUE(input.typeKey("deleteBack"));  // the whole "é", two bytes
  EXPECT_TRUE(input.typeText("e"));
  EXPECT_TRUE(input.typeKey("enter"));
  EXPECT_EQ(name->text(), "Zoe");
  // Enter only submits and leaves the keyboard with the field, so "ended" comes from this call.
  name->setKeyboardFocus(false);
  EXPECT_EQ(phases, (std::vector<std::string>{"began:", "editing:Zoé", "editing:Zo", "editing:Zoe",
                                              "submitted:Zoe", "ended:Zoe"}));
  EXPECT_FALSE(input.typeText("x"));
  EXPECT_EQ(name->text(), "Zoe");
}

TEST_F(TextFieldTest, TheKeyboardGoesToTheFieldTappedLastAndEndsWithItsField) {
  std::vector<std::string> first, second;
  auto a = field(100, &first);
  auto b = field(300, &second);
  tap(100, 100);
  tap(300, 100);
  EXPECT_FALSE(a->hasKeyboard());
  EXPECT_TRUE(b->hasKeyboard());
  engine().input().typeText("b");
  EXPECT_EQ(a->text(), "");
  EXPECT_EQ(b->text(), "b");
  // Removing the field must also give up the keyboard, or the input would go on sending keys to a
  // field that has left the stage.
  b->removeSelf();
  EXPECT_EQ(engine().input().keyboardFocus(), nullptr);
  EXPECT_FALSE(engine().input().typeText("x"));
}

TEST_F(TextFieldTest, ALongTextShowsItsEndInsideTheBox) {
  std::vector<std::string> phases;
  auto f = field(240, &phases);
  f->placeholder = "Name";
  f->setText("");
  // The field draws through a child named "text", which shows the placeholder while the field's
  // own text is empty.
  auto& shown = static_cast<engine::Text&>(*f->find("text"));
  EXPECT_EQ(shown.text(), "Name");
  f->setText(std::string(80, 'w'));
  const auto box = f->contentBounds();
  // The right end stays 4 units inside the box, where typing goes on, while the start runs out
  // past the left edge.
  EXPECT_NEAR(shown.contentBounds().xMax, box.xMax - 4, 1);
  EXPECT_LT(shown.contentBounds().xMin, box.xMin);
}

}  // namespace
