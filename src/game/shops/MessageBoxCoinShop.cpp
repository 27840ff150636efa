/*
 * Builds and runs the coin shop dialog. When loading completes, CreateButtons turns each catalogue
 * good sold for coins into a row, stacked downwards and linked for up and down navigation. Show
 * opens the box and listens for selection changes, Update follows Back and the input selection,
 * and Close undoes this and may ask for an interstitial. The cursor's target is remembered in
 * selectedButton, so the next opening starts from the row used last. Being open is read from the
 * canvas and not stored separately.
 */
#include "game/shops/MessageBoxCoinShop.h"

#include <algorithm>
#include <cassert>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/field/Cursor.h"
#include "game/services/AudioManager.h"
#include "game/shops/CoinShop.h"
#include "game/shops/CoinShopItem.h"
#include "game/shops/CommodityCatalog.h"
#include "game/shops/ShopAdverts.h"
#include "game/shops/ShopDialog.h"
#include "game/ui/DialogStack.h"
#include "game/ui/Footer.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxCoinShop::Inject(engine::Container& c) {
  commodities = &c.Get<CommodityCatalog>();
  eventManager = &c.Get<EventManager>();
  audioManager = &c.Get<AudioManager>();
  cursor = &c.Get<Cursor>();
  coinShop = &c.Get<CoinShop>();
  coinsManager = &c.Get<CoinsManager>();
  experienceManager = &c.Get<ExperienceManager>();
  // Resolved rather than fetched with Get because adverts are optional; Close checks the pointer
  // before using it.
  adProvider = c.Resolve<ShopAdverts>();
  container = &c;
  input = &c.Get<engine::Input>();
  dialogStack = &c.Get<DialogStack>();
}

void MessageBoxCoinShop::Awake() {
  if (messageBox == nullptr) {
    // The own components and the footer are looked up only where the scene left the reference
    // null, so values set there win.
    messageBox = gameObject().GetComponent<MessageBox>();
  }
  if (canvas == nullptr) {
    canvas = gameObject().GetComponent<engine::Canvas>();
  }
  if (footer == nullptr) {
    footer = scene().FindObjectOfType<Footer>(/*includeInactive=*/true);
  }
  loaded_ = ScopedListener(*eventManager, GameEvent::LOADNIG_COMPLETED, this,
                           &MessageBoxCoinShop::CreateButtons);
}

void MessageBoxCoinShop::OnEnable() {
  // bound_ is not cleared again, so switching the object off and on keeps the one CLOSE_COIN_SHOP
  // subscription.
  if (bound_) {
    return;
  }
  bound_ = true;
  close_ =
      ScopedListener(*eventManager, GameEvent::CLOSE_COIN_SHOP, this, &MessageBoxCoinShop::Close);
}

bool MessageBoxCoinShop::IsOpen() const {
  return canvas != nullptr && canvas->enabled();
}

void MessageBoxCoinShop::Update() {
  if (!IsOpen()) {
    return;
  }
  if (ShopBackPressed(messageBox, IsOpen(), *input, *dialogStack)) {
    Close();
    // Returning here keeps the cursor from being moved by a selection in a dialog that has just
    // closed.
    return;
  }
  FollowInputSelection();
}

void MessageBoxCoinShop::FollowInputSelection() {
  engine::Button* selected = ChangedSelection(*input, lastSelected_);
  // Only the rows' own buy buttons move the cursor; a selection elsewhere, such as another
  // dialog's button, is ignored.
  if (selected != nullptr && std::find(buttons.begin(), buttons.end(), selected) != buttons.end()) {
    cursor->SetTarget(&selected->gameObject());
  }
}

void MessageBoxCoinShop::CreateButtons() {
  // Old rows go first, so a repeated LOADNIG_COMPLETED replaces the list instead of adding to it.
  for (CoinShopItem* row : coinShopItems) {
    scene().Destroy(row->gameObject());
  }
  buttons.clear();
  coinShopItems.clear();
  colorTrigger = false;
  if (!buttonPrefab || buttonContainer == nullptr) {
    engine::Log::Error("coin shop: the dialog has no row template; no rows are built");
    return;
  }
  for (const Commodity& good : commodities->commodities()) {
    if (!IsSoldForCoins(good.type)) {
      continue;
    }
    engine::GameObject& o = container->Instantiate(buttonPrefab, buttonContainer);
    o.SetName("CoinShopItem_" + good.name);
    o.transform().localScale = engine::Vector3::One();
    o.transform().localPosition = {0.0f, 0.0f, 0.0f};
    CoinShopItem* row = o.GetComponent<CoinShopItem>();
    assert(row != nullptr && "the row template carries a CoinShopItem");
    // The row keeps a pointer to the catalogue's entry, not a copy, so the entry has to stay in
    // place as long as the row exists.
    row->commodity = &good;
    row->messageBoxCoinShop = this;
    if (auto* background = o.GetComponent<engine::Image>()) {
      background->color = colorTrigger ? color2 : color1;
    }
    colorTrigger = !colorTrigger;
    if (auto* rect = o.GetComponent<engine::RectTransform>()) {
      rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
      rect->pivot = {0.5f, 1.0f};
      // The row is not in the list yet, so the list's size is its index: at the default step of
      // 230 the third row sits at y = -460.
      rect->SetAnchoredPosition({0.0f, -static_cast<float>(coinShopItems.size()) * rowStep});
    }
    if (row->buyButton != nullptr) {
      // Links run between rows that have a buy button, so a row without one is stepped over and
      // buttons can be shorter than coinShopItems.
      if (!buttons.empty()) {
        buttons.back()->SetNeighbour(engine::MoveDirection::Down, row->buyButton);
        row->buyButton->SetNeighbour(engine::MoveDirection::Up, buttons.back());
      }
      buttons.push_back(row->buyButton);
    }
    coinShopItems.push_back(row);
  }
  if (contentRectTransform != nullptr) {
    // The scrolled height covers the rows exactly: five rows at 230 give 1150.
    contentRectTransform->sizeDelta.y = static_cast<float>(coinShopItems.size()) * rowStep;
  }
  if (coinShopItems.empty()) {
    engine::Log::Error(
        "coin shop: the commodity list holds no multiplier or time warp for coins; the shop is "
        "empty");
  }
  selectedButton = buttons.empty() ? nullptr : &buttons.front()->gameObject();
}

engine::GameObject* MessageBoxCoinShop::GetDefaultButton() {
  return buttons.empty() ? nullptr : &buttons.front()->gameObject();
}

void MessageBoxCoinShop::Show() {
  engine::GameObject* target = selectedButton != nullptr ? selectedButton : GetDefaultButton();
  if (messageBox != nullptr && messageBox->window != nullptr) {
    // A tween left on the window, say from the last closing, would otherwise go on moving it while
    // it opens.
    app().tweens().KillTweensOf(messageBox->window);
  }
  // Subscribed only while the dialog is open; Close resets it, so selection changes elsewhere do
  // not scroll this list.
  selection_ = ScopedListener(*eventManager, GameEvent::UI_SELECTION_CHANGED, this,
                              &MessageBoxCoinShop::ScrollToSelected);
  ShowShopBox(messageBox, canvas, target);
  if (target != nullptr) {
    // Remembering the opening selection gives FollowInputSelection its starting point for noticing
    // a change.
    lastSelected_ = SelectOnOpen(*target, *cursor, *input);
  }
  eventManager->TriggerEvent(GameEvent::COIN_SHOP_OPENED);
}

void MessageBoxCoinShop::Close() {
  if (!IsOpen()) {
    return;  // CLOSE_COIN_SHOP also comes from purchases made elsewhere
  }
  selection_.Reset();
  if (footer != nullptr) {
    footer->Show();
  }
  // Level 1 closes without an advert and level 2 is the first to ask. The request is not forced,
  // so the adverts service may turn it down.
  if (experienceManager->Level() >= kInterstitialLevel && adProvider != nullptr) {
    adProvider->ShowInterstitial(Placements::COIN_SHOP_CLOSE, /*forceShow=*/false, {});
  }
  CloseShopBox(messageBox, canvas);
}

void MessageBoxCoinShop::ScrollToSelected() {
  if (!IsOpen()) {
    return;
  }
  // The cursor's target takes precedence over the remembered one and replaces it, which is how the
  // last used row is kept for the next Show.
  if (cursor->Target() != nullptr) {
    selectedButton = cursor->Target();
  }
  if (selectedButton == nullptr || scrollRect == nullptr || contentRectTransform == nullptr) {
    return;
  }
  const auto* target = selectedButton->GetComponent<engine::RectTransform>();
  if (target == nullptr) {
    return;
  }
  // The running scroll is stopped first, or two tweens would write the content's position at once.
  scroll_.Kill();
  // The lambdas capture this local pointer and not the dialog, and the tween is linked to the same
  // object that they move.
  engine::RectTransform* content = contentRectTransform;
  scroll_ = app()
                .tweens()
                .AnchorPosY([content] { return content->anchoredPosition(); },
                            [content](engine::Vector2 v) { content->SetAnchoredPosition(v); },
                            scrollRect->AnchoredPositionShowing(*target).y, kScrollTime)
                .SetLink(content->gameObject());
}

void MessageBoxCoinShop::OnItemPurchased() {
  audioManager->PlaySoundFX(ItemPurchasedFX);
  Close();
}

}  // namespace game
