#pragma once

namespace engine {
class Alerts;
class Clock;
class Errors;
class Events;
class Files;
class Log;
class PluginRegistry;
class Screen;
class Stage;
class System;
}  // namespace engine

namespace shell {

// The platform facilities the shell's modules work with, handed over from the engine of the run.
struct Platform {
  engine::Log& log;
  engine::Clock& clock;
  engine::Files& files;
  engine::Screen& screen;
  engine::System& system;
  engine::Events& events;
  engine::Errors& errors;
  engine::Alerts& alerts;
  engine::PluginRegistry& plugins;
};

}  // namespace shell
