#pragma once

#include "engine/core/Component.h"

namespace engine {
class Container;
class Input;
}  // namespace engine

namespace game {

class DialogStack;
class EventManager;
class GameManager;
class MessageBox;

// Asks whether to leave the game for the main menu. Opened by ASK_TO_EXIT, or by Back (Escape)
// on the game screen while no dialog is open; Back while it is the dialog on top closes it. Its
// confirming control is bound in the scene to the game manager's GoToMainMenu.
class MessageBoxExit : public engine::Component {
 public:
  MessageBox* messageBox = nullptr;  // taken from this object when created

  // Injected, required (the game scene binds them all): never null once injected.
  EventManager* eventManager = nullptr;
  DialogStack* dialogStack = nullptr;
  GameManager* gameManager = nullptr;
  engine::Input* input = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Show();
  void Close();

 private:
  bool open_ = false;
};

}  // namespace game
