#pragma once

#include <utility>

namespace game {

// Calls action once for each item of sequence, in order.
template <class Sequence, class Action>
void ForEach(Sequence&& sequence, Action&& action) {
  for (auto&& item : std::forward<Sequence>(sequence)) {
    action(std::forward<decltype(item)>(item));
  }
}

}  // namespace game
