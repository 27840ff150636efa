#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Container;
class GameObject;
}  // namespace engine

namespace game {

class CrystalShop;
class FieldData;
class ResourceManager;

// Nudges the player to buy a cell: while the field is full and the next cell is affordable, its
// animation trigger "Anim" fires at most once every 5 seconds.
//
// The nudge needs something to see: `mark` (the HUD puts it on the chest button, whose tap on a
// full field offers the cell) shows exactly while the cell can be bought, and the trigger pulses
// it. Without a mark the indicator only fires its trigger.
class TileAvailableIndicator : public engine::Component {
 public:
  static constexpr float kRepeatTime = 5.0f;

  float waitTime = 0.0f;               // seconds until the next check
  engine::GameObject* mark = nullptr;  // set in the scene; optional

  // Injected, required: never null once injected.
  ResourceManager* resourceManager = nullptr;
  CrystalShop* crystalShop = nullptr;
  FieldData* fieldData = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  void Update() override;

 private:
  bool NextCellAffordable() const;
  // The cell can be bought now: the field is full and the next cell is affordable.
  bool CellOnOffer() const;

  engine::Animator* animator_ = nullptr;
};

}  // namespace game
