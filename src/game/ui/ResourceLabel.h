#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FrameEndQueue.h"
#include "game/economy/ChangeDelegate.h"

namespace engine {
class Text;
}

namespace game {

class EventManager;
class Resource;

// One crystal balance on the HUD, in the shortened number format. Follows its record's change
// callback rather than the bus, so it sees every change, loading included; the text is rebuilt
// once at the end of a frame in which the balance changed, however many payouts it had.
class ResourceLabel : public engine::Component, private engine::FrameEndTask {
 public:
  Resource* value = nullptr;             // set in the scene: the record of one family
  engine::Text* label = nullptr;         // the label on its own object, taken when created
  EventManager* eventManager = nullptr;  // injected, required

  void Inject(engine::Container& c) override;
  // Takes the label and follows the record's OnChange.
  void Awake() override;
  // Shows the balance once.
  void Start() override;

  // Shows the balance now.
  void OnValueChange();

 private:
  void OnFrameEnd() override { OnValueChange(); }

  // The record may go before or after this label when the scene is torn down, so the handler
  // stays on the record and only checks that the label still lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool following_ = false;
};

}  // namespace game
