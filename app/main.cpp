/*
 * Parses the arguments, then either prints the usage, with status 0 on request and 2 after a bad
 * argument, or returns the status of the run.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = app::parse_command_line(args, app::default_documents_dir());
  if (std::holds_alternative<app::HelpRequested>(parsed)) {
    std::cout << app::usage();
    return 0;
  }
  if (const auto* error = std::get_if<app::CommandLineError>(&parsed)) {
    std::cerr << "plantivo: " << error->message << "\n" << app::usage();
    return 2;
  }
  auto config = std::get<app::AppConfig>(std::move(parsed));
  // Set after parsing, as no option changes it.
  config.engine.resources = PLANTIVO_PACK_DIR;
  return app::run(config);
}
