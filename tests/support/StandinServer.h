#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace testing_support {

// Runs the service stand-in (tools/standin) on 127.0.0.1 as a child process for one test. Construction
// throws when the server does not come up; destruction stops it. Every wait is bounded.
class StandinServer {
 public:
  explicit StandinServer(std::filesystem::path fixtures = fixtures_dir() / "standin",
                         std::vector<std::string> extra_args = {});
  ~StandinServer();
  StandinServer(const StandinServer&) = delete;
  StandinServer& operator=(const StandinServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT", the value for --services and the origin of every address.
  std::string url() const;
  // The requests served so far, one "METHOD TARGET" line each ("GET /c/zelmor_rc.php?a=verdigo").
  std::vector<std::string> requests() const;
  // The GETs of one path (its query included), in order.
  std::vector<std::string> requests_to(const std::string& path) const;
  // The hostile answers given so far, one "KIND/VARIANT TARGET" each ("nested/0 /c/zelmor_rc.php?...").
  std::vector<std::string> hostile_answers() const;

  // Makes a path (or "*": every path) misbehave: mode "status" (arg = the status), "badjson", "delay"
  // (arg = ms), "drop", "hostile" (the hostile rotation, arg = where it starts) or one hostile kind
  // ("nested", "stall", ...; arg = its first variant) or "plain" (as usual while "*" misbehaves); times = how many requests, -1 for all. "none"
  // undoes it.
  void fail(const std::string& path, const std::string& mode, int arg = 0, int times = -1);
  void reset_failures();

 private:
  void control(const std::string& query);
  void stop();
  std::vector<std::string> log_lines() const;

  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The stand-in binary in the build tree.
std::filesystem::path standin_binary();

}  // namespace testing_support
