/*
 * Keeps a handler list that may be changed from inside a running handler. depth_ counts nested
 * Invoke calls; while it is above 0, Remove only zeroes an entry's handle, and the outermost
 * Invoke erases such entries.
 */
#include "game/economy/ChangeDelegate.h"

#include <algorithm>
#include <cassert>

namespace game {

ChangeDelegate::Handle ChangeDelegate::Add(std::function<void()> handler) {
  assert(handler && "a change handler must be callable");
  const Handle handle = next_++;
  entries_.push_back(std::make_unique<Entry>(Entry{handle, std::move(handler)}));
  ++live_;
  return handle;
}

void ChangeDelegate::Remove(Handle handle) {
  if (handle == 0) {
    return;
  }
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [handle](const auto& e) { return e->handle == handle; });
  if (it == entries_.end()) {
    return;
  }
  // Lowered at once even if the entry itself stays for now, so empty() is right during a run.
  --live_;
  if (depth_ > 0) {
    // The handler may be the one running now: only mark it, and drop it once the run is over.
    (*it)->handle = 0;
    removedWhileRunning_ = true;
    return;
  }
  entries_.erase(it);
}

void ChangeDelegate::Invoke() {
  ++depth_;
  // Fixed before the loop: if the first of two handlers adds a third, this run still ends after
  // the second.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.handle != 0) {
      entry.handler();
    }
  }
  --depth_;
  // Erasing in a nested run would shift the indices the outer loop is still using.
  if (depth_ == 0 && removedWhileRunning_) {
    std::erase_if(entries_, [](const auto& e) { return e->handle == 0; });
    removedWhileRunning_ = false;
  }
}

}  // namespace game
