#pragma once

#include "engine/core/Component.h"

namespace engine {
class Container;
class Image;
class Input;
}  // namespace engine

namespace game {

class Cursor;
class DialogStack;
class Element;
class EventManager;
class FieldDrawer;
class GameManager;
class MessageBox;

// Asks whether an element the player dropped beside the field should really be destroyed. Opened
// by ASK_TO_DESTROY_ELEMENT; the element is the game manager's selected element (the one pressed
// to start the drag), which waits where it was dropped, still standing on its cell. Confirming
// destroys it; cancelling (the close control, or Back) sends it back to its cell. Either way the
// field's destroy icon goes away. Beside a MessageBox on its own dialog canvas.
class MessageBoxDestroyElement : public engine::Component {
 public:
  MessageBox* messageBox = nullptr;  // taken from this object when created
  Element* element = nullptr;        // the element in question, from Show until OK or the next Show
  // Set in the scene; optional: shows the element in question, so the player sees what goes.
  engine::Image* elementImage = nullptr;

  // Injected, required (the game scene binds them all): never null once injected.
  GameManager* gameManager = nullptr;
  EventManager* eventManager = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  Cursor* cursor = nullptr;
  DialogStack* dialogStack = nullptr;
  engine::Input* input = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  void OnDestroy() override;
  // Back cancels while the dialog is the one on top.
  void Update() override;

  // Opens the dialog for the selected element.
  void Show();
  // Destroys the element, then closes. Only while open: a press on a window that is already
  // shrinking away does nothing.
  void OK();
  // Hides the destroy icon, sends the element back to its cell, closes. Only while open.
  void Close();

 private:
  // The element, when it is still on the field (an element that left it in the meantime is
  // neither destroyed nor moved again).
  Element* LiveElement() const;
  bool open_ = false;
};

}  // namespace game
