#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Listeners.h"

namespace {

using List = engine::ListenerList<std::function<void()>>;

void dispatch(List& list) {
  list.dispatch([](const std::function<void()>& fn) {
    fn();
    return false;
  });
}

// The one rule for changes during a dispatch: those present at its start take part; one removed
// meanwhile is not called after its removal; one added meanwhile first runs on the next dispatch.
TEST(ListenerList, ChangesDuringADispatchFollowOneRule) {
  List list;
  std::vector<std::string> calls;
  list.add(1, [&] {
    calls.push_back("a");
    list.remove(2);                              // a later one
    list.remove(1);                              // itself
    list.add(4, [&] { calls.push_back("d"); });  // a new one
  });
  list.add(2, [&] { calls.push_back("b"); });
  list.add(3, [&] { calls.push_back("c"); });
  dispatch(list);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  calls.clear();
  dispatch(list);
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(list.size(), 2u);
}

TEST(ListenerList, OwnedListenersEndWithTheirOwnerAndAThrowLeavesTheListSound) {
  List list;
  int owned = 0, plain = 0;
  auto owner = std::make_shared<int>(0);
  list.add(1, owner, [&] { ++owned; });
  list.add(2, [&] {
    ++plain;
    list.remove(2);
    throw std::runtime_error("escaped");
  });
  EXPECT_THROW(dispatch(list), std::runtime_error);
  EXPECT_EQ(list.size(), 1u) << "the removal inside the throwing dispatch took effect";
  owner.reset();
  EXPECT_TRUE(list.empty());
  dispatch(list);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(plain, 1);
  // Newest first, until one answers true (key listeners).
  engine::ListenerList<std::function<bool()>> keys;
  std::vector<int> order;
  for (int i = 1; i <= 3; ++i)
    keys.add(i, [&order, i] {
      order.push_back(i);
      return i == 2;
    });
  EXPECT_TRUE(keys.dispatch([](const std::function<bool()>& fn) { return fn(); }, true));
  EXPECT_EQ(order, (std::vector<int>{3, 2}));
}

}  // namespace
