#pragma once

#include "engine/core/Component.h"

namespace engine {
class Container;
}

namespace game {

class Cell;
class CrystalShop;
class EventManager;
class FieldData;
class FieldDrawer;
class GameManager;
class MessageBoxBuyTile;
class SaveLoad;

// The next cell for sale, shown on the field in the second edition. A tap opens the buy-cell
// dialog in its crystal form with the game manager's purchase as the confirmation.
class PayCell : public engine::Component {
 public:
  // Set in the scene (the dialog) and by CreatePayCell (the cell).
  MessageBoxBuyTile* buyTileMessageBox = nullptr;
  Cell* cell = nullptr;

  // Injected, required: never null once injected.
  GameManager* gameManager = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  FieldData* fieldData = nullptr;
  SaveLoad* saveLoad = nullptr;
  CrystalShop* crystalShop = nullptr;
  EventManager* eventManager = nullptr;

  void Inject(engine::Container& c) override;

  // Opens the buy-cell dialog; ignored while a dialog is open. A pointer's release taps, and so
  // does a key or a controller confirming the pay cell's field selection.
  void Tap();
  bool WantsPointer() const override { return true; }
  void OnPointerUp(const engine::PointerEventData& eventData) override;
};

}  // namespace game
