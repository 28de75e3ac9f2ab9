#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"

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
  void setHandler(Handler handler) { handler_ = std::move(handler); }

  // `where` (and an optional name, such as a tween's tag or an event's name) become the trace; the
  // text is only built when something escapes, so guarding costs nothing on the per-frame paths.
  template <class F>
  void guard(std::string_view where, F&& f) {
    guard(where, {}, std::forward<F>(f));
  }
  template <class F>
  void guard(std::string_view where, std::string_view name, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      report({e.what(), trace(where, name)});
    } catch (...) {
      report({"unknown exception", trace(where, name)});
    }
  }
  void report(const ErrorEvent& error);
  static std::string trace(std::string_view where, std::string_view name) {
    std::string t(where);
    if (!name.empty()) t.append(": ").append(name);
    return t;
  }

  bool fatal() const { return fatal_.has_value(); }
  const std::optional<ErrorEvent>& fatalError() const { return fatal_; }
  // Every error reported, handled or not: a release build's handler swallows them, a test still sees them.
  std::size_t reported() const { return reported_; }
  const std::optional<ErrorEvent>& firstReported() const { return first_; }

 private:
  Handler handler_;
  std::optional<ErrorEvent> fatal_;
  std::optional<ErrorEvent> first_;
  std::size_t reported_ = 0;
};

// Guards f with `errors` where there are errors to report to (the engine's), else writes what escaped to
// the log (a part used on its own, as tests do).
template <class F>
void guard_or_log(Errors* errors, Log& log, std::string_view where, std::string_view name, F&& f) {
  if (errors) return errors->guard(where, name, std::forward<F>(f));
  try {
    f();
  } catch (const std::exception& e) {
    log.print(Errors::trace(where, name) + ": " + e.what());
  } catch (...) {
    log.print(Errors::trace(where, name) + ": unknown exception");
  }
}

}  // namespace engine
