#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The shape a dialog owner may rely on: open, close, and the control to select first. Nothing in
// the game calls a dialog through it; dialogs that offer it implement it.
class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  virtual void Show() = 0;
  virtual void Close() = 0;
  virtual engine::GameObject* GetDefaultButton() = 0;
};

}  // namespace game
