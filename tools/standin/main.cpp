// plantivo_standin: the maker's services on 127.0.0.1, answered from fixture files.
//   plantivo_standin --fixtures DIR [--port N] [--log FILE] [--fail PATH=MODE[:N][xTIMES]]...
//                    [--hostile] [--hostile-hold-ms N] [--tls-cert PEM --tls-key PEM]
// --hostile makes every path answer as a hostile server would (the same as --fail '*=hostile').
// The first line on standard output is "listening 127.0.0.1:PORT". Request lines go to --log FILE, or
// to standard output after that first line.
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ServiceStandin.h"

namespace {

int usage() {
  std::cerr
      << "usage: plantivo_standin --fixtures DIR [--port N] [--log FILE] [--fail PATH=MODE[:N][xTIMES]]...\n"
         "                        [--hostile] [--hostile-hold-ms N]\n"
         "  MODE: status (N = the status), badjson, delay (N = ms), drop,\n"
         "        hostile (N = where the rotation starts) or one hostile kind (nested, stall, ...)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fixtures, log_file, tls_cert, tls_key;
  int port = 0;
  int hold_ms = -1;
  std::vector<std::pair<std::string, standin::Failure>> failures;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--hostile") {
      failures.emplace_back("*", *standin::parse_failure("hostile", "", -1));
      continue;
    }
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--fixtures") {
      fixtures = value;
    } else if (arg == "--log") {
      log_file = value;
    } else if (arg == "--tls-cert") {
      tls_cert = value;
    } else if (arg == "--tls-key") {
      tls_key = value;
    } else if (arg == "--hostile-hold-ms") {
      hold_ms = std::atoi(value.c_str());
    } else if (arg == "--port") {
      port = std::atoi(value.c_str());
    } else if (arg == "--fail") {
      // PATH=MODE[:N][xTIMES], e.g. /ads/get_settings_v3.php=status:500x2
      const auto eq = value.find('=');
      if (eq == std::string::npos) return usage();
      std::string how = value.substr(eq + 1);
      int times = -1;
      if (const auto x = how.rfind('x'); x != std::string::npos && x > 0 && std::isdigit(how[x + 1] & 0xff)) {
        times = std::atoi(how.c_str() + x + 1);
        how.resize(x);
      }
      const auto colon = how.find(':');
      auto f = standin::parse_failure(how.substr(0, colon),
                                      colon == std::string::npos ? "" : how.substr(colon + 1), times);
      if (!f) return usage();
      failures.emplace_back(value.substr(0, eq), *f);
    } else {
      return usage();
    }
  }
  if (fixtures.empty()) return usage();

  std::ofstream log_out;
  if (!log_file.empty()) {
    log_out.open(log_file, std::ios::app);
    if (!log_out) {
      std::cerr << "plantivo_standin: cannot write " << log_file << "\n";
      return 1;
    }
  }
  if (tls_cert.empty() != tls_key.empty()) return usage();
  standin::ServiceStandin server(fixtures, log_file.empty() ? std::cout : log_out, tls_cert, tls_key);
  if (!server.valid()) {
    std::cerr << "plantivo_standin: cannot use the TLS certificate and key\n";
    return 1;
  }
  for (const auto& [path, f] : failures) server.set_failure(path, f);
  if (hold_ms >= 0) server.set_hostile_hold_ms(hold_ms);
  // A client may leave in the middle of a hostile answer; writing to it must not end the server.
  std::signal(SIGPIPE, SIG_IGN);
  const int bound = server.bind(port);
  if (bound < 0) {
    std::cerr << "plantivo_standin: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::cout << "listening 127.0.0.1:" << bound << std::endl;
  server.run();
  return 0;
}
