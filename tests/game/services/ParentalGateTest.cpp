/*
 * Drives the parental gate, an addition question with an on-screen keypad, through touches and
 * keys on a running game. A request goes through show_dialog(), which either passes at once when
 * the gate is switched off or opens a dialog; digits fill the entry, Continue judges it, and a
 * right answer calls the success callback a second later. Colours and the `enabled` flag show
 * which stage the dialog is in. The gate also holds the game's KEY_EVENT_BLOCKED while open and
 * must put back the value it found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "GateDriver.h"
#include "engine/Engine.h"
#include "game/services/parental_gate.h"
#include "tests/game/scripts/GameHarness.h"

namespace {

using scripts_test::GameHarness;
using services::ParentalGate;
using services::ParentalGateDialog;
using services_test::answer_gate;
using services_test::gate_point;
using services_test::tap_gate;

// Makes 40000 draws from a generator with a fixed seed, checks the rules on each one and gathers
// the results, so that the end can also test that no permitted sum was left out.
TEST(GateQuestion, SumsCarryNothingAndCoverTheWholeSet) {
  std::mt19937 random(7);
  std::set<int> sums;
  std::map<int, std::set<int>> firsts;  // by sum
  for (int i = 0; i < 40000; ++i) {
    const auto q = services::make_question(random);
    ASSERT_EQ(q.first + q.second, q.sum);
    ASSERT_GE(q.sum, 15);
    ASSERT_LE(q.sum, 99);
    // Both units digits are at least 1 and don't carry, so the smallest units digit of a sum is 1
    // + 1 = 2.
    ASSERT_GE(q.sum % 10, 2) << q.sum;
    ASSERT_GE(q.first, 11);
    ASSERT_GE(q.first % 10, 1);
    ASSERT_GE(q.second % 10, 1);
    ASSERT_LE(q.first / 10, q.sum / 10);  // no column carries
    // Strictly less, which leaves at least 1 for the units digit of the second number.
    ASSERT_LT(q.first % 10, q.sum % 10);
    sums.insert(q.sum);
    firsts[q.sum].insert(q.first);
  }
  EXPECT_EQ(sums.size(), 69u);  // 85 sums from 15 to 99 less the 16 ending in 0 or 1
  // For 15 the first number has tens digit 1 and units 1 to 4, so the second runs from 4 down to
  // 1.
  EXPECT_EQ(firsts[15], (std::set<int>{11, 12, 13, 14}));
  // A sum ending in 2 forces both units digits to 1, and only the tens vary. At the top, 91 + 1 =
  // 92 shows that the second number may have a single digit.
  EXPECT_EQ(firsts[92], (std::set<int>{11, 21, 31, 41, 51, 61, 71, 81, 91}));
  EXPECT_EQ((services::GateQuestion{15, 12, 3}.text()), "12 + 3 = ");
}

// A game with the gate switched on (the setting is read when the gate module is loaded).
struct GateRun : GameHarness {
  // The harness has already built a game with its own gate, for which the setting comes too late,
  // so a new gate is put in its place.
  GateRun() {
    game->zelmor_settings["parental_gate"] = true;
    game->parental_gate = std::make_unique<ParentalGate>(*game);
  }
  ParentalGate& gate() { return *game->parental_gate; }
  // Looked up afresh on each call, as a later request builds a new dialog. The tests use it only
  // while the gate is open.
  ParentalGateDialog& dialog() { return *gate().dialog(); }
  // The cast to a reference throws if the item isn't a text, so a changed layout ends the test
  // instead of giving an empty entry.
  std::string entry() { return dynamic_cast<engine::Text&>(*dialog().items["input_text"].display()).text(); }
  engine::Color color(const char* item) { return dialog().items[item].display()->fillColor(); }
  // Passes the success callback first and the failure callback second. The success one also notes
  // the key flag at that moment, which lets a test tell whether the dialog was still open when it
  // ran.
  void open() {
    gate().show_dialog({[this] {
                          ++successes;
                          blocked_during_success = game->KEY_EVENT_BLOCKED;
                        },
                        [this] { ++failures; }});
  }
  // Questions are random, so the answer is taken from the dialog that is open.
  std::string right_answer() { return std::to_string(dialog().question().sum); }
  int successes = 0, failures = 0;
  bool blocked_during_success = false;
};

// Uses the plain harness, which leaves the setting off. The callback must have run by the time
// show_dialog() returns, and the unchanged child count of the stage root shows that nothing was
// drawn.
TEST(ParentalGate, SwitchedOffItPassesAtOnceAndDrawsNothing) {
  GameHarness run;
  const auto children = run.stage().root().numChildren();
  int successes = 0;
  run.game->parental_gate->show_dialog({[&] { ++successes; }, {}});
  EXPECT_EQ(successes, 1);  // before show_dialog returned
  // With both callbacks left empty the call must still return normally.
  run.game->parental_gate->show_dialog({});
  EXPECT_FALSE(run.game->parental_gate->is_open());
  EXPECT_EQ(run.stage().root().numChildren(), children);
  EXPECT_FALSE(run.game->KEY_EVENT_BLOCKED);
}

TEST(ParentalGate, OpensWithItsQuestionAndAnEmptyEntry) {
  GateRun run;
  run.open();
  ASSERT_TRUE(run.gate().is_open());
  EXPECT_TRUE(run.game->KEY_EVENT_BLOCKED);
  EXPECT_TRUE(run.dialog().enabled);
  const auto& q = run.dialog().question();
  EXPECT_EQ(dynamic_cast<engine::Text&>(*run.dialog().items["text"].display()).text(), q.text());
  EXPECT_EQ(run.entry(), "");
  EXPECT_EQ(run.color("text"), ParentalGateDialog::kQuestionColor);
  EXPECT_EQ(run.color("input_text"), ParentalGateDialog::kEntryColor);
  // The label and the keypad with twelve places, one of them empty.
  const auto dump = run.dump();
  EXPECT_FALSE(testing_support::find_node(dump["root"], "text", "FOR\nPARENTS").is_null());
  for (const char* key : {"0", "1", "5", "9", "back"})
    EXPECT_TRUE(run.dialog().groups.contains(std::string("button_") + key));
  // Ten digits and the back key make 11 groups.
  EXPECT_EQ(run.dialog().groups.size(), 11u);
  // The middle column on the centre line, a key pitch of 58 x 30.
  EXPECT_NEAR(gate_point(run.dialog(), "5").x, 240, 1e-9);
  EXPECT_NEAR(gate_point(run.dialog(), "6").x - gate_point(run.dialog(), "5").x, 58, 1e-9);
  EXPECT_NEAR(gate_point(run.dialog(), "8").y - gate_point(run.dialog(), "5").y, 30, 1e-9);
}

// The entry is text of at most two digits: "05" keeps its leading zero, and the 9 after 1 and 5 is
// dropped. The back key on an empty entry does nothing, so the third of three backs after "42" has
// no effect on the 3 that follows.
TEST(ParentalGate, KeypadEntry) {
  struct Case {
    std::vector<std::string> keys;
    std::string entry;
  } cases[] = {
      {{"0", "5"}, "05"},
      {{"1", "5", "9"}, "15"},
      {{"back"}, ""},
      {{"4", "back", "7"}, "7"},
      {{"4", "2", "back", "back", "back", "3"}, "3"},
  };
  for (const auto& c : cases) {
    GateRun run;
    run.open();
    for (const auto& key : c.keys) tap_gate(run, run.dialog(), key);
    EXPECT_EQ(run.entry(), c.entry) << testing::PrintToString(c.keys);
    EXPECT_EQ(run.dialog().input, c.entry);
  }
}

TEST(ParentalGate, AKeyCountsOnlyWhenTheFingerStaysOnIt) {
  GateRun run;
  run.open();
  const auto one = gate_point(run.dialog(), "1");
  // Child 1 of the key's group is its pressed look; the test follows its visibility while the
  // finger moves.
  auto& pressed = *run.dialog().groups["button_1"]->child(1);
  run.touch(one.x, one.y);
  EXPECT_TRUE(pressed.isVisible);  // the pressed look while held
  run.move(one.x + 40, one.y);     // off the key
  EXPECT_FALSE(pressed.isVisible);
  // Coming back to the key doesn't revive the press: once the finger has left, the release enters
  // nothing.
  run.move(one.x, one.y);
  run.release(one.x, one.y);
  EXPECT_EQ(run.entry(), "");
  tap_gate(run, run.dialog(), "1");
  EXPECT_EQ(run.entry(), "1");
}

TEST(ParentalGate, RightAnswerTurnsGreenAndPassesASecondLater) {
  GateRun run;
  const bool before = run.game->KEY_EVENT_BLOCKED;
  run.open();
  answer_gate(run, run.dialog(), run.right_answer());
  EXPECT_EQ(run.color("text"), ParentalGateDialog::kRightColor);
  EXPECT_EQ(run.color("input_text"), ParentalGateDialog::kRightColor);
  EXPECT_FALSE(run.dialog().enabled);
  // Nothing takes input meanwhile, Cancel and close included.
  tap_gate(run, run.dialog(), "cancel");
  tap_gate(run, run.dialog(), "close");
  tap_gate(run, run.dialog(), "3");
  // 950 ms and the 60 ms further down fall on either side of the one-second pause.
  run.wait(950);
  EXPECT_EQ(run.successes, 0);
  EXPECT_EQ(run.failures, 0);
  EXPECT_TRUE(run.gate().is_open());
  run.wait(60);
  EXPECT_EQ(run.successes, 1);
  EXPECT_TRUE(run.blocked_during_success);  // the dialog goes only after its callback
  EXPECT_FALSE(run.gate().is_open());
  EXPECT_EQ(run.game->KEY_EVENT_BLOCKED, before);
}

// Three wrong entries run the same course: shake, red, entry cleared, same question. The right
// answer afterwards must still pass.
TEST(ParentalGate, WrongAnswerShakesTurnsRedAndClearsTheEntry) {
  struct Case {
    const char* name;
    // Takes the run because two of the entries depend on the question, which exists only after
    // open(). For a sum of 47 they give "7" and "46".
    std::function<std::string(GateRun&)> entry;
  } cases[] = {
      {"empty", [](GateRun&) { return std::string(); }},
      {"one digit", [](GateRun& r) { return std::to_string(r.dialog().question().sum % 10); }},
      {"off by one", [](GateRun& r) { return std::to_string(r.dialog().question().sum - 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GateRun run;
    run.open();
    const std::string question = run.dialog().question().text();
    answer_gate(run, run.dialog(), c.entry(run));
    EXPECT_EQ(run.color("text"), ParentalGateDialog::kWrongColor);
    EXPECT_EQ(run.color("input_text"), ParentalGateDialog::kWrongColor);
    // The shake, one step after the other: 5 left, 5 right, 5 left, 3 right, 3 left and back, in 380 ms
    // (each step starting on the frame its previous one ends).
    const double x0 = 240;
    auto& group = *run.dialog().group();
    std::vector<double> reached;
    const std::vector<double> targets = {x0 - 5, x0 + 5, x0 - 5, x0 + 3, x0 - 3, x0};
    // 30 frames are 500 ms, enough for the 380 ms shake. Positions are matched strictly in order,
    // so a missing or swapped step leaves `reached` short and the comparison below fails.
    for (int frame = 0; frame < 30 && reached.size() < targets.size(); ++frame) {
      run.wait(1000.0 / 60);
      if (std::abs(group.x - targets[reached.size()]) < 1e-9) reached.push_back(group.x);
      // Frame 5 is the sixth one, 100 ms in, with the shake still under way.
      if (frame == 5) {
        tap_gate(run, run.dialog(), "cancel");  // ignored while it shakes
        EXPECT_EQ(run.failures, 0);
      }
    }
    EXPECT_EQ(reached, targets);
    // One more frame lets the dialog take input again and restore its colours.
    run.wait(20);
    EXPECT_TRUE(run.dialog().enabled);
    EXPECT_EQ(run.entry(), "");
    EXPECT_EQ(run.color("text"), ParentalGateDialog::kQuestionColor);
    EXPECT_EQ(run.color("input_text"), ParentalGateDialog::kEntryColor);
    EXPECT_EQ(run.dialog().question().text(), question);  // the same question, again
    answer_gate(run, run.dialog(), run.right_answer());
    run.wait(1000);
    EXPECT_EQ(run.successes, 1);
  }
}

// Cancel and close count as a refusal and call the failure callback. The two keys close the gate
// without calling either callback, so a caller can't count on always hearing back.
TEST(ParentalGate, CancelAndCloseFailTheBackKeyJustCloses) {
  for (const char* how : {"cancel", "close", "back", "q"}) {
    SCOPED_TRACE(how);
    GateRun run;
    run.open();
    const std::string part = how;
    if (part == "back" || part == "q")
      EXPECT_TRUE(run.key(part));  // consumed
    else
      tap_gate(run, run.dialog(), part);
    EXPECT_FALSE(run.gate().is_open());
    EXPECT_EQ(run.failures, (part == "cancel" || part == "close") ? 1 : 0);
    EXPECT_EQ(run.successes, 0);
    EXPECT_FALSE(run.game->KEY_EVENT_BLOCKED);
    EXPECT_FALSE(run.key("x")) << "other keys are left alone once it is closed";
  }
}

TEST(ParentalGate, ATouchThatEndsOnContinueConfirmsWhereverItBegan) {
  GateRun run;
  run.open();
  // Types the digits one by one and leaves out Continue, which the touch below is meant to reach.
  for (char digit : run.right_answer()) tap_gate(run, run.dialog(), std::string(1, digit));
  const auto go = gate_point(run.dialog(), "continue");
  run.touch(20, 20);  // on the dimmer
  run.move(go.x, go.y);
  run.release(go.x, go.y);
  run.wait(1000);
  EXPECT_EQ(run.successes, 1);

  // Begun on Cancel and released outside it: nothing.
  run.open();
  // The counterpart: where the touch ends decides, so a press that began on Cancel and left it
  // doesn't cancel.
  const auto cancel = gate_point(run.dialog(), "cancel");
  run.touch(cancel.x, cancel.y);
  run.move(20, 20);
  run.release(20, 20);
  EXPECT_TRUE(run.gate().is_open());
  EXPECT_EQ(run.failures, 0);
}

TEST(ParentalGate, ASecondRequestWhileOpenIsDroppedForGood) {
  GateRun run;
  run.open();
  // One counter serves both callbacks of the second request, so a call to either would show.
  int second = 0;
  run.gate().show_dialog({[&] { ++second; }, [&] { ++second; }});
  answer_gate(run, run.dialog(), run.right_answer());
  run.wait(1000);
  EXPECT_EQ(run.successes, 1);
  EXPECT_EQ(second, 0);
  // The next request builds a new gate.
  run.open();
  EXPECT_TRUE(run.gate().is_open());
  EXPECT_EQ(second, 0);
}

// Starts with the flag already true. Simply clearing it on closing would pass the other tests,
// where it was false before, but not this one.
TEST(ParentalGate, ClosingPutsTheBackKeyFlagBackAsItFoundIt) {
  GateRun run;
  run.game->KEY_EVENT_BLOCKED = true;  // a carousel or a house ad underneath
  run.open();
  tap_gate(run, run.dialog(), "cancel");
  EXPECT_TRUE(run.game->KEY_EVENT_BLOCKED);
}

TEST(ParentalGate, TitlePrivacyLinkGoesThroughTheGateAndTheQuestion) {
  GateRun run;
  run.boot();
  ASSERT_EQ(run.scene(), "scripts.FirstScreenScene");
  const auto privacy = testing_support::find_node(run.dump()["root"], "name", "privacy");
  ASSERT_FALSE(privacy.is_null());
  // Taps the middle of the link's drawn bounds, so the test doesn't depend on fixed coordinates.
  const double px = (privacy["bounds"]["xMin"].get<double>() + privacy["bounds"]["xMax"].get<double>()) / 2;
  const double py = (privacy["bounds"]["yMin"].get<double>() + privacy["bounds"]["yMax"].get<double>()) / 2;
  run.tap(px, py);
  ASSERT_TRUE(run.gate().is_open());
  // The back key closes the gate and does not reach the title (no exit question).
  EXPECT_TRUE(run.key("back"));
  EXPECT_FALSE(run.gate().is_open());
  EXPECT_FALSE(run.engine().alerts().open());

  run.tap(px, py);
  ASSERT_TRUE(run.gate().is_open());
  answer_gate(run, run.dialog(), run.right_answer());
  run.wait(1000);
  // Passing the gate doesn't open the page yet: a question titled "Confirm" comes first, and
  // choice 2 there opens the address.
  ASSERT_EQ(run.engine().alerts().openTitle(), "Confirm");
  run.alert(2);
  EXPECT_EQ(run.engine().system().openedUrls(),
            std::vector<std::string>{"https://www.zelmor-games.com/privacy-policy.shtml"});
  // Back at the title the key asks the exit question again.
  run.key("back");
  // The exit question is titled "Confirmation", which sets it apart from the link's "Confirm".
  EXPECT_EQ(run.engine().alerts().openTitle(), "Confirmation");
}

}  // namespace
