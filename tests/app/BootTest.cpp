#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/TestPaths.h"

namespace {

// Runs the built program headless with a script; its exit status.
int run_plantivo(const std::filesystem::path& docs, const std::filesystem::path& script, double epoch) {
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                          (testing_support::binary_dir() / "app" / "plantivo").string() +
                          " --headless --documents " + docs.string() + " --epoch " +
                          std::to_string(static_cast<long long>(epoch)) + " --script " + script.string() +
                          " >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

nlohmann::json read_json(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(Boot, TheProgramStartsTheGameWritesTheSessionAndKeepsItsFirstRun) {
  testing_support::TempDir tmp;
  const auto docs = tmp.path() / "docs";
  const auto script = tmp.path() / "script.txt";
  const auto dump = tmp.path() / "tree.json";
  std::ofstream(script) << "wait 300\nexpect-scene scripts.FirstScreenScene\ndump " << dump.string()
                        << "\nquit\n";
  ASSERT_EQ(run_plantivo(docs, script, 1700000000), 0);
  EXPECT_EQ(read_json(dump)["scene"], "scripts.FirstScreenScene");
  auto session = read_json(docs / "session.dat");
  ASSERT_TRUE(session.is_object());
  EXPECT_EQ(session["music"], true);
  EXPECT_EQ(session["sound"], true);
  EXPECT_TRUE(session["notifications"].is_boolean());
  EXPECT_EQ(session["first_run"], 1700000000);

  ASSERT_EQ(run_plantivo(docs, script, 1700090000), 0);
  EXPECT_EQ(read_json(docs / "session.dat")["first_run"], 1700000000);
}

}  // namespace
