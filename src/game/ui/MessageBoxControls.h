#pragma once

#include "engine/core/Component.h"

namespace engine {
class Container;
class Input;
}  // namespace engine

namespace game {

class DialogStack;
class MessageBox;

// The keys and controller buttons that play the game, opened from the options ("Controls") over
// them; Close or Back returns to the options. Its lines are the key legend's (KeyLegend), set in
// the scene.
class MessageBoxControls : public engine::Component {
 public:
  MessageBox* messageBox = nullptr;  // taken from this object when created

  // Injected, required: never null once injected.
  DialogStack* dialogStack = nullptr;
  engine::Input* input = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  // Back closes the dialog while it is the one on top.
  void Update() override;

  void Show();
  void Close();

 private:
  bool open_ = false;
};

}  // namespace game
