#pragma once
#include <functional>
#include <nlohmann/json.hpp>

#include "game/shell/fields.h"

namespace services {

// The parental gate as its callers reach it. show_dialog does nothing while a gate is open; with the
// settings key `parental_gate` off it calls the success callback at once and shows nothing.
class ParentalGate {
 public:
  struct Options {
    std::function<void()> success_callback;
    std::function<void()> fail_callback;  // may be empty
  };
  virtual ~ParentalGate() = default;
  virtual void show_dialog(const Options& options) = 0;
};

// Stands in until the gate's own module exists: passes at once while `parental_gate` is off, and
// otherwise refuses (calls the fail callback, when given) rather than open an unguarded door.
class ParentalGateStandIn : public ParentalGate {
 public:
  explicit ParentalGateStandIn(const nlohmann::json& settings) : settings_(settings) {}
  void show_dialog(const Options& options) override {
    if (!shell::is_true(settings_, "parental_gate")) {
      if (options.success_callback) options.success_callback();
    } else if (options.fail_callback) {
      options.fail_callback();
    }
  }

 private:
  const nlohmann::json& settings_;
};

}  // namespace services
