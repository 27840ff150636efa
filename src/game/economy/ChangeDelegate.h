#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

// A parameterless multicast callback: handlers run in the order they were added. A handler added
// while the delegate runs first runs next time; one removed while it runs is skipped from then
// on. Steady invocation allocates nothing.
class ChangeDelegate {
 public:
  using Handle = uint32_t;  // 0 is never a handle

  ChangeDelegate() = default;
  ChangeDelegate(const ChangeDelegate&) = delete;
  ChangeDelegate& operator=(const ChangeDelegate&) = delete;

  Handle Add(std::function<void()> handler);
  // Nothing happens for a handle that is not (or no longer) registered.
  void Remove(Handle handle);
  void Invoke();
  bool empty() const { return live_ == 0; }

 private:
  struct Entry {
    Handle handle = 0;
    std::function<void()> handler{};
  };

  // Entries stay put while the list grows, so a handler that adds another keeps running safely.
  std::vector<std::unique_ptr<Entry>> entries_{};
  Handle next_ = 1;
  std::size_t live_ = 0;
  int depth_ = 0;
  bool removedWhileRunning_ = false;
};

}  // namespace game
