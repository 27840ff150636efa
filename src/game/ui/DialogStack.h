#pragma once

#include <algorithm>
#include <vector>

namespace game {

class MessageBox;

// The dialogs on the screen, in the order they opened: a dialog joins when it is shown and leaves
// when its canvas goes off at the end of its disappearance. Showing a dialog that is already on
// the screen keeps its place. One per scene, made by the container; the scripted driver's dump
// reads it.
class DialogStack {
 public:
  void Opened(MessageBox* box) {
    if (std::find(open_.begin(), open_.end(), box) == open_.end()) {
      open_.push_back(box);
    }
  }
  void Closed(MessageBox* box) { std::erase(open_, box); }
  const std::vector<MessageBox*>& open() const { return open_; }

 private:
  std::vector<MessageBox*> open_{};
};

}  // namespace game
