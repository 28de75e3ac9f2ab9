/*
 * Checks when the rate dialog is offered, what each answer stores in options.data and how damaged
 * contents of that file are read. Every test builds its own RateRun, moves the virtual clock
 * forward and calls done(). The first done() of a run returns false but opens the way for the
 * next, so a test needs one call before it can expect a dialog. Two waits are told apart: more
 * than 600 seconds since the first run, which counts once, and at least a full day since the
 * stored date.
 */
#include <gtest/gtest.h>

#include "ShellTestRun.h"
#include "game/shell/load_save.h"
#include "game/shell/session.h"
#include "game/shell/utils.h"

using nlohmann::json;
using shell_test::kEpoch;
using shell_test::ShellRun;

namespace {

constexpr std::int64_t kStart = static_cast<std::int64_t>(kEpoch);

// A run whose session was first started at kStart, with the rate dialog switched on as the remote
// configuration does.
struct RateRun {
  // Must stay declared before g, which is bound to the game that run creates.
  ShellRun run;
  game::Game& g = *run.game;
  RateRun() {
    // Loaded before any test moves the clock, so the first run counts from kStart.
    shell::load_session(g.utils, g.session, g.zelmor_settings, run.engine().clock(), run.engine().log());
    g.zelmor_settings["rateDialog"] = true;
  }
  void wait_seconds(double s) { run.engine().clock().shiftEpoch(s); }
  std::int64_t now() { return run.engine().clock().epochSeconds(); }
  // A Done of the finished popup: it asks, then allows the next Done to show.
  bool done() {
    // The flag is raised only after the ask, so it affects the next call and never this one.
    bool shown = g.utils.rateDialog();
    g.utils.showRateDialog() = true;
    return shown;
  }
  std::string options() { return run.file("options.data"); }
  std::string options_for(int choice, std::int64_t date) {
    return "rate_dialog_choice<=>" + std::to_string(choice) + "~rate_dialog_first_show_date<=>" +
           std::to_string(date) + "~";
  }
};

}  // namespace

TEST(RateDialog, OffItStillCreatesTheFileAndShowsNothing) {
  RateRun r;
  r.g.zelmor_settings["rateDialog"] = false;
  r.wait_seconds(3 * 86400);
  EXPECT_FALSE(r.done());
  EXPECT_FALSE(r.done());
  EXPECT_FALSE(r.run.engine().alerts().open());
  // The stored date is the time of the asks, three days in, not the start of the run.
  EXPECT_EQ(r.options(), r.options_for(1, kStart + 3 * 86400));
  EXPECT_TRUE(r.run.printed("vote dialog"));
}

TEST(RateDialog, TheFirstDoneOfARunNeverShows) {
  RateRun r;
  r.wait_seconds(5000);  // past the first-run shortcut
  EXPECT_FALSE(r.done());
  EXPECT_FALSE(r.run.engine().alerts().open());
  EXPECT_TRUE(r.done());
  EXPECT_EQ(r.run.engine().alerts().openTitle(), "Rate Plantivo");
  // Answers count from 1 in this order, but the stored choice is the other way round: answer(1),
  // Rate, stores 2 and answer(2), Remind me later, stores 1.
  EXPECT_EQ(*r.run.engine().alerts().openButtons(), (std::vector<std::string>{"Rate", "Remind me later"}));
}

TEST(RateDialog, FirstRunShortcutFiresOnceAfter600Seconds) {
  RateRun r;
  r.wait_seconds(540);
  EXPECT_FALSE(r.done());  // creates options.data a minute before the shortcut
  r.wait_seconds(60);      // 600 s exactly: not yet
  EXPECT_FALSE(r.done());
  EXPECT_TRUE(r.run.printed("no vote dialog"));
  // A refused ask must not use up the shortcut; the marker appears only once the dialog has been
  // shown.
  EXPECT_FALSE(r.g.session.contains("first_day_rate"));
  r.wait_seconds(1);
  EXPECT_TRUE(r.done());
  EXPECT_EQ(r.g.session["first_day_rate"], 1);
  EXPECT_EQ(json::parse(r.run.file("session.dat"))["first_day_rate"], 1);
  EXPECT_TRUE(r.run.printed("show vote dialog"));

  // Remind me later: stored with the answer's time; not due again until a day has passed.
  r.wait_seconds(30);
  ASSERT_TRUE(r.run.engine().alerts().answer(2));
  // 540 + 60 + 1 + 30 = 631: the time of the answer replaces the date stored by the first ask at
  // 540.
  EXPECT_EQ(r.options(), r.options_for(1, kStart + 631));
  r.wait_seconds(86399);
  EXPECT_FALSE(r.done());  // the shortcut does not fire again
  r.wait_seconds(1);       // exactly one day after the answer
  EXPECT_TRUE(r.done());
}

TEST(RateDialog, RateOpensTheStorePageAndEndsTheDialog) {
  RateRun r;
  r.done();
  r.wait_seconds(86400);
  ASSERT_TRUE(r.done());
  ASSERT_TRUE(r.run.engine().alerts().answer(1));
  EXPECT_EQ(r.run.engine().system().openedUrls(),
            (std::vector<std::string>{r.g.zelmor_settings["ReviewURL"].get<std::string>()}));
  EXPECT_EQ(r.options(), r.options_for(2, kStart + 86400));
  for (int day = 1; day <= 3; ++day) {
    r.wait_seconds(86400);
    EXPECT_FALSE(r.done()) << day;
  }
}

TEST(RateDialog, ADismissedDialogStaysDue) {
  RateRun r;
  r.done();
  r.wait_seconds(86400);
  ASSERT_TRUE(r.done());
  const std::string before = r.options();
  // Closes the alert without an answer, so neither the choice nor the date may change and the next
  // ask is due again.
  r.run.engine().alerts().dismiss(r.g.utils.rate_dialog().alert_id());
  EXPECT_FALSE(r.run.engine().alerts().open());
  EXPECT_EQ(r.options(), before);
  EXPECT_TRUE(r.done());
}

TEST(RateDialog, AFileMissingARecordIsReadWithItsDefault) {
  struct Case {
    std::string bytes;
    bool due_after_a_day;
  };
  // Only a choice that reads as exactly 2 ends the dialog. 4294967298 is 2^32 + 2, so it would
  // pass for 2 if it were narrowed to 32 bits; unreadable or unknown choices leave the dialog due.
  for (const auto& c :
       std::vector<Case>{{"rate_dialog_first_show_date<=>1~", true},
                         {"rate_dialog_choice<=>2~", false},
                         {"rate_dialog_choice<=>3~rate_dialog_first_show_date<=>1~", true},  // no choice
                         {"rate_dialog_choice<=>oops~", true},
                         {"rate_dialog_choice<=>two~rate_dialog_first_show_date<=>1e200~", true},
                         {"rate_dialog_choice<=>4294967298~rate_dialog_first_show_date<=>nan~", true},
                         {"", true},
                         {"1<=>2~2<=>1~", true},  // numeral keys only: a list, holding neither record
                         {"\xff garbage with no records", true}}) {
    RateRun r;
    ASSERT_TRUE(r.run.engine().files().writeAtomic(r.run.documents() / "options.data", c.bytes));
    r.done();
    // The result is left open here because it may depend on the date in the file; only an
    // exception fails.
    EXPECT_NO_THROW(r.done()) << c.bytes;
    r.wait_seconds(86400);
    EXPECT_EQ(r.done(), c.due_after_a_day) << c.bytes;
    // The file holds both records again.
    json stored = shell::load_save_format::decode(r.options());
    EXPECT_TRUE(stored["rate_dialog_choice"].is_number()) << c.bytes;
    EXPECT_TRUE(stored["rate_dialog_first_show_date"].is_number()) << c.bytes;
    // A date later than now would put off the dialog, so values such as 1e200 must not survive in
    // the file.
    EXPECT_LE(stored["rate_dialog_first_show_date"].get<double>(), r.run.engine().clock().epochSeconds())
        << c.bytes;
  }
}

TEST(RateDialog, AnEmptyFolderInPlaceOfTheFileIsReplacedByIt) {
  RateRun r;
  std::filesystem::create_directory(r.run.documents() / "options.data");
  r.done();
  EXPECT_EQ(r.options(), r.options_for(1, kStart));
  r.wait_seconds(86400);
  ASSERT_TRUE(r.done());
  ASSERT_TRUE(r.run.engine().alerts().answer(1));
  EXPECT_EQ(r.options(), r.options_for(2, kStart + 86400));
}

TEST(RateDialog, WithoutFirstRunTheShortcutWaitsFromNow) {
  RateRun r;
  r.g.session.erase("first_run");
  r.done();
  r.wait_seconds(601);
  EXPECT_FALSE(r.done());  // first_run absent: measured from now, never more than 600 s
  r.g.zelmor_settings.erase("rate_after_first_run");
  // 10601 seconds have now passed since the first run, well over 600, so only the erased setting
  // can hold the dialog back.
  r.g.session["first_run"] = kStart - 10000;
  EXPECT_FALSE(r.done());  // shortcut switched off
}
