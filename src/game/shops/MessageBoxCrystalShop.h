#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/EventManager.h"
#include "game/field/ElementType.h"

namespace engine {
class Canvas;
class Container;
class GameObject;
class Input;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class CloseButtonActivator;
class CommodityCatalog;
class CrystalShop;
class CrystalShopItem;
class Cursor;
class ElementDataManager;
class Footer;
class GameManager;
class ICrystalShopCommodity;
class DialogStack;
class MessageBox;
class ResourceManager;
class ShopAdverts;
struct GameConfig;

// The crystal shop dialog: a panel at the bottom of the screen with one horizontally scrolling
// row of goods, the bonus chest, the multiplier boost and every element of both families from
// index 1 upward. The rows are built once loading completes and live for the scene; each opening
// orders them and scrolls to what matters most (a fresh unlock, an advert good, or where the
// player left off). Closing after a real purchase asks for an interstitial.
//
// The field stays playable while the shop is open: the shop clears lockElementClicks after
// showing itself. The dialog is hidden by its canvas, so it keeps its per-frame update (the
// close control's timer, the last scroll position, the Back action).
class MessageBoxCrystalShop : public engine::Component {
 public:
  // Seconds of every scroll glide.
  static constexpr float kScrollTime = 0.2f;

  // Set in the scene.
  engine::ScrollRect* scrollRect = nullptr;
  engine::RectTransform* contentRectTransform = nullptr;
  Footer* footer = nullptr;  // found in the scene when left null
  engine::GameObject* buttonContainer = nullptr;
  engine::Prefab buttonPrefab{};  // one row with its CrystalShopItem
  engine::Color color1 = engine::Color::Hex(0x2E4A62);
  engine::Color color2 = engine::Color::Hex(0x375873);
  engine::Canvas* canvas = nullptr;  // the own canvas when left null
  engine::GameObject* selectedButton = nullptr;
  engine::GameObject* backBtn = nullptr;
  CloseButtonActivator* buttonClose = nullptr;
  // Row width plus the gap between two rows, in canvas units.
  float rowStep = 300.0f;

  // Injected, required but for adProvider: never null once injected.
  GameConfig* config = nullptr;
  GameManager* gameManager = nullptr;
  EventManager* eventManager = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  CrystalShop* crystalShop = nullptr;
  Cursor* cursor = nullptr;
  engine::Container* container = nullptr;
  ShopAdverts* adProvider = nullptr;  // optional: a build without adverts binds none
  ResourceManager* resourceManager = nullptr;
  CommodityCatalog* commodities = nullptr;
  engine::Input* input = nullptr;
  // Which dialog a Back press belongs to: only the one on top closes.
  DialogStack* dialogStack = nullptr;

  bool colorTrigger = false;
  MessageBox* messageBox = nullptr;
  // The rows in display order.
  std::vector<CrystalShopItem*> buttons{};
  float lastOpenedPos = 0.0f;
  bool elementIsPurchased = false;
  bool elementIsPurchasedTutShop = false;
  bool newElementOpened = false;
  int needScroll = 0;

  void Inject(engine::Container& c) override;
  // Takes the dialog framework's box and the canvas, hides the dialog and starts listening.
  void Awake() override;
  // Advances the close control, keeps the scroll position, closes on Back, lets the cursor
  // follow the keyboard or controller selection and runs the scroll deferred from Show.
  void Update() override;

  // Bound to the entry button.
  void Show();
  // Bound to the close control and the Back action.
  void Close();
  bool IsOpen() const;

  // Builds every row anew (LOADNIG_COMPLETED); raises CRYSTAL_SHOP_FILED.
  void CreateButtons();
  // Moves the bonus chest, then the boost, to position 2 × GetMaxLocked() − 1 when that is
  // positive, and lays the rows out in list order.
  void SortButtons();
  // The highest element index that can be bought: each family's best minus 3, at least 0.
  int32_t GetMaxLocked() const;
  // color1 and color2 in turn.
  engine::Color CurrentButtonColor();

  // Scroll requests, each ignored while the dialog is closed.
  void ScrollToSelected();
  void ScrollToMaxItem();
  void ScrollToAdItem();
  void ScrollToAvailableItem();
  void ScrollToLastItem();

  // For the shop tutorial: the first element row in NORMAL mode whose price is affordable,
  // marked as the tutorial's row; null while the dialog is closed or when there is none.
  engine::GameObject* GetAvailableItem();
  // The shop tutorial calls it; it changes nothing.
  void SetTutorialMode(bool tutMode);
  // Switches the buttons of every row the tutorial did not mark.
  void SetEnabledNonTutorialButtons(bool enabled);

  // The row of an element, or null.
  CrystalShopItem* FindElementRow(ElementId id) const;
  // The name of a row for the driver: CrystalShopItem_Inanimate_3, CrystalShopItem_BonusChest.
  static std::string RowName(const CrystalShopItem& row);

 private:
  template <class Commodity>
  void CreateNewButton(std::unique_ptr<Commodity> commodity, std::string name);
  void AddRow(CrystalShopItem& row);
  void LayoutRows();
  void DeferredScroll();
  void StoreNewElementEvent();
  void OnElementPurchased() { elementIsPurchased = true; }
  void OnElementPurchasedTutorial() { elementIsPurchasedTutShop = true; }
  bool IsElementRow(const CrystalShopItem& row) const;
  // The first row found, or -1.
  int FirstAffordableElementRow() const;
  void ScrollContentTo(float x);
  void FollowInputSelection();

  ScopedListener listeners_[4]{};
  ScopedListener selection_{};
  engine::TweenHandle scroll_{};
  bool pendingScroll_ = false;
  const void* lastSelected_ = nullptr;
};

}  // namespace game
