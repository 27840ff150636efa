#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// Lays out a dialog's window: its pieces stacked from the top with a gap between two, rows that
// share the width equally among their pieces, and the window's height fitted to what is stacked.
// Hidden pieces take no room, so a button a dialog hides (the tripling offer without a coin)
// leaves no hole; the layout follows whenever a piece is shown or hidden.
class StackLayout : public engine::Component {
 public:
  struct Slot {
    engine::GameObject* object = nullptr;
    float height = 0.0f;
    // The pieces of a row, laid side by side; empty for a single piece.
    std::vector<engine::GameObject*> items{};
  };

  float width = 900.0f;   // of the window, canvas units
  float padding = 56.0f;  // around the content
  float gap = 28.0f;      // between two pieces, across and down
  std::vector<Slot> slots{};

  // Lays out now.
  void Apply();
  // Again whenever a piece was shown or hidden since the last layout.
  void LateUpdate() override;

 private:
  std::vector<bool> shown_{};
};

}  // namespace game
