#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Errors;
struct ErrorEvent;
}  // namespace engine

namespace shell {

class Analytics;
class Console;

// Catches every error that escapes to the platform: reports it as an analytics event of category
// "errors"; in debug runs shows it on the console in red and lets the first ten of a run pass as
// handled; in release runs every error counts as handled and nothing is shown.
class ErrorHandler {
 public:
  ErrorHandler(engine::Errors& errors, Analytics& analytics, Console& console,
               const nlohmann::json& settings);

  // Installs the handler (starting the console at font size 6 the first time), or removes it.
  void handleErrors(bool remove = false);
  bool handle(const engine::ErrorEvent& error);
  int counter() const { return counter_; }

 private:
  engine::Errors& errors_;
  Analytics& analytics_;
  Console& console_;
  const nlohmann::json& settings_;
  int counter_ = 9;
  bool console_started_ = false;
};

}  // namespace shell
