#pragma once
// Plays an open parental gate as a parent would: taps on its keys and buttons where they are drawn.
#include <string>

#include "engine/Display.h"
#include "game/services/parental_gate.h"
#include "support/EngineFixture.h"

namespace services_test {

// The centre of a part of the gate in content coordinates: a key ("0" .. "9", "back") or one of the
// items "cancel", "continue", "close".
inline engine::Point gate_point(services::ParentalGateDialog& dialog, const std::string& part) {
  const engine::DisplayObject* object = nullptr;
  if (auto it = dialog.groups.find("button_" + part); it != dialog.groups.end())
    object = it->second.get();
  else if (auto item = dialog.items.find(part); item != dialog.items.end())
    object = item->second.display();
  if (!object) return {-1000, -1000};
  const auto b = object->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

inline void tap_gate(testing_support::EngineHarness& run, services::ParentalGateDialog& dialog,
                     const std::string& part) {
  const auto p = gate_point(dialog, part);
  run.tap(p.x, p.y);
}

// Enters the digits and taps Continue.
inline void answer_gate(testing_support::EngineHarness& run, services::ParentalGateDialog& dialog,
                        const std::string& digits) {
  for (char digit : digits) tap_gate(run, dialog, std::string(1, digit));
  tap_gate(run, dialog, "continue");
}

}  // namespace services_test
