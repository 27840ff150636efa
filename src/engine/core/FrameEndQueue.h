#pragma once

#include <vector>

namespace engine {

class FrameEndQueue;

// Work that follows a change but only has to be right by the end of the frame: a label or a
// stored text that shows a balance paid many times a frame is rebuilt once, not once per payout.
//
// A task asks for a run with RunAtFrameEnd; however often it asks within a frame, it runs once,
// after the frame's late updates and destroyed objects and before the store's commit (and before
// any commit made in the middle of a frame, so what is stored is never behind). A task that goes
// away while queued leaves the queue by itself.
class FrameEndTask {
 public:
  FrameEndTask() = default;
  FrameEndTask(const FrameEndTask&) = delete;
  FrameEndTask& operator=(const FrameEndTask&) = delete;
  virtual ~FrameEndTask();

  bool queued() const { return queue_ != nullptr; }

 protected:
  // Queues the task in queue unless it is queued already. Allocates nothing once the queue has
  // held as many tasks before.
  void RunAtFrameEnd(FrameEndQueue& queue);
  // The work; the task may queue itself again from here, for the next frame.
  virtual void OnFrameEnd() = 0;

 private:
  friend class FrameEndQueue;
  FrameEndQueue* queue_ = nullptr;  // the queue it waits in, while it waits
};

// The tasks asked for in the current frame, in the order they asked. The app owns one.
class FrameEndQueue {
 public:
  FrameEndQueue() = default;
  FrameEndQueue(const FrameEndQueue&) = delete;
  FrameEndQueue& operator=(const FrameEndQueue&) = delete;
  // Tasks still waiting are let go without running.
  ~FrameEndQueue();

  // Runs every waiting task once, in the order they asked. Tasks that ask while others run
  // (a label following a stored value) run in the same call, in a few more rounds at most; a
  // chain that never settles goes on in the next call. Called from inside a task's work (which
  // made a commit), it does nothing.
  void Run();
  bool empty() const { return waiting_.empty(); }

 private:
  friend class FrameEndTask;
  void Add(FrameEndTask& task);
  void Remove(FrameEndTask& task);

  std::vector<FrameEndTask*> waiting_{};
  std::vector<FrameEndTask*> running_{};
  FrameEndTask* current_ = nullptr;  // the task whose OnFrameEnd runs now
};

}  // namespace engine
