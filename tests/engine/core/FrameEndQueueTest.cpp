/*
 * Checks the queue of work put off to the end of a frame. Tasks ask to be run, and Run calls each
 * one once in the order of asking, including those that ask meanwhile, up to a limit. The tasks
 * here write their tags to a shared log that shows the order. The last test goes through the App,
 * which runs the queue before it commits the store.
 */
#include "engine/core/FrameEndQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

// Counts its runs into a shared log; an optional action runs inside its work.
class Task : public FrameEndTask {
 public:
  // Only the log's address is kept, so the log must outlive the task.
  Task(std::vector<std::string>& log, std::string tag) : log_(&log), tag_(std::move(tag)) {}
  void Ask(FrameEndQueue& queue) { RunAtFrameEnd(queue); }
  std::function<void()> during{};

 private:
  void OnFrameEnd() override {
    // The tag goes in before the action runs, so a task precedes those it queues, and the log's
    // size already counts the current run.
    log_->push_back(tag_);
    if (during) {
      during();
    }
  }
  std::vector<std::string>* log_;
  std::string tag_;
};

TEST(FrameEndQueue, EachTaskRunsOnceInTheOrderItFirstAsked) {
  std::vector<std::string> log;
  FrameEndQueue queue;
  Task a(log, "a"), b(log, "b");
  // Asking again neither adds a run nor moves a task: b asked first and stays first.
  for (int i = 0; i < 100; ++i) {
    b.Ask(queue);
    a.Ask(queue);
  }
  EXPECT_TRUE(a.queued());
  queue.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(a.queued());
  queue.Run();
  EXPECT_EQ(log.size(), 2u);
}

TEST(FrameEndQueue, TasksAskedDuringTheRunRunInItAndEndlessChainsWaitForTheNext) {
  std::vector<std::string> log;
  FrameEndQueue queue;
  Task a(log, "a"), b(log, "b"), endless(log, "endless");
  a.during = [&] { b.Ask(queue); };
  endless.during = [&] { endless.Ask(queue); };
  a.Ask(queue);
  queue.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  endless.Ask(queue);
  queue.Run();  // returns, a few rounds later
  EXPECT_GE(log.size(), 2u);
  EXPECT_TRUE(endless.queued());
}

TEST(FrameEndQueue, ATaskThatGoesWhileQueuedOrWhileOthersRunIsSkipped) {
  std::vector<std::string> log;
  FrameEndQueue queue;
  auto gone = std::make_unique<Task>(log, "gone");
  auto later = std::make_unique<Task>(log, "later");
  Task first(log, "first");
  gone->Ask(queue);
  // Destroying a queued task has to take it out of the queue, or Run would call a dead object.
  gone.reset();
  // This removes a task in the middle of the run, while it is still waiting behind "first".
  first.during = [&] { later.reset(); };
  first.Ask(queue);
  later->Ask(queue);
  queue.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST(FrameEndQueue, TheAppRunsItBeforeEveryCommitSoTheStoreIsNeverBehind) {
  App app;
  std::vector<std::string> log;
  Task write(log, "write");
  // Stores the number of the run: 1 after the step, 2 after the focus loss. A clean store
  // afterwards shows that the commit followed the write.
  write.during = [&] { app.store().SetInt("balance", static_cast<int32_t>(log.size())); };
  write.Ask(app.frameEnd());
  app.Step(0.016f);
  EXPECT_EQ(app.store().GetInt("balance"), 1);
  EXPECT_FALSE(app.store().IsDirty());
  write.Ask(app.frameEnd());
  app.SetFocus(false);  // a commit between frames
  EXPECT_EQ(app.store().GetInt("balance"), 2);
  EXPECT_FALSE(app.store().IsDirty());
}

}  // namespace
}  // namespace engine
