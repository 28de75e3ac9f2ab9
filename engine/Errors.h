#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// An exception that escaped a listener, timer or tween callback.
struct ErrorEvent {
  std::string message;
  std::string trace;  // where it escaped: the kind of callback and its name or tag
};

// The unhandled-error event. Every callback the engine runs goes through guard(); an error the handler
// does not answer as handled ends the run (fatal() turns true and the loop stops).
class Errors {
 public:
  using Handler = std::function<bool(const ErrorEvent&)>;
  void set_handler(Handler handler) { handler_ = std::move(handler); }

  template <class F>
  void guard(const std::string& where, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      report({e.what(), where});
    } catch (...) {
      report({"unknown exception", where});
    }
  }
  void report(const ErrorEvent& error);

  bool fatal() const { return fatal_.has_value(); }
  const std::optional<ErrorEvent>& fatal_error() const { return fatal_; }
  // Every error reported, handled or not: a release build's handler swallows them, a test still sees them.
  std::size_t reported() const { return reported_; }
  const std::optional<ErrorEvent>& first_reported() const { return first_; }

 private:
  Handler handler_;
  std::optional<ErrorEvent> fatal_;
  std::optional<ErrorEvent> first_;
  std::size_t reported_ = 0;
};

}  // namespace engine
