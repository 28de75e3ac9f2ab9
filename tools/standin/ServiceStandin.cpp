/*
 * Runs a local HTTP or HTTPS server that answers from fixture files and can be told, through
 * /_control, to misbehave. Any other request is first logged and looked up in failures_; a failure
 * found there either answers by itself in misbehave or lets the request go on to the mounted
 * files, the fixed routes and at last the fixtures. httplib runs handlers on several threads, so
 * failures_ and log_ are used only under mutex_, which is not held while an answer is delayed.
 * bind has to come before run.
 */
#include "ServiceStandin.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string_view>
#include <thread>

namespace standin {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kFilesPrefix = "/files/";
// The house banner's images, served from DIR/files/banners.
constexpr const char* kBannersPrefix = "/lumeno_games/banners/";

// Takes a leading slash and at least one more character from letters, digits, "/", "_", "-" and
// ".". Two dots in a row are refused even inside a name, as in "/a..b".
bool is_plain_path(const std::string& path) {
  if (path.size() < 2 || path[0] != '/' || path.find("..") != std::string::npos) return false;
  for (char c : path)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '.'))
      return false;
  return true;
}

// An empty file gives an empty text, which callers can tell from the nullopt of a file that does
// not open.
std::optional<std::string> read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains from is not
  // replaced again. from must not be empty, as an empty text is found everywhere.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The pairs of the raw query in the order the request gives them (a key without "=" has an empty value).
std::vector<std::pair<std::string, std::string>> query_pairs(const std::string& target) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const auto q = target.find('?');
  if (q == std::string::npos) return pairs;
  std::stringstream s(target.substr(q + 1));
  for (std::string pair; std::getline(s, pair, '&');) {
    const auto eq = pair.find('=');
    // Keys and values stay percent-encoded as they were sent. "?a=1&b" gives ("a", "1") and ("b",
    // "").
    pairs.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
  }
  return pairs;
}

bool is_plain_value(const std::string& value) {
  if (value.empty() || value.size() > 64) return false;
  for (char c : value)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// Text without a leading number, or a number too large for int, also gives the fallback. stoi
// ignores what follows the digits, so "5x" is 5.
int to_int(const std::string& text, int fallback) {
  try {
    return text.empty() ? fallback : std::stoi(text);
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

std::optional<Failure> parse_failure(const std::string& mode, const std::string& arg, int times) {
  Failure f;
  f.times = times;
  if (mode == "status") {
    f.mode = Failure::Mode::Status;
    f.status = to_int(arg, 500);
  } else if (mode == "badjson") {
    f.mode = Failure::Mode::BadJson;
  } else if (mode == "delay") {
    f.mode = Failure::Mode::Delay;
    f.delay_ms = to_int(arg, 1000);
  } else if (mode == "drop") {
    f.mode = Failure::Mode::Drop;
  } else if (mode == "plain") {
    f.mode = Failure::Mode::Plain;
  } else if (mode == "hostile" || parse_hostile(mode)) {
    // Plain "hostile" leaves kind unset, which makes misbehave go through the rotation. A kind's
    // own name fixes the kind, and arg then sets the first variant.
    f.mode = Failure::Mode::Hostile;
    if (mode != "hostile") f.kind = parse_hostile(mode);
    // Files and service paths are counted apart, and both counts begin at the given start.
    f.served = f.served_files = std::max(0, to_int(arg, 0));
  } else {
    return std::nullopt;
  }
  return f;
}

std::optional<std::string> fixture_name(const std::string& path, const std::string& key) {
  if (!is_plain_path(path)) return std::nullopt;
  std::string name = path.substr(1);
  // "/api/list.php" with key "id-5" becomes "api_list.id-5.json". As slashes turn into
  // underscores, "/a/b" and "/a_b" share one fixture.
  if (name.size() > 4 && name.ends_with(".php")) name.resize(name.size() - 4);
  for (char& c : name)
    if (c == '/') c = '_';
  if (!key.empty()) {
    for (char c : key)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return std::nullopt;
    name += "." + key;
  }
  return name + ".json";
}

namespace {
// An empty certificate path selects plain HTTP. A certificate or key that cannot be loaded shows
// later through valid.
std::unique_ptr<httplib::Server> make_server(const std::string& tls_cert, const std::string& tls_key) {
  if (tls_cert.empty()) return std::make_unique<httplib::Server>();
  return std::make_unique<httplib::SSLServer>(tls_cert.c_str(), tls_key.c_str());
}
}  // namespace

ServiceStandin::ServiceStandin(std::filesystem::path fixtures, std::ostream& log, const std::string& tls_cert,
                               const std::string& tls_key)
    : fixtures_(std::move(fixtures)), log_(log), server_(make_server(tls_cert, tls_key)) {
  // Runs before any route or mounted directory. /_control is let through first, so it is not
  // logged and a failure set for "*" cannot lock the tester out. The handlers keep this, so the
  // object must outlive the serving.
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/_control") return httplib::Server::HandlerResponse::Unhandled;
    log_request(req);
    const auto failure = take_failure(req.path);
    return failure && misbehave(*failure, req, res) ? httplib::Server::HandlerResponse::Handled
                                                    : httplib::Server::HandlerResponse::Unhandled;
  });
  server_->set_mount_point("/files", (fixtures_ / "files").string());
  server_->set_mount_point("/lumeno_games/banners", (fixtures_ / "files/banners").string());
  server_->Get("/_control", [this](const httplib::Request& req, httplib::Response& res) {
    if (!control(req, res)) {
      res.status = 400;
      res.set_content("bad control request\n", "text/plain");
    }
  });
  server_->Get("/_redirect", [](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(req.get_param_value("to"), 302);
  });
  // Handlers are tried in the order they were added, so this catch-all has to come last. It also
  // gets requests for files that the mounted directories do not have.
  server_->Get(".*",
               [this](const httplib::Request& req, httplib::Response& res) { serve_fixture(req, res); });
}

ServiceStandin::~ServiceStandin() = default;

void ServiceStandin::log_request(const httplib::Request& req) {
  std::lock_guard lock(mutex_);
  // endl flushes, so a test that follows the log sees the request without delay.
  log_ << req.method << ' ' << req.target << std::endl;
}

void ServiceStandin::set_failure(const std::string& path, Failure failure) {
  std::lock_guard lock(mutex_);
  // Replaces an earlier failure of the path together with its counters. The path "*" stands for
  // all paths without an entry of their own.
  failures_[path] = failure;
}

void ServiceStandin::clear_failure(const std::string& path) {
  std::lock_guard lock(mutex_);
  failures_.erase(path);
}

bool ServiceStandin::control(const httplib::Request& req, httplib::Response& res) {
  // A reset wins over any other parameter. The other branches leave the locking to set_failure and
  // clear_failure.
  if (req.has_param("reset")) {
    std::lock_guard lock(mutex_);
    failures_.clear();
  } else {
    const std::string path = req.get_param_value("path");
    const std::string mode = req.get_param_value("fail");
    if (path.empty() || mode.empty()) return false;
    if (mode == "none") {
      clear_failure(path);
    } else {
      const std::string arg = req.has_param("status") ? req.get_param_value("status")
                              : req.has_param("ms")   ? req.get_param_value("ms")
                                                      : req.get_param_value("start");
      // Without "times" the failure gets -1 and lasts until it is cleared. With fail=status,
      // status=503 and times=2, two requests get 503 and the third the usual answer.
      auto failure = parse_failure(mode, arg, to_int(req.get_param_value("times"), -1));
      if (!failure) return false;
      set_failure(path, *failure);
    }
  }
  res.set_content("ok\n", "text/plain");
  return true;
}

std::optional<Failure> ServiceStandin::take_failure(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto it = failures_.find(path);
  if (it == failures_.end()) it = failures_.find("*");
  if (it == failures_.end()) return std::nullopt;
  // The copy is taken before counting, so the first request sees the start value, and it stays
  // valid when the entry is erased below. With times at 2, the second request brings it to 0 and
  // removes the entry but still gets the failure.
  Failure f = it->second;
  ++(is_file(path) ? it->second.served_files : it->second.served);
  if (it->second.times > 0 && --it->second.times == 0) failures_.erase(it);
  return f;
}

bool ServiceStandin::misbehave(const Failure& failure, const httplib::Request& req, httplib::Response& res) {
  switch (failure.mode) {
    case Failure::Mode::Status:
      res.status = failure.status;
      res.set_content("<html><body>error " + std::to_string(failure.status) + "</body></html>", "text/html");
      return true;
    case Failure::Mode::BadJson:
      res.set_content("{\"success\": true, \"truncated", kJson);
      return true;
    case Failure::Mode::Drop:
      // Promise a body and close the connection before any of it.
      res.set_content_provider(1024, kJson,
                               [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
      return true;
    case Failure::Mode::Delay:
      std::this_thread::sleep_for(std::chrono::milliseconds(failure.delay_ms));
      return false;  // then the usual answer
    case Failure::Mode::Plain:
      // Plain changes nothing in the answer, but as an entry for an exact path it is found before
      // "*" and so exempts that path from a general failure.
      return false;
    case Failure::Mode::Hostile:
      break;
  }
  const bool image = is_file(req.path);
  const auto& rotation = hostile_rotation(image);
  const int n = static_cast<int>(rotation.size());
  const int served = image ? failure.served_files : failure.served;
  // In a rotation the remainder picks the kind and the quotient its form, so each full pass moves
  // on to the next forms. Service request 16, with 14 kinds, gets index 2, Truncated, in variant
  // 1: the first byte only. With a fixed kind each request moves on one form.
  const Hostile kind = failure.kind.value_or(rotation[static_cast<std::size_t>(served % n)]);
  const int variant = failure.kind ? served : served / n;
  {
    // The lock ends with this block, before answer_hostile, which may sleep for the whole hold
    // time and would block the other requests.
    std::lock_guard lock(mutex_);
    log_ << "# hostile " << hostile_name(kind) << '/' << variant << ' ' << req.target << std::endl;
  }
  HostileRequest request{req.target, {}, image};
  if (image) {
    // The usual file is read here because a handled request never reaches the mounted directory. A
    // missing file leaves plain empty, and answer_hostile puts a small PNG in its place.
    if (is_plain_path(req.path)) request.plain = read_text(file_of(req.path)).value_or("");
  } else {
    request.plain = fixture_body(req).value_or("");
  }
  answer_hostile(kind, variant, request, hostile_hold_ms_, res);
  return true;
}

bool ServiceStandin::is_file(const std::string& path) {
  return path.rfind(kFilesPrefix, 0) == 0 || path.rfind(kBannersPrefix, 0) == 0;
}

// "/files/a.png" already names the directory below fixtures_, while "/lumeno_games/banners/a.png"
// has its prefix swapped for files/banners.
std::filesystem::path ServiceStandin::file_of(const std::string& path) const {
  if (path.rfind(kBannersPrefix, 0) == 0)
    return fixtures_ / "files/banners" / path.substr(std::string_view(kBannersPrefix).size());
  return fixtures_ / path.substr(1);
}

std::optional<std::string> ServiceStandin::fixture_body(const httplib::Request& req) {
  std::optional<std::string> body;
  // The first pair with a fixture wins, in the order of the query. "/list.php?page=2&lang=en"
  // tries list.page-2.json, list.page.json, list.lang-en.json, list.lang.json and then list.json.
  for (const auto& [key, value] : query_pairs(req.target)) {
    // NAME.KEY-VALUE.json answers one value of the key, NAME.KEY.json every value.
    if (is_plain_value(value))
      if (auto name = fixture_name(req.path, key + "-" + value)) body = read_text(fixtures_ / *name);
    if (!body)
      if (auto name = fixture_name(req.path, key)) body = read_text(fixtures_ / *name);
    if (body) break;
  }
  if (!body)
    if (auto name = fixture_name(req.path)) body = read_text(fixtures_ / *name);
  // Addresses in a fixture thus lead back to the host and port the client used, even when the port
  // was picked at bind time.
  if (body) replace_all(*body, "{{host}}", req.get_header_value("Host"));
  return body;
}

void ServiceStandin::serve_fixture(const httplib::Request& req, httplib::Response& res) {
  const auto body = fixture_body(req);
  if (!body) {
    res.status = 404;
    res.set_content("{\"success\": false, \"info\": \"no fixture\"}", kJson);
    return;
  }
  res.set_content(*body, kJson);
}

bool ServiceStandin::valid() const { return server_->is_valid(); }

// Listens on the loopback address only. Port 0 takes a free port and returns its number; -1 means
// that binding failed.
int ServiceStandin::bind(int port) {
  return port == 0 ? server_->bind_to_any_port("127.0.0.1")
                   : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
}

// Blocks the calling thread until the server stops.
void ServiceStandin::run() { server_->listen_after_bind(); }

}  // namespace standin
