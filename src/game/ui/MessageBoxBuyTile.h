#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "game/economy/CrystalPrice.h"

namespace engine {
class Button;
class Canvas;
class Container;
class Image;
class Input;
class SpriteLibrary;
class Text;
}  // namespace engine

namespace game {

class AdProvider;
class CheatManager;
class Cursor;
class CrystalShop;
class DialogStack;
class ElementDataManager;
class EventManager;
class ExperienceManager;
class FieldData;
class GameManager;
class MessageBox;
class ResourceManager;
class SkinController;

// Sells the next field cell: for crystals (the crystal form) or, to a player whose field is still
// small and who cannot afford the cell, for one watched rewarded video (the advert form). Opened
// by SHOW_BUY_TILE_MESSAGEBOX / SHOW_BUY_TILE_MESSAGEBOX_ADMODE when a chest is wanted on a full
// field, and in the second edition by a tap on the pay cell. Beside a MessageBox on its own
// dialog canvas.
//
// The crystal form's buy button follows the balance while the dialog is open (it listens for
// RESOURCE_VALUE_CHANGED only between Show and Close), so income that makes the cell affordable
// enables it at once. In the second edition the purchase goes to the confirmation callback (the
// game manager's BuyCellAndCreateNewPayCell, which buys the cell under the pay cell and places the
// next one) instead of the crystal shop.
class MessageBoxBuyTile : public engine::Component {
 public:
  // Set in the scene.
  engine::Button* buttonOk = nullptr;      // the crystal form's buy button
  engine::Button* buttonAd = nullptr;      // the advert form's watch-video button (optional)
  engine::Image* grassImage = nullptr;     // shown when the next cell is a grass cell (optional)
  engine::Image* resourceImage = nullptr;  // the icon of the price's currency
  engine::Text* priceLabel = nullptr;
  // Taken from this object when created.
  engine::Canvas* canvas = nullptr;
  MessageBox* messageBox = nullptr;

  // Injected, required but for adProvider: never null once injected.
  GameManager* gameManager = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CrystalShop* crystalShop = nullptr;
  FieldData* fieldData = nullptr;
  EventManager* eventManager = nullptr;
  Cursor* cursor = nullptr;
  SkinController* skinController = nullptr;
  AdProvider* adProvider = nullptr;  // optional: a build without adverts binds none
  ExperienceManager* experienceManager = nullptr;
  engine::SpriteLibrary* sprites = nullptr;
  DialogStack* dialogStack = nullptr;
  engine::Input* input = nullptr;
  CheatManager* cheatManager = nullptr;  // in cheat mode the buy button always takes taps

  // The price of the next cell, taken when the dialog opens.
  CrystalPrice price{};
  // When set, confirming hands the purchase to it (free: after a video) instead of the shop.
  std::function<void(bool free)> buyTileCallback{};
  bool adMode = false;  // false: crystal form; true: advert form

  void Inject(engine::Container& c) override;
  // Finds the MessageBox and the canvas and starts listening for the two opening events.
  void Awake() override;
  void OnDestroy() override;
  // Back closes the dialog while it is the one on top.
  void Update() override;

  // The two bus events: the callback by edition (the game manager's purchase in the second,
  // none in the default), then Show(false) or Show(true).
  void ShowCrystalMode();
  void ShowAdMode();
  // Sets the callback, then Show(mode). The pay cell's way in.
  void Show(std::function<void(bool free)> callback, bool mode);
  // Opens the dialog in the crystal form (false) or the advert form (true).
  void Show(bool mode);
  // Confirms: closes, then buys the cell (free after a video) through the callback or the shop.
  // Only while open, so a double press buys one cell.
  void OK(bool free);
  // Asks for a rewarded video; Give runs only when it was watched to its end. Without a video
  // nothing is given and the dialog stays open.
  void Ad();
  // The rewarded video's reward: OK(true), or the free cell alone when the dialog was closed
  // while the video played.
  void Give();
  // Cancels: stops following the balance, asks for an interstitial from level 2, closes. Only
  // while open.
  void Close();
  // The buy button of the crystal form, interactable when the price is covered; the watch-video
  // button of the advert form.
  void UpdateOKButtonState();

 private:
  // The cell, through the callback or the shop.
  void Buy(bool free);
  // The second edition buys the cell under the pay cell through the game manager.
  std::function<void(bool)> EditionCallback() const;
  bool CheatEnabled() const;
  bool listening_ = false;  // open: between Show and Close
};

}  // namespace game
