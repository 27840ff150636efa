#include "engine/core/FrameEndQueue.h"

#include <algorithm>
#include <utility>

namespace engine {

FrameEndTask::~FrameEndTask() {
  if (queue_ != nullptr) {
    queue_->Remove(*this);
  }
}

void FrameEndTask::RunAtFrameEnd(FrameEndQueue& queue) {
  if (queue_ == nullptr) {
    queue.Add(*this);
  }
}

FrameEndQueue::~FrameEndQueue() {
  for (auto* list : {&waiting_, &running_}) {
    for (FrameEndTask* task : *list) {
      if (task != nullptr) {
        task->queue_ = nullptr;
      }
    }
  }
}

void FrameEndQueue::Add(FrameEndTask& task) {
  task.queue_ = this;
  waiting_.push_back(&task);
}

void FrameEndQueue::Remove(FrameEndTask& task) {
  for (auto* list : {&waiting_, &running_}) {
    std::replace(list->begin(), list->end(), &task, static_cast<FrameEndTask*>(nullptr));
  }
  task.queue_ = nullptr;
}

void FrameEndQueue::Run() {
  if (current_ != nullptr) {
    return;  // a task's work made a commit; what is queued runs when that work is done
  }
  // A few rounds let tasks queued by other tasks run now; a chain that never settles goes on in
  // the next frame rather than holding this one.
  for (int round = 0; round < 8 && !waiting_.empty(); ++round) {
    running_.clear();
    std::swap(running_, waiting_);
    for (size_t i = 0; i < running_.size(); ++i) {
      FrameEndTask* task = running_[i];
      if (task == nullptr) {
        continue;
      }
      running_[i] = nullptr;
      task->queue_ = nullptr;
      current_ = task;
      task->OnFrameEnd();
      current_ = nullptr;
    }
  }
  running_.clear();
}

}  // namespace engine
