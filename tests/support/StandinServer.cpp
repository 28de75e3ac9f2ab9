/*
 * Starts a local server as a child process, learns its port from the first line it prints, and
 * steers it over HTTP. The constructor waits for that line, so url() and the control calls have a
 * real port once it returns. What the server was asked is read back from the log file it writes in
 * the temporary directory, and fail() and reset_failures() go through control(). stop() ends and
 * reaps the child, both on destruction and after a failed start.
 */
#include "support/StandinServer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr auto kStopTimeout = std::chrono::seconds(5);
// Log lines with this prefix are notes on answers, not requests: requests() drops them and
// hostile_answers() keeps them with the prefix cut off.
constexpr const char* kHostilePrefix = "# hostile ";

// Reads the first line the child prints, waiting at most timeout_ms in all.
std::string read_first_line(int fd, int timeout_ms) {
  // On timeout, end of file or error, whatever has arrived is returned, possibly an empty string;
  // the constructor then finds no port in it.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (line.find('\n') == std::string::npos) {
    // The remaining time is worked out anew on each round, so output arriving in small pieces
    // cannot stretch the total wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  return line.substr(0, line.find('\n'));
}

// libcurl treats any return value other than the number of bytes handed over as a write error and
// aborts the transfer.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

}  // namespace

std::filesystem::path standin_binary() { return binary_dir() / "tools" / "standin" / "plantivo_standin"; }

StandinServer::StandinServer(std::filesystem::path fixtures, std::vector<std::string> extra_args) {
  const std::string binary = standin_binary().string();
  if (::access(binary.c_str(), X_OK) != 0)
    throw std::runtime_error("the stand-in server is not built: " + binary +
                             " (build target plantivo_standin)");
  const std::string log = (dir_.path() / "requests.log").string();
  const std::string fixtures_arg = fixtures.string();
  // Only pointers are stored, so binary, fixtures_arg, log and extra_args must live until the
  // exec. The list is built before the fork, leaving the child nothing but system calls to make.
  std::vector<const char*> argv = {binary.c_str(), "--fixtures", fixtures_arg.c_str(), "--log", log.c_str()};
  for (const auto& a : extra_args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  int out[2];
  // Both pipe ends close at the exec. The copy dup2 puts on standard output does not inherit the
  // flag, so that is the one the server writes to.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ == 0) {
    // The server must not outlive a test program that dies.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(binary.c_str(), const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent has closed its own write end, so a child that exits early causes an end of file
  // here rather than the full ten-second wait.
  const std::string first = pid_ > 0 ? read_first_line(out[0], kStartTimeoutMs) : std::string();
  ::close(out[0]);
  const std::string prefix = "listening 127.0.0.1:";
  if (first.rfind(prefix, 0) == 0) port_ = std::atoi(first.c_str() + prefix.size());
  if (port_ <= 0) {
    // The destructor does not run for an object whose constructor throws, so the child has to be
    // stopped here.
    stop();
    throw std::runtime_error("the stand-in server did not start; it said: \"" + first + "\"");
  }
}

StandinServer::~StandinServer() { stop(); }

void StandinServer::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
  // With WNOHANG, 0 means the child is still running; any other result ends the loop, and a child
  // that has exited is reaped by the same call.
  while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Makes a second stop() do nothing, so no signal goes to a process id the system may have
  // reused.
  pid_ = -1;
}

std::string StandinServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> StandinServer::requests() const {
  std::vector<std::string> lines;
  for (auto& line : log_lines())
    if (!line.starts_with(kHostilePrefix)) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> StandinServer::hostile_answers() const {
  std::vector<std::string> answers;
  for (const auto& line : log_lines())
    if (line.starts_with(kHostilePrefix))
      answers.push_back(line.substr(std::string_view(kHostilePrefix).size()));
  return answers;
}

// The log is read afresh on each call, so results grow as the server writes; a log that cannot be
// opened gives an empty list.
std::vector<std::string> StandinServer::log_lines() const {
  std::vector<std::string> lines;
  std::ifstream in(dir_.path() / "requests.log");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// This is a prefix match: "/c/a" also takes "/c/a?x=1" and "/c/abc".
std::vector<std::string> StandinServer::requests_to(const std::string& path) const {
  std::vector<std::string> lines;
  for (auto& line : requests())
    if (line.rfind("GET " + path, 0) == 0) lines.push_back(std::move(line));
  return lines;
}

// fail("/a", "status", 503, 2) sends "path=/a&fail=status&status=503&times=2". In the other modes
// an arg of 0 is left out, as is a times of 0 or less.
void StandinServer::fail(const std::string& path, const std::string& mode, int arg, int times) {
  std::string q = "path=" + path + "&fail=" + mode;
  if (mode == "status") q += "&status=" + std::to_string(arg);
  if (mode == "delay") q += "&ms=" + std::to_string(arg);
  if (mode != "status" && mode != "delay" && arg != 0) q += "&start=" + std::to_string(arg);
  if (times > 0) q += "&times=" + std::to_string(times);
  control(q);
}

void StandinServer::reset_failures() { control("reset=1"); }

void StandinServer::control(const std::string& query) {
  CURL* curl = curl_easy_init();
  if (!curl) throw std::runtime_error("curl_easy_init failed");
  std::string body;
  const std::string address = url() + "/_control?" + query;
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
  // Keeps libcurl from using signals for its timeouts, which could disturb other threads of the
  // test program.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // Throwing here stops a test from carrying on with a failure mode that was never set.
  if (rc != CURLE_OK || status != 200) throw std::runtime_error("stand-in control failed: " + query);
}

}  // namespace testing_support
