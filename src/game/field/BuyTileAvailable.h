#pragma once

#include "engine/core/Component.h"

namespace engine {
class Container;
}

namespace game {

class CrystalShop;
class EventManager;
class FieldData;
class FieldDrawer;
class GameManager;
class ResourceManager;
class SkinController;

// In the second edition, places the first pay cell once the field is full and the next cell is
// affordable; from then on the game manager places each next one. The first placement is
// stored ("buy_tile_cell_visible"), so it happens at most once per game.
class BuyTileAvailable : public engine::Component {
 public:
  static constexpr const char* kVisibleKey = "buy_tile_cell_visible";

  bool buyTileCellVisible = false;

  // Injected, required: never null once injected.
  EventManager* eventManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CrystalShop* crystalShop = nullptr;
  FieldData* fieldData = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  GameManager* gameManager = nullptr;
  SkinController* skinController = nullptr;

  void Inject(engine::Container& c) override;
  // Reads the stored flag and listens for RESOURCE_VALUE_CHANGED, MERGE and ELEMENT_CREATED.
  void Awake() override;
  void OnDestroy() override;

  void CheckAvailability();

 private:
  bool NextCellAffordable() const;

  bool listening_ = false;
};

}  // namespace game
