#pragma once

#include <functional>
#include <vector>

namespace engine {

// The listeners of a control's click, called in the order they were added.
class ClickEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener. A listener may add or remove listeners; the change applies from the
  // next click.
  void Invoke() const {
    const std::vector<std::function<void()>> calling = listeners_;
    for (const auto& listener : calling) {
      if (listener) {
        listener();
      }
    }
  }

 private:
  std::vector<std::function<void()>> listeners_{};
};

}  // namespace engine
