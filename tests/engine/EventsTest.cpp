/*
 * Tests the event hub without an engine: named events with JSON payloads, key events and frame
 * events. They pin down who is called, in what order, and what happens when the listener list
 * changes during a dispatch. Exceptions from listeners go to the Errors object given to the hub,
 * whose handler decides whether they are fatal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Errors.h"
#include "engine/Events.h"

namespace {

TEST(Events, ListenersRemovedDuringADispatchAreNotCalledAfterIt) {
  engine::Errors errors;
  engine::Events events(errors);
  std::vector<std::string> calls;
  // Declared ahead because the first listener removes the second, whose id exists only after the
  // first has been added.
  engine::ListenerId second = 0;
  events.addEventListener("e", [&](const nlohmann::json&) {
    calls.push_back("first");
    events.removeEventListener(second);
    events.addEventListener("e", [&](const nlohmann::json&) { calls.push_back("added"); });
  });
  second = events.addEventListener("e", [&](const nlohmann::json&) { calls.push_back("second"); });
  events.dispatchEvent("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  events.dispatchEvent("e");
  // The first listener adds another one on each run, but one added during a dispatch waits for the
  // next, so "added" appears once here.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Events, PayloadCarriesTheNameAndObjectListenersEndWithTheirOwner) {
  engine::Errors errors;
  engine::Events events(errors);
  auto owner = std::make_shared<int>(0);
  std::vector<nlohmann::json> seen;
  events.addEventListener("interstitialClose", owner, [&](const nlohmann::json& e) { seen.push_back(e); });
  events.dispatchEvent("interstitialClose", {{"success", true}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["name"], "interstitialClose");
  EXPECT_EQ(seen[0]["success"], true);
  // The hub doesn't keep the owner alive. Once it is gone, the listener is no longer called and
  // drops out of the count.
  owner.reset();
  events.dispatchEvent("interstitialClose");
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(events.listenerCount("interstitialClose"), 0u);
}

TEST(Events, KeyListenersStopAtTheFirstThatConsumes) {
  engine::Errors errors;
  engine::Events events(errors);
  std::vector<std::string> calls;
  events.addKeyListener([&](const engine::KeyEvent&) {
    calls.push_back("old");
    return true;
  });
  events.addKeyListener([&](const engine::KeyEvent& e) {
    calls.push_back("new");
    return e.keyName == "back";
  });
  // The newest listener is asked first. It consumes "back", so the old one isn't reached; "a" is
  // passed on to it.
  EXPECT_TRUE(events.dispatchKey({"back", engine::KeyPhase::Down}));
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
  EXPECT_TRUE(events.dispatchKey({"a", engine::KeyPhase::Down}));
  EXPECT_EQ(calls, (std::vector<std::string>{"new", "new", "old"}));
}

TEST(Events, AnUnhandledErrorIsFatalAndAHandledOneIsNot) {
  for (bool handled : {true, false}) {
    engine::Errors errors;
    engine::Events events(errors);
    // The return value decides: true means handled, false makes the error fatal. The trace names
    // the event being dispatched.
    errors.setHandler([&](const engine::ErrorEvent& e) {
      EXPECT_NE(e.trace.find("enterFrame"), std::string::npos);
      return handled;
    });
    int after = 0;
    events.addFrameListener([](double) { throw std::logic_error("bad"); });
    events.addFrameListener([&](double) { ++after; });
    events.dispatchFrame(16);
    EXPECT_EQ(errors.fatal(), !handled);
    EXPECT_EQ(after, 1);  // one failing listener does not starve the others
    // Handled or not, the error is counted and the first one kept.
    events.dispatchFrame(16);
    // Two dispatches with one throwing listener make two reports.
    EXPECT_EQ(errors.reported(), 2u);
    ASSERT_TRUE(errors.firstReported());
    EXPECT_EQ(errors.firstReported()->message, "bad");
  }
}

}  // namespace
