#pragma once
#include "app/CommandLine.h"

namespace app {

// Runs the program as configured: in a window in real time, or headless on the virtual clock; with a
// script, plays it and ends. Returns the process exit status.
int run(const AppConfig& config);

}  // namespace app
