/*
 * Checks the command line at two levels. The first tests call the parser in process through parse
 * and look at which alternative the result holds: a config, an error or a request for help. The
 * later ones start the built program through the shell with SDL's dummy drivers and judge it by
 * its exit status and by what it wrote to stderr. The Executable fixture gives a test a temporary
 * folder, in which script writes the file to play and returns the arguments that play it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "app/CommandLine.h"
#include "support/TestPaths.h"

namespace {

// Handed to the parser as the default folder, so a run without --documents must report exactly
// this path.
const std::filesystem::path kDocs = "/tmp/plantivo-default-docs";

app::CommandLineResult parse(std::vector<std::string> args) { return app::parse_command_line(args, kDocs); }

TEST(CommandLine, DefaultsToAWindowedSimulatorRun) {
  auto result = parse({});
  ASSERT_TRUE(std::holds_alternative<app::AppConfig>(result));
  const auto& c = std::get<app::AppConfig>(result);
  EXPECT_FALSE(c.engine.headless);
  EXPECT_EQ(c.engine.documents, kDocs);
  EXPECT_EQ(c.engine.device, "simulator");
  EXPECT_FALSE(c.engine.debug);
  // Seed and epoch are optional values: left out, they are unset, which differs from a given 0.
  EXPECT_FALSE(c.engine.seed);
  EXPECT_FALSE(c.engine.epoch);
  // A scale of 0 is refused on the command line, so here it can only mean that none was given.
  EXPECT_EQ(c.engine.scale, 0);
  EXPECT_EQ(c.edition, "");
  EXPECT_FALSE(c.script);
}

TEST(CommandLine, TakesEveryOption) {
  // The epoch and the scale have a fraction, so reading either as a whole number would show below.
  auto result = parse({"--headless", "--documents", "/d", "--device", "android", "--edition", "free",
                       "--debug", "--seed", "42", "--epoch", "1700000000.5", "--services",
                       "http://127.0.0.1:8123", "--scale", "1.5", "--script", "play.txt"});
  ASSERT_TRUE(std::holds_alternative<app::AppConfig>(result));
  const auto& c = std::get<app::AppConfig>(result);
  EXPECT_TRUE(c.engine.headless);
  EXPECT_EQ(c.engine.documents, "/d");
  EXPECT_EQ(c.engine.device, "android");
  EXPECT_EQ(c.edition, "free");
  EXPECT_TRUE(c.engine.debug);
  EXPECT_EQ(c.engine.seed, 42u);
  EXPECT_DOUBLE_EQ(*c.engine.epoch, 1700000000.5);
  EXPECT_EQ(c.engine.services, "http://127.0.0.1:8123");
  EXPECT_DOUBLE_EQ(c.engine.scale, 1.5);
  EXPECT_EQ(c.script, std::filesystem::path("play.txt"));
}

TEST(CommandLine, RefusesUnknownFlagsAndBadValues) {
  // Each row is one whole argument list. Between them they cover unknown words, flags at the end
  // without their value, numbers with trailing characters ("12x"), numbers that parse but aren't
  // finite, and a port above 65535. The last row puts the bad flag after a good one: a valid start
  // doesn't save the line.
  const std::vector<std::vector<std::string>> bad = {
      {"--fullscreen"},
      {"headless"},
      {"--seed"},
      {"--seed", "-1"},
      {"--seed", "12x"},
      {"--epoch", "soon"},
      {"--epoch", "nan"},
      {"--epoch", "1e308"},         // beyond the clock's calendar
      {"--epoch", "253402300800"},  // the first second of the year 10000
      {"--scale", "0"},
      {"--scale", "-2"},
      {"--scale", "inf"},
      {"--device", "toaster"},
      {"--services", "ftp://x"},
      {"--services", "http://127.0.0.1:99999"},
      {"--services", "http://a b"},
      {"--documents", ""},
      {"--script"},
      {"--headless", "--bogus", "1"},
  };
  for (const auto& args : bad) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    auto result = parse(args);
    // An ASSERT, because std::get on the line below throws when the result holds another
    // alternative.
    ASSERT_TRUE(std::holds_alternative<app::CommandLineError>(result)) << joined;
    EXPECT_FALSE(std::get<app::CommandLineError>(result).message.empty()) << joined;
  }
  // Help is an outcome of its own, neither an error nor a config.
  EXPECT_TRUE(std::holds_alternative<app::HelpRequested>(parse({"--help"})));
}

TEST(CommandLine, EveryDeviceProfileIsAccepted) {
  for (const char* device : {"simulator", "android", "ios", "windows", "winphone"})
    EXPECT_TRUE(std::holds_alternative<app::AppConfig>(parse({"--device", device}))) << device;
}

// --- the executable ----------------------------------------------------------------------------------

struct Run {
  // The exit status as the shell reports it, or -1 when there was no normal exit.
  int status;
  std::string err;
};

// Runs the program and returns its status with all it wrote to stderr; stdout is dropped. The
// arguments are pasted into a shell line as they are, so a caller whose path holds a space must
// quote it. The text is read into a string before tmp goes out of scope and takes the file with
// it.
Run run_plantivo(const std::string& args) {
  testing_support::TempDir tmp;
  const auto err = tmp.path() / "stderr.txt";
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                          (testing_support::binary_dir() / "app" / "plantivo").string() + " " + args + " 2>" +
                          err.string() + " >/dev/null";
  const int raw = std::system(cmd.c_str());
  std::ifstream in(err);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text};
}

class Executable : public ::testing::Test {
 protected:
  // Writes the script and returns the arguments for a headless run of it. The file name is fixed,
  // so a second call in a test overwrites the first script: run one before asking for the next.
  // The runs of one test also share the docs folder.
  std::string script(const std::string& text) {
    const auto file = tmp.path() / "script.txt";
    std::ofstream(file) << text;
    return "--headless --documents " + (tmp.path() / "docs").string() + " --script " + file.string();
  }
  testing_support::TempDir tmp;
};

TEST_F(Executable, UnknownFlagsPrintTheUsageAndExitWithTwo) {
  const auto r = run_plantivo("--headless --frobnicate");
  // Status 2 tells a bad command line from a run that couldn't start, which gives 1 in the test
  // without a display.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--frobnicate"), std::string::npos);
  EXPECT_NE(r.err.find("usage: plantivo"), std::string::npos);
}

TEST_F(Executable, AScriptThatRunsToItsEndExitsWithZero) {
  const auto dump = tmp.path() / "tree.json";
  const auto shot = tmp.path() / "shot.png";
  const auto r =
      run_plantivo(script("# the title\nwait 300\ntap 240 160\nscreenshot " + shot.string() + "\ndump " +
                          dump.string() + "\nexpect-scene scripts.FirstScreenScene\nquit\n"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dump));
  // More than 100 bytes rules out a file that was merely created or cut off after its first bytes.
  EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

TEST_F(Executable, AFailingScriptNamesItsLine) {
  auto r = run_plantivo(script("wait 10\n\nexpect-scene somewhere.else\nwait 10\n"));
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("somewhere.else"), std::string::npos) << r.err;

  // An unknown command is reported with its line as well, like a failed expectation.
  r = run_plantivo(script("wait 10\njump 3\n"));
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;

  r = run_plantivo("--headless --script " + (tmp.path() / "absent.txt").string());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("absent.txt"), std::string::npos) << r.err;

  // A folder runs nothing: that is a failure too, not an empty script.
  std::filesystem::create_directory(tmp.path() / "scripts");
  r = run_plantivo("--headless --script " + (tmp.path() / "scripts").string());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}

TEST_F(Executable, AWindowWithoutADisplaySaysSoAndFails) {
  // SDL's dummy driver is what a machine without a display server falls back on: an invisible game.
  const auto r = run_plantivo("--documents " + (tmp.path() / "docs").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(Executable, AReleaseRunWhereNothingCanBeSavedSaysSoOnceAndPlaysOn) {
  std::ofstream(tmp.path() / "a file") << "in the way";
  const auto play = tmp.path() / "play.txt";
  // Every save of the run fails: the session at start, the profile at each suspend and at the end.
  std::ofstream(play) << "wait 500\nsuspend\nresume 10\nsuspend\nquit\n";
  // Neither a device nor a regular file can have a folder's entries below it, so saving fails for
  // root too, which a folder without write permission wouldn't ensure. The space in "a file" is
  // why the path is quoted in the command.
  for (const auto& documents : {std::filesystem::path("/dev/null"), tmp.path() / "a file"}) {
    const auto r =
        run_plantivo("--headless --documents '" + documents.string() + "' --script " + play.string());
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string said = "plantivo: the player's progress can't be saved in " + documents.string();
    // Searching backwards from position 0 can match only at the very start, so the message must
    // come first in stderr. The next check starts at 1 and would find a second copy.
    EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find(said, 1), std::string::npos) << r.err;
  }
}

TEST_F(Executable, DumpsAndScreenshotsWriteRegularFilesOnly) {
  const auto target = tmp.path() / "device";
  ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);  // stands for /dev/full and its kind
  std::filesystem::create_directory(tmp.path() / "folder");
  for (const std::string command : {"dump", "screenshot"}) {
    // Opening a FIFO for writing blocks while nobody reads it, so a run that didn't look at the
    // file's type first would hang here rather than fail.
    for (const auto& file : {target, tmp.path() / "folder"}) {
      const auto r = run_plantivo(script("wait 100\n" + command + " " + file.string() + "\nquit\n"));
      EXPECT_NE(r.status, 0) << command << " " << file;
      EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(std::filesystem::status(target).type(), std::filesystem::file_type::fifo);  // left alone
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "folder"));
}

}  // namespace
