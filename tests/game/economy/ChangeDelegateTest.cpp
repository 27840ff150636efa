#include "game/economy/ChangeDelegate.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

TEST(ChangeDelegateTest, RunsHandlersInOrderUntilRemoved) {
  ChangeDelegate d;
  std::string calls;
  const auto a = d.Add([&] { calls += 'a'; });
  d.Add([&] { calls += 'b'; });
  d.Invoke();
  d.Remove(a);
  d.Remove(a);
  d.Remove(0);
  d.Invoke();
  EXPECT_EQ(calls, "abb");
  EXPECT_FALSE(d.empty());
}

// Handlers that subscribe or unsubscribe while the delegate runs (a display closing itself on a
// balance change) take effect from the next run, and nothing they hold is freed under them.
TEST(ChangeDelegateTest, ChangesDuringARunApplyFromTheNextRun) {
  ChangeDelegate d;
  std::string calls;
  ChangeDelegate::Handle self = 0;
  ChangeDelegate::Handle later = 0;
  self = d.Add([&, text = std::string("s")] {
    calls += text;
    d.Remove(self);
    d.Remove(later);
    d.Add([&] { calls += 'n'; });
  });
  later = d.Add([&] { calls += 'l'; });
  d.Invoke();
  d.Invoke();
  EXPECT_EQ(calls, "sn");
}

}  // namespace
