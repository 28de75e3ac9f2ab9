// What stands in front of every link out of the game, for the modules that open links without knowing
// what the gate is (the parental gate implements it).
#pragma once

#include <functional>

namespace shell {

class LinkGate {
 public:
  // Runs open_link once the gate lets the player through (at once while no gate is asked for); never
  // when the gate is cancelled or another one is open.
  virtual void pass(std::function<void()> open_link) = 0;

 protected:
  ~LinkGate() = default;
};

}  // namespace shell
