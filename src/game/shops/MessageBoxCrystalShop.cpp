/*
 * Builds the crystal shop's horizontal list and runs its dialog. CreateButtons makes the rows once
 * loading completes: the two advert goods first, then the elements by index. Each Show re-sorts
 * the advert goods to suit the player's progress and leaves the choice of scroll target to the
 * next Update. The scroll methods share one pattern: set selectedButton and the cursor, then let
 * ScrollToSelected move the content through a single tween. Close decides between an interstitial
 * and resetting an unfinished shop tutorial, based on the purchase flags that Show cleared.
 */
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/core/MyDebug.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cursor.h"
#include "game/field/ElementDataManager.h"
#include "game/shops/CommodityCatalog.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/CrystalShopCommodityBonusChest.h"
#include "game/shops/CrystalShopCommodityElement.h"
#include "game/shops/CrystalShopCommodityMultiplierBoost.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ShopAdverts.h"
#include "game/shops/ShopDialog.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/DialogStack.h"
#include "game/ui/Footer.h"
#include "game/ui/MessageBox.h"

namespace game {

namespace {

// The tutorial counts as finished only when this key holds 1; a missing key reads as 0 and so as
// unfinished.
constexpr const char* kShopTutorialCompleteKey = "tutorial05";
constexpr const char* kShopTutorialStepKey = "tutorial04";

// A row without a good (not built yet) sorts and names as an element row, as it did.
ICrystalShopCommodity::Kind KindOf(const CrystalShopItem& row) {
  return row.commodity != nullptr ? row.commodity->kind() : ICrystalShopCommodity::Kind::Element;
}

const char* FamilyName(ElementType type) {
  return type == ElementType::Life ? "Life" : "Inanimate";
}

}  // namespace

void MessageBoxCrystalShop::Inject(engine::Container& c) {
  config = &c.Get<GameConfig>();
  gameManager = &c.Get<GameManager>();
  eventManager = &c.Get<EventManager>();
  elementDataManager = &c.Get<ElementDataManager>();
  crystalShop = &c.Get<CrystalShop>();
  cursor = &c.Get<Cursor>();
  container = &c;
  // Optional, unlike the Get calls around it, so Close checks it for null.
  adProvider = c.Resolve<ShopAdverts>();
  resourceManager = &c.Get<ResourceManager>();
  commodities = &c.Get<CommodityCatalog>();
  input = &c.Get<engine::Input>();
  dialogStack = &c.Get<DialogStack>();
}

void MessageBoxCrystalShop::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  if (canvas == nullptr) {
    canvas = gameObject().GetComponent<engine::Canvas>();
  }
  if (canvas != nullptr) {
    // The dialog starts closed, since IsOpen reads this flag.
    canvas->SetEnabled(false);
  }
  if (footer == nullptr) {
    footer = scene().FindObjectOfType<Footer>(/*includeInactive=*/true);
  }
  using Self = MessageBoxCrystalShop;
  EventManager& bus = *eventManager;
  // Rows are built on this event and not in Awake, once the game reports that loading is complete.
  listeners_[0] = ScopedListener(bus, GameEvent::LOADNIG_COMPLETED, this, &Self::CreateButtons);
  listeners_[1] =
      ScopedListener(bus, GameEvent::ELEMENT_PURCHASED, this, &Self::OnElementPurchased);
  listeners_[2] = ScopedListener(bus, GameEvent::ELEMENT_PURCHASED_TUTORIAL_SHOP, this,
                                 &Self::OnElementPurchasedTutorial);
  listeners_[3] =
      ScopedListener(bus, GameEvent::NEW_ELEMENT_UNLOCKED, this, &Self::StoreNewElementEvent);
  lastOpenedPos = 0.0f;
  newElementOpened = false;
  needScroll = 0;
}

bool MessageBoxCrystalShop::IsOpen() const {
  return canvas != nullptr && canvas->enabled();
}

void MessageBoxCrystalShop::Update() {
  // The close button's timer and the list position are updated before the open check, so both also
  // go on while the dialog is closed.
  if (buttonClose != nullptr) {
    buttonClose->UpdateTimer();
  }
  if (contentRectTransform != nullptr) {
    lastOpenedPos = contentRectTransform->anchoredPosition().x;
  }
  if (!IsOpen()) {
    return;
  }
  if (ShopBackPressed(messageBox, IsOpen(), *input, *dialogStack)) {
    Close();
    return;
  }
  FollowInputSelection();
  if (pendingScroll_) {
    // Cleared before the call, so one Show leads to one deferred scroll.
    pendingScroll_ = false;
    DeferredScroll();
  }
}

void MessageBoxCrystalShop::FollowInputSelection() {
  engine::Button* selected = ChangedSelection(*input, lastSelected_);
  if (selected == nullptr) {
    return;
  }
  // The cursor, and so the list, follows it.
  for (CrystalShopItem* row : buttons) {
    if (row->button == selected) {
      // The cursor is given the whole row and not its button, because ScrollToSelected measures
      // the target's rectangle to centre it.
      cursor->SetTarget(&row->gameObject());
      return;
    }
  }
}

// ---- Rows ----

engine::Color MessageBoxCrystalShop::CurrentButtonColor() {
  // Each call flips the trigger, so it has to be called exactly once per row for the stripes to
  // alternate.
  const engine::Color color = colorTrigger ? color2 : color1;
  colorTrigger = !colorTrigger;
  return color;
}

std::string MessageBoxCrystalShop::RowName(const CrystalShopItem& row) {
  switch (KindOf(row)) {
    case ICrystalShopCommodity::Kind::BonusChest:
      return "CrystalShopItem_BonusChest";
    case ICrystalShopCommodity::Kind::MultiplierBoost:
      return "CrystalShopItem_MultiplierBoost";
    case ICrystalShopCommodity::Kind::Element:
      break;
  }
  // Element rows, and rows that have no good yet, are named by family and index: Life with index 3
  // gives "CrystalShopItem_Life_3".
  return std::string("CrystalShopItem_") + FamilyName(row.elementId.type) + "_" +
         std::to_string(row.elementId.index);
}

// Stricter than KindOf, which counts a row without a good as an element. Price lookups and
// scrolling need a row that really sells one.
bool MessageBoxCrystalShop::IsElementRow(const CrystalShopItem& row) const {
  return row.commodity != nullptr && KindOf(row) == ICrystalShopCommodity::Kind::Element;
}

template <class Commodity>
void MessageBoxCrystalShop::CreateNewButton(std::unique_ptr<Commodity> commodity,
                                            std::string name) {
  engine::GameObject& o = container->Instantiate(buttonPrefab, buttonContainer);
  o.SetName(std::move(name));
  o.transform().localScale = engine::Vector3::One();
  o.transform().localPosition = {0.0f, 0.0f, 0.0f};
  CrystalShopItem* row = o.GetComponent<CrystalShopItem>();
  assert(row != nullptr && "the row template carries a CrystalShopItem");
  // The commodity gets its dependencies before the row takes it over, because the row's Start
  // calls Init on it.
  container->Inject(*commodity);
  row->commodity = std::move(commodity);
  AddRow(*row);
}

void MessageBoxCrystalShop::AddRow(CrystalShopItem& row) {
  if (row.background != nullptr) {
    row.background->color = CurrentButtonColor();
  }
  // Links the row to the one added before it, so this has to run before the push_back below. If
  // either row lacks a button, the pair stays unlinked.
  if (!buttons.empty() && row.button != nullptr && buttons.back()->button != nullptr) {
    buttons.back()->button->SetNeighbour(engine::MoveDirection::Right, row.button);
    row.button->SetNeighbour(engine::MoveDirection::Left, buttons.back()->button);
  }
  buttons.push_back(&row);
}

void MessageBoxCrystalShop::CreateButtons() {
  // A repeated LOADNIG_COMPLETED rebuilds the list from nothing, and resetting the trigger starts
  // the stripes with color1 again.
  for (CrystalShopItem* row : buttons) {
    scene().Destroy(row->gameObject());
  }
  buttons.clear();
  colorTrigger = false;
  if (!buttonPrefab || buttonContainer == nullptr) {
    engine::Log::Error("crystal shop: the dialog has no row template; no rows are built");
    return;
  }
  // An advert good gets a row only if the catalogue lists it.
  if (commodities->Find(CommodityType::BONUS_CHEST_FOR_AD) != nullptr) {
    CreateNewButton(std::make_unique<CrystalShopCommodityBonusChest>(),
                    "CrystalShopItem_BonusChest");
  }
  if (commodities->Find(CommodityType::MULTIPLIER_FOR_AD) != nullptr) {
    CreateNewButton(std::make_unique<CrystalShopCommodityMultiplierBoost>(),
                    "CrystalShopItem_MultiplierBoost");
  }
  // Walks the families side by side, starting at index 1, and stops at the first index that no
  // family has. Families of 3 and 2 elements give the indices 1, 1, 2, 2, 3, and the pass for 4
  // ends the loop. A family that ends early does not cut the other one short.
  for (int32_t index = 1;; ++index) {
    bool any = false;
    for (const ElementData& family : elementDataManager->data) {
      const ElementId id{family.type, index};
      if (elementDataManager->GetElementData(id) == nullptr) {
        continue;
      }
      any = true;
      CreateNewButton(
          std::make_unique<CrystalShopCommodityElement>(id),
          std::string("CrystalShopItem_") + FamilyName(family.type) + "_" + std::to_string(index));
      // CreateNewButton has just appended the row, so back() is the one for this id.
      // FindElementRow and the price lookups depend on this value.
      buttons.back()->elementId = id;
    }
    if (!any) {
      break;
    }
  }
  LayoutRows();
  selectedButton = buttons.empty() ? nullptr : &buttons.front()->gameObject();
  // Raised after the rows are laid out and the default selection is set, so listeners find a
  // complete list. The shop's attention mark checks availability on it.
  eventManager->TriggerEvent(GameEvent::CRYSTAL_SHOP_FILED);
}

void MessageBoxCrystalShop::LayoutRows() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject& o = buttons[i]->gameObject();
    // Moving each row to the end in turn leaves the sibling order equal to the order in buttons.
    o.SetAsLastSibling();
    o.transform().localScale = engine::Vector3::One();
    if (auto* rect = o.GetComponent<engine::RectTransform>()) {
      rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
      rect->pivot = {0.0f, 0.5f};
      // Rows are anchored at the content's left edge, so row 0 is at x = 0 and row 3 at three
      // steps. The content width below covers all rows exactly.
      rect->SetAnchoredPosition({static_cast<float>(i) * rowStep, 0.0f});
    }
  }
  if (contentRectTransform != nullptr) {
    contentRectTransform->sizeDelta.x = static_cast<float>(buttons.size()) * rowStep;
  }
}

// Takes the family that is further ahead, less three, and never goes below zero: best indices of 8
// and 6 give 5, while 3 and 2 give 0.
int32_t MessageBoxCrystalShop::GetMaxLocked() const {
  const int32_t life = elementDataManager->GetMaxUnlocked(ElementType::Life) - 3;
  const int32_t inanimate = elementDataManager->GetMaxUnlocked(ElementType::Inanimate) - 3;
  return std::max({life, inanimate, 0});
}

void MessageBoxCrystalShop::SortButtons() {
  // With two rows per index this is the place just short of the newest part of the list. A result
  // of 5 from GetMaxLocked gives k = 9; 0 gives -1 and 1 gives 1, so early on the advert goods
  // stay at the front.
  const int32_t k = 2 * GetMaxLocked() - 1;
  if (k <= 0) {
    return;
  }
  // Takes out the first row of a kind and puts it back at position k, or at the end of a shorter
  // list.
  const auto moveFirst = [this, k](auto isKind) {
    const auto it = std::find_if(buttons.begin(), buttons.end(), isKind);
    if (it == buttons.end()) {
      return;
    }
    CrystalShopItem* row = *it;
    buttons.erase(it);
    const auto at = std::min(static_cast<size_t>(k), buttons.size());
    buttons.insert(buttons.begin() + static_cast<std::ptrdiff_t>(at), row);
  };
  // The chest goes first and the boost second. With k = 9 the chest lands at 9, slips to 8 when
  // the boost is taken out from before it, and the boost then goes in at 9, right behind it.
  // Sorting again with the same k gives the same order.
  moveFirst([](const CrystalShopItem* row) {
    return KindOf(*row) == ICrystalShopCommodity::Kind::BonusChest;
  });
  moveFirst([](const CrystalShopItem* row) {
    return KindOf(*row) == ICrystalShopCommodity::Kind::MultiplierBoost;
  });
  LayoutRows();
}

CrystalShopItem* MessageBoxCrystalShop::FindElementRow(ElementId id) const {
  for (CrystalShopItem* row : buttons) {
    // The kind is checked as well as the id, since the advert goods' rows have an elementId too,
    // left at its default.
    if (IsElementRow(*row) && row->elementId == id) {
      return row;
    }
  }
  return nullptr;
}

// ---- Opening and closing ----

void MessageBoxCrystalShop::Show() {
  if (buttonClose != nullptr) {
    buttonClose->Init();
  }
  // Both flags are cleared here, so Close judges only what was bought during this opening.
  elementIsPurchased = false;
  elementIsPurchasedTutShop = false;
  if (footer != nullptr) {
    footer->Hide();
  }
  selection_ = ScopedListener(*eventManager, GameEvent::UI_SELECTION_CHANGED, this,
                              &MessageBoxCrystalShop::ScrollToSelected);
  // Opens on the row selected last, or on the first one; with no rows the target is null and no
  // selection is made.
  engine::GameObject* target = selectedButton != nullptr
                                   ? selectedButton
                                   : (buttons.empty() ? nullptr : &buttons.front()->gameObject());
  ShowShopBox(messageBox, canvas, target);
  // The field stays playable beside the shop.
  gameManager->lockElementClicks = false;
  if (target != nullptr) {
    lastSelected_ = SelectOnOpen(*target, *cursor, *input);
  }
  eventManager->TriggerEvent(GameEvent::CRYSTAL_SHOP_OPENED);
  // Sorted on each opening, because the best indices that set the position may have risen since
  // the last one.
  SortButtons();
  // The rows' positions settle in this frame's layout; the scroll waits for the next one.
  pendingScroll_ = true;
}

void MessageBoxCrystalShop::DeferredScroll() {
  // A newly unlocked element takes precedence, then an element offered for an advert; with
  // neither, the list stays where it is. The unlock flag is used up whichever branch runs.
  if (newElementOpened) {
    ScrollToMaxItem();
  } else if (crystalShop->NumOfElementsAvailableForAd() <= 0) {
    ScrollToLastItem();
  } else {
    ScrollToAdItem();
  }
  newElementOpened = false;
}

void MessageBoxCrystalShop::Close() {
  eventManager->TriggerEvent(GameEvent::CRYSTAL_SHOP_CLOSED);
  selection_.Reset();
  // Drops a scroll that Show requested but Update has not carried out yet, which would otherwise
  // run at the next opening.
  pendingScroll_ = false;
  if (footer != nullptr) {
    footer->Show();
  }
  CloseShopBox(messageBox, canvas);
  // An ordinary purchase ends here, with or without an adverts service, and leaves the tutorial
  // alone. A close without a purchase, or after a tutorial purchase, goes on to the tutorial
  // check.
  if (elementIsPurchased && !elementIsPurchasedTutShop) {
    if (adProvider != nullptr) {
      adProvider->ShowInterstitial(Placements::CRYSTAL_SHOP_CLOSE, /*forceShow=*/false, {});
    }
    return;
  }
  engine::KeyValueStore& store = app().store();
  if (store.GetInt(kShopTutorialCompleteKey, 0) != 1) {
    // Looked up now: the manager may have been removed (TutorialManager::Destroy).
    if (auto* tutorial = scene().FindObjectOfType<TutorialManager>(/*includeInactive=*/true)) {
      tutorial->OnCrystalShopClosedUnfinished();
    }
    // Sets the stored step back to 0 even when no tutorial manager is found in the scene.
    store.SetInt(kShopTutorialStepKey, 0);
  }
}

// ---- Scrolling ----

void MessageBoxCrystalShop::ScrollContentTo(float x) {
  if (contentRectTransform == nullptr) {
    return;
  }
  // One handle holds the list's scroll, so each new target replaces the last and two tweens never
  // compete for the position.
  scroll_.Kill();
  engine::RectTransform* content = contentRectTransform;
  scroll_ = app()
                .tweens()
                .AnchorPosX([content] { return content->anchoredPosition(); },
                            [content](engine::Vector2 v) { content->SetAnchoredPosition(v); }, x,
                            kScrollTime)
                .SetLink(content->gameObject());
}

void MessageBoxCrystalShop::ScrollToSelected() {
  if (!IsOpen()) {
    return;
  }
  // The cursor's target overrides selectedButton. Callers that pick a row therefore set the cursor
  // too, or their choice would be replaced here.
  if (cursor->Target() != nullptr) {
    selectedButton = cursor->Target();
  }
  if (selectedButton == nullptr || scrollRect == nullptr) {
    return;
  }
  const auto* target = selectedButton->GetComponent<engine::RectTransform>();
  if (target == nullptr) {
    return;
  }
  // Centres the row as far as the list's ends allow.
  ScrollContentTo(scrollRect->AnchoredPositionShowing(*target).x);
}

void MessageBoxCrystalShop::ScrollToMaxItem() {
  if (!IsOpen()) {
    return;
  }
  // The first row is the fallback when no element row is in NORMAL mode.
  engine::GameObject* target = buttons.empty() ? nullptr : &buttons.front()->gameObject();
  // Searching from the end finds the furthest element sold for a price, whether or not the player
  // can afford it.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    if ((*it)->mode == ShopElementMode::NORMAL && IsElementRow(**it)) {
      target = &(*it)->gameObject();
      break;
    }
  }
  if (target != nullptr) {
    cursor->SetTarget(target);
  }
  selectedButton = target != nullptr ? target : selectedButton;
  ScrollToSelected();
}

void MessageBoxCrystalShop::ScrollToAdItem() {
  if (!IsOpen()) {
    return;
  }
  // The list's size stands for "not found".
  size_t found = buttons.size();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->mode == ShopElementMode::FOR_AD && IsElementRow(*buttons[i])) {
      found = i;
      break;
    }
  }
  // The row after the advert one is aimed at, so the advert row shows with its neighbour.
  if (found + 1 < buttons.size()) {
    selectedButton = &buttons[found + 1]->gameObject();
    cursor->SetTarget(selectedButton);
  }
  MyDebug::Log("index: " + std::to_string(found < buttons.size() ? found + 1 : found) +
               "  buttons: " + std::to_string(buttons.size()));
  ScrollToSelected();
}

// Returns the first match in list order, which need not be the cheapest, or -1 when the player can
// pay for none.
int MessageBoxCrystalShop::FirstAffordableElementRow() const {
  for (size_t i = 0; i < buttons.size(); ++i) {
    const CrystalShopItem& row = *buttons[i];
    if (row.mode != ShopElementMode::NORMAL || !IsElementRow(row)) {
      continue;
    }
    const CrystalPrice price = crystalShop->GetElementPrice(row.elementId);
    // An infinite or undefined price is ruled out before the resources are asked about it.
    if (std::isfinite(price.value) && resourceManager->CanAfford(price)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void MessageBoxCrystalShop::ScrollToAvailableItem() {
  if (!IsOpen()) {
    return;
  }
  const int found = FirstAffordableElementRow();
  // When nothing is affordable the selection stays as it was, and the list scrolls to that.
  if (found >= 0) {
    selectedButton = &buttons[static_cast<size_t>(found)]->gameObject();
    cursor->SetTarget(selectedButton);
  }
  ScrollToSelected();
}

void MessageBoxCrystalShop::ScrollToLastItem() {
  if (!IsOpen()) {
    return;
  }
  // Update recorded this position earlier in the same frame when called through DeferredScroll, so
  // the effect is to replace a running scroll and hold the list where it stands.
  ScrollContentTo(lastOpenedPos);
}

void MessageBoxCrystalShop::StoreNewElementEvent() {
  // Kept until the next DeferredScroll, so an unlock that happens while the shop is closed still
  // steers the next opening.
  newElementOpened = true;
  // With the shop already open, the list moves at once, but only if some element is on offer for
  // an advert.
  if (IsOpen() && crystalShop->NumOfElementsAvailableForAd() > 0) {
    ScrollToAdItem();
  }
}

// ---- Tutorial ----

engine::GameObject* MessageBoxCrystalShop::GetAvailableItem() {
  if (!IsOpen()) {
    return nullptr;
  }
  const int found = FirstAffordableElementRow();
  if (found < 0) {
    return nullptr;
  }
  CrystalShopItem& row = *buttons[static_cast<size_t>(found)];
  // The mark exempts this row from SetEnabledNonTutorialButtons, so this has to be called before
  // the other buttons are switched off.
  row.tutorialMode = true;
  return &row.gameObject();
}

void MessageBoxCrystalShop::SetTutorialMode(bool /*tutMode*/) {}

// Works on the buttons themselves and leaves each row's mode as it is. A call with false needs a
// later one with true to bring the buttons back.
void MessageBoxCrystalShop::SetEnabledNonTutorialButtons(bool enabled) {
  for (CrystalShopItem* row : buttons) {
    if (!row->tutorialMode && row->button != nullptr) {
      row->button->SetEnabled(enabled);
    }
  }
}

}  // namespace game
