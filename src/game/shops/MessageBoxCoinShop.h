#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/EventManager.h"
#include "game/ui/IMessageBox.h"

namespace engine {
class Button;
class Canvas;
class Container;
class GameObject;
class Input;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class AudioManager;
class CoinShop;
class CoinShopItem;
class CoinsManager;
class CommodityCatalog;
class Cursor;
class ExperienceManager;
class Footer;
class DialogStack;
class MessageBox;
class ShopAdverts;
class SoundFX;

// The coin shop dialog: a vertically scrolling list with one row per coin-priced good, in the
// order of the edition's list. A successful purchase closes it (CLOSE_COIN_SHOP); a refused one
// leaves it open. Closing at player level 2 and above asks for an interstitial, which the shop's
// 30-second pause after any purchase try holds back.
class MessageBoxCoinShop : public engine::Component, public IMessageBox {
 public:
  static constexpr float kScrollTime = 0.2f;
  static constexpr int32_t kInterstitialLevel = 2;

  // Set in the scene.
  engine::ScrollRect* scrollRect = nullptr;
  engine::RectTransform* contentRectTransform = nullptr;
  Footer* footer = nullptr;  // found in the scene when left null
  engine::GameObject* buttonContainer = nullptr;
  engine::Prefab buttonPrefab{};  // one row with its CoinShopItem
  engine::Color color1 = engine::Color::Hex(0x2E4A62);
  engine::Color color2 = engine::Color::Hex(0x375873);
  const SoundFX* ItemPurchasedFX = nullptr;
  engine::Canvas* canvas = nullptr;  // the own canvas when left null
  MessageBox* messageBox = nullptr;  // the own MessageBox when left null
  engine::GameObject* selectedButton = nullptr;
  // Row height plus the gap between two rows, in canvas units.
  float rowStep = 230.0f;

  // Injected, required but for adProvider: never null once injected.
  CommodityCatalog* commodities = nullptr;
  EventManager* eventManager = nullptr;
  AudioManager* audioManager = nullptr;
  Cursor* cursor = nullptr;
  CoinShop* coinShop = nullptr;
  CoinsManager* coinsManager = nullptr;
  ExperienceManager* experienceManager = nullptr;
  ShopAdverts* adProvider = nullptr;  // optional: a build without adverts binds none
  engine::Container* container = nullptr;
  engine::Input* input = nullptr;
  // Which dialog a Back press belongs to: only the one on top closes.
  DialogStack* dialogStack = nullptr;

  bool colorTrigger = false;
  std::vector<engine::Button*> buttons{};
  std::vector<CoinShopItem*> coinShopItems{};

  void Inject(engine::Container& c) override;
  void Awake() override;
  void OnEnable() override;
  // Closes on Back while open and lets the cursor follow the keyboard or controller selection.
  void Update() override;

  void Show() override;
  void Close() override;
  engine::GameObject* GetDefaultButton() override;
  bool IsOpen() const;

  // Builds one row per coin-priced good (LOADNIG_COMPLETED). A list without one leaves the shop
  // empty and says so in the log.
  void CreateButtons();
  void ScrollToSelected();
  // Plays the purchase sound and closes.
  void OnItemPurchased();

 private:
  void FollowInputSelection();

  ScopedListener loaded_{};
  ScopedListener close_{};
  ScopedListener selection_{};
  engine::TweenHandle scroll_{};
  const void* lastSelected_ = nullptr;
  bool bound_ = false;
};

}  // namespace game
