#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Container;
}  // namespace engine

namespace game {

class CrystalShop;
class FieldData;
class ResourceManager;

// Nudges the player to buy a cell: while the field is full and the next cell is affordable, its
// animation trigger "Anim" fires at most once every 5 seconds.
class TileAvailableIndicator : public engine::Component {
 public:
  static constexpr float kRepeatTime = 5.0f;

  float waitTime = 0.0f;  // seconds until the next check

  // Injected, required: never null once injected.
  ResourceManager* resourceManager = nullptr;
  CrystalShop* crystalShop = nullptr;
  FieldData* fieldData = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  void Update() override;

 private:
  bool NextCellAffordable() const;

  engine::Animator* animator_ = nullptr;
};

}  // namespace game
