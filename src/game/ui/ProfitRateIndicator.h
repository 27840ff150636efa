#pragma once

#include <array>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"
#include "game/field/ElementType.h"

namespace engine {
class Text;
}

namespace game {

class BoostManager;
class FieldData;

// One family's income per second with the multiplier applied, e.g. "12.5/s". Refreshes when
// elements are unpacked, destroyed or merged, when progress has loaded and when the multiplier
// changes; it does not show anything of its own before the first of those.
class ProfitRateIndicator : public engine::Component {
 public:
  engine::Text* label = nullptr;              // the label on its own object, taken when it starts
  ElementType type = ElementType::Inanimate;  // set in the scene
  EventManager* eventManager = nullptr;
  FieldData* fieldData = nullptr;
  BoostManager* boostManager = nullptr;

  void Inject(engine::Container& c) override;
  void Start() override;

  void UpdateIndicator();

 private:
  std::array<ScopedListener, 5> listeners_{};
};

}  // namespace game
