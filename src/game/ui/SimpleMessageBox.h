#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Container;
class Text;
}  // namespace engine

namespace game {

class EventManager;
class MessageBox;

// A dialog with one message, beside a MessageBox on the same object. It has no close of its own:
// its close control calls the MessageBox's Close.
class SimpleMessageBox : public engine::Component {
 public:
  engine::Text* title = nullptr;         // set in the scene: shows the message
  MessageBox* messageBox = nullptr;      // taken from this object when it wakes
  EventManager* eventManager = nullptr;  // injected, required

  void Inject(engine::Container& c) override;
  void Awake() override;

  // Puts message on the title label (when there is one), then opens the dialog.
  void Show(const std::string& message);
  // Shows the localised "no_more_space".
  void NoMoreSpaceMessage();
};

}  // namespace game
