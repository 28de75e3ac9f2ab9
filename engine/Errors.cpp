#include "engine/Errors.h"

namespace engine {

void Errors::report(const ErrorEvent& error) {
  if (reported_++ == 0) first_ = error;
  bool handled = false;
  if (handler_) {
    try {
      handled = handler_(error);
    } catch (...) {
      handled = false;  // a handler that throws cannot have handled anything
    }
  }
  if (!handled && !fatal_) fatal_ = error;
}

}  // namespace engine
