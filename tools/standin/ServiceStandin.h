#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "HostileAnswers.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

// How a service path misbehaves on purpose.
struct Failure {
  enum class Mode { Status, BadJson, Delay, Drop, Hostile, Plain };
  Mode mode = Mode::Status;
  int status = 500;  // Status
  int delay_ms = 0;  // Delay: the answer comes this much later
  int times = -1;    // how many requests fail; -1 for every one
  // Hostile: one kind, or nothing for the whole rotation of hostile_rotation(); the files and the other
  // paths each count the answers given so far, from the start the failure was given, so that each
  // rotation goes through all of its kinds in turn.
  std::optional<standin::Hostile> kind;
  int served = 0;
  int served_files = 0;
};

// Parses a failure from its words: mode "status", "badjson", "delay", "drop", "hostile" (the rotation),
// a hostile kind ("nested", "stall", ...) or "plain" (the usual answer, whatever "*" says) and its number
// (the status, the delay in ms, or where the hostile answers start), e.g. ("status", "503"). Nothing for an
// unknown mode.
std::optional<Failure> parse_failure(const std::string& mode, const std::string& arg, int times);

// The fixture file of a service path: "/ads/get_settings_v3.php" -> "ads_get_settings_v3.json"; with a
// query key, the variant "ads_get_settings_v3.KEY.json". Nothing for a path that is not plain.
std::optional<std::string> fixture_name(const std::string& path, const std::string& key = "");

// Answers every GET from the fixtures directory:
//   /some/path.php?...   the fixture of the path, or its variant for the first query key that has one
//                        (NAME.KEY-VALUE.json for that key's value, else NAME.KEY.json);
//                        "{{host}}" in a fixture becomes the host and port the request was sent to
//   /files/...           static files under DIR/files (images for downloads)
//   /lumeno_games/banners/NAME   the house banner's images, from DIR/files/banners
//   /_redirect?to=URL    302 to URL (for tests of redirect handling)
//   /_control?path=P&fail=MODE[&status=N][&ms=N][&times=N]   make P (or "*": every path) fail;
//   /_control?path=P&fail=hostile[&start=N][&times=N]  make P answer as a hostile server would, each
//                        request the next kind of hostile_rotation() (one kind: fail=KIND)
//   /_control?path=P&fail=plain   P answers as usual while "*" misbehaves
//   /_control?path=P&fail=none  and  /_control?reset=1       undo
// A failure applies to every path but /_control, the files and the redirects too.
// Every request but the control ones is logged as "METHOD TARGET", one line each, flushed; each hostile
// answer adds a line "# hostile KIND/VARIANT TARGET" after it.
class ServiceStandin {
 public:
  // With a certificate and key (PEM files) it speaks https instead of http.
  ServiceStandin(std::filesystem::path fixtures, std::ostream& log, const std::string& tls_cert = "",
                 const std::string& tls_key = "");
  ~ServiceStandin();

  void set_failure(const std::string& path, Failure failure);
  void clear_failure(const std::string& path);
  // How long a trickling or stalled hostile answer holds on (by default far past any client's time-out).
  void set_hostile_hold_ms(int ms) { hostile_hold_ms_ = ms; }

  // False when the TLS certificate or key could not be loaded.
  bool valid() const;
  // Binds 127.0.0.1 on the port (0: any free one); answers the port, or -1.
  int bind(int port);
  // Serves until the process ends.
  void run();

 private:
  void log_request(const httplib::Request& req);
  bool control(const httplib::Request& req, httplib::Response& res);
  // Answers a request whose path misbehaves; false when the usual answer follows (after a delay).
  bool misbehave(const Failure& failure, const httplib::Request& req, httplib::Response& res);
  void serve_fixture(const httplib::Request& req, httplib::Response& res);
  // The fixture's text for the request, the host filled in; nothing when there is none.
  std::optional<std::string> fixture_body(const httplib::Request& req);
  std::optional<Failure> take_failure(const std::string& path);
  // The static files: those under /files/ and the house banner's images.
  static bool is_file(const std::string& path);
  // The fixture file a static file's path serves (a plain path).
  std::filesystem::path file_of(const std::string& path) const;

  std::filesystem::path fixtures_;
  std::ostream& log_;
  std::unique_ptr<httplib::Server> server_;
  std::mutex mutex_;  // the server answers on several threads
  std::map<std::string, Failure> failures_;
  int hostile_hold_ms_ = 120000;
};

}  // namespace standin
