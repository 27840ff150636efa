/*
 * Prices and sells elements and field cells for crystals, counts element purchases and runs the
 * cooldown that advert goods share. A purchase works out its price, pays, changes the field and
 * then raises events or reports statistics; the purchase count feeds back into the next element
 * price. Rows register as goods and hear of balance changes once at the frame's end. Inject must
 * run before anything is sold, and the registry must have the catalogue's shape before stored
 * counts are loaded into it.
 */
#include "game/shops/CrystalShop.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/App.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cell.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/persistence/StoredRange.h"
#include "game/services/CheatManager.h"
#include "game/services/VibrationManager.h"

namespace game {

namespace {

// The shop tutorial's key: 1 once the shop tutorial is complete.
constexpr const char* kShopTutorialCompleteKey = "tutorial05";

const char* CurrencyName(ElementType type) {
  return type == ElementType::Life ? "violet" : "blue";
}

}  // namespace

CrystalShop::CrystalShop(ElementDataManager* elementDataManager)
    : elementDataManager(elementDataManager) {
  FitRegistryToCatalogue();
}

CrystalShop::~CrystalShop() = default;

void CrystalShop::Inject(engine::Container& c) {
  gameManager = &c.Get<GameManager>();
  config = &c.Get<GameConfig>();
  fieldData = &c.Get<FieldData>();
  fieldDrawer = &c.Get<FieldDrawer>();
  fxManager = &c.Get<FXManager>();
  resourceManager = &c.Get<ResourceManager>();
  eventManager = &c.Get<EventManager>();
  experienceManager = &c.Get<ExperienceManager>();
  vibrationManager = &c.Get<VibrationManager>();
  // Without a scene there is no app, and then no balance listener is made and the cooldown has no
  // timer.
  app = c.scene() != nullptr ? &c.scene()->app() : nullptr;
  cheatManager = c.Resolve<CheatManager>();
  // TutorialManager is not written yet; its pointer stays null.
  if (app != nullptr) {
    balanceListener_ = ScopedListener(*eventManager, GameEvent::RESOURCE_VALUE_CHANGED, this,
                                      &CrystalShop::OnBalanceChanged);
  }
}

bool CrystalShop::RelaysBalances() const {
  return balanceListener_.active();
}

void CrystalShop::OnBalanceChanged() {
  // app needs no null test, as the listener that leads here is made only when there is one.
  RunAtFrameEnd(app->frameEnd());
}

void CrystalShop::OnFrameEnd() {
  // A good may leave the list while it hears the news (its row goes); walk a copy of the size.
  for (size_t i = 0; i < elementCommodities.size(); ++i) {
    elementCommodities[i]->BalancesChanged();
  }
}

// ---- Registry ----

void CrystalShop::FitRegistryToCatalogue() {
  if (elementDataManager == nullptr) {
    elementsPurchaseRegistry.clear();
    return;
  }
  const std::vector<ElementData>& ladders = elementDataManager->data;
  // resize keeps the counts that still have a place, adds zeros for new elements and drops those
  // past the catalogue's end, so calling this again is harmless to the common part.
  elementsPurchaseRegistry.resize(ladders.size());
  for (size_t i = 0; i < ladders.size(); ++i) {
    elementsPurchaseRegistry[i].resize(ladders[i].elements.size(), 0);
  }
}

int32_t CrystalShop::RegistryRow(ElementType type) const {
  if (elementDataManager == nullptr) {
    return -1;
  }
  // The last ladder of a family is the one the catalogue looks up.
  const std::vector<ElementData>& ladders = elementDataManager->data;
  // The index is tested before it is decremented, so the unsigned counter stops cleanly at 0: two
  // ladders are visited as 1, then 0.
  for (size_t i = ladders.size(); i-- > 0;) {
    if (ladders[i].type == type) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// Being const, this cannot refit the registry, so a catalogue that has grown since the last fit
// may give a row or index beyond it; both cases read as 0 purchases.
int32_t CrystalShop::GetElementPurchaseCount(ElementId elementId) const {
  const int32_t row = RegistryRow(elementId.type);
  if (row < 0 || static_cast<size_t>(row) >= elementsPurchaseRegistry.size()) {
    return 0;
  }
  const std::vector<int32_t>& counts = elementsPurchaseRegistry[static_cast<size_t>(row)];
  if (elementId.index < 0 || static_cast<size_t>(elementId.index) >= counts.size()) {
    return 0;
  }
  return std::max(0, counts[static_cast<size_t>(elementId.index)]);
}

void CrystalShop::IncrementPurchases(ElementId elementId) {
  // Refitting first guarantees that a row found in the catalogue also exists in the registry,
  // which leaves only the index to check.
  FitRegistryToCatalogue();
  const int32_t row = RegistryRow(elementId.type);
  if (row < 0) {
    return;
  }
  std::vector<int32_t>& counts = elementsPurchaseRegistry[static_cast<size_t>(row)];
  if (elementId.index < 0 || static_cast<size_t>(elementId.index) >= counts.size()) {
    return;
  }
  int32_t& count = counts[static_cast<size_t>(elementId.index)];
  // A negative stored count is raised to 0 before the addition, matching what
  // GetElementPurchaseCount reports.
  count = stored_range::PlusOne(std::max(0, count));
}

// ---- Elements ----

CrystalPrice CrystalShop::GetElementPrice(ElementId elementId) const {
  const bool life = elementId.type == ElementType::Life;
  const double base = life ? kLifeBase : kInanimateBase;
  const double growth = life ? kLifeGrowth : kInanimateGrowth;
  // The chosen step applies to the whole power, not just to the ranks above 10: with no purchases,
  // going from index 10 to 11 multiplies the price by 2.7^10 / 2.8^9, about 1.95.
  const double step = elementId.index <= kLastLowRank ? kLowRankStep : kHighRankStep;
  const int32_t bought = GetElementPurchaseCount(elementId);
  // Inanimate index 3 bought twice gives 150 × 2.8^2 × 1.07^2 = 1176 × 1.1449, about 1346.4; index
  // 1 never bought costs the bare base, 150.
  const double value = (base * std::pow(step, elementId.index - 1)) * std::pow(growth, bought);
  return CrystalPrice(value, OtherType(elementId.type));
}

// Tests the money only. BuyElement can still do nothing after a true answer, when no cell is free.
bool CrystalShop::CanPayFor(ElementId elementId) const {
  const CrystalPrice price = GetElementPrice(elementId);
  return std::isfinite(price.value) && (resourceManager->CanAfford(price) || CheatEnabled());
}

void CrystalShop::BuyElement(ElementId elementId) {
  assert(gameManager && resourceManager && "the shop sells in the game scene only");
  const CrystalPrice price = GetElementPrice(elementId);
  // A price past the double range has no amount to pay, even in cheat mode.
  if (!std::isfinite(price.value)) {
    return;
  }
  // Has to be settled before the element is made, because the result of the subtraction further
  // down is not looked at.
  if (!resourceManager->CanAfford(price) && !CheatEnabled()) {
    return;
  }
  // The element is placed before the price is taken, so a full field costs the player nothing.
  if (!gameManager->NewElement(elementId, BoxType::BOX)) {
    return;
  }
  // In cheat mode an unaffordable price is refused here and so simply not taken.
  resourceManager->SubtractResourceValue(price);
  // price was worked out before this count goes up, so the statistics below report what this
  // purchase cost; the next one is dearer, for a first Life element 115 after 100.
  IncrementPurchases(elementId);
  experienceManager->AddExperience(elementId.index);
  if (!IsShopTutorialComplete()) {
    eventManager->TriggerEvent(GameEvent::ELEMENT_PURCHASED_TUTORIAL_SHOP);
  }
  eventManager->TriggerEvent(GameEvent::ELEMENT_PURCHASED);
  const ElementDataItem* item =
      elementDataManager ? elementDataManager->GetElementData(elementId) : nullptr;
  // The item id is the catalogue key, an underscore and the index; without a catalogue entry the
  // key is empty and index 3 gives "_3".
  SendSoftCurrency("item",
                   (item ? item->key : std::string()) + "_" + std::to_string(elementId.index),
                   "shop", price);
}

bool CrystalShop::ElementsCanPurchased() const {
  // Cheat mode is left out here, unlike in CanPayFor: only the real balance counts. With no goods
  // registered the answer is false.
  return std::any_of(elementCommodities.begin(), elementCommodities.end(),
                     [this](const ElementCommodity* commodity) {
                       const CrystalPrice price = GetElementPrice(commodity->GetElementId());
                       return std::isfinite(price.value) && resourceManager->CanAfford(price);
                     });
}

// ---- Cells ----

CrystalPrice CrystalShop::GetNextCellPrice() const {
  const CellType type = fieldData->GetNextCellType();
  const int32_t n = fieldData->GetNumberOfCellsOfType(type);
  // Four cells of the kind give 10, five give 65.5 and six about 429; fewer than four make the
  // exponent negative and the price lower than 10.
  const double value = kCellBase * std::pow(kCellStep, n - kCellBaseCount);
  return CrystalPrice(value, type == CellType::Grass ? ElementType::Inanimate : ElementType::Life);
}

bool CrystalShop::BuyCell(engine::Vector3Int cellPosition) {
  // Fixed before the cell is activated, so the amount paid and the amount reported are the same.
  const CrystalPrice price = GetNextCellPrice();
  // Cheat mode skips the subtraction altogether, so nothing is taken even when the balance would
  // cover the price. Otherwise the subtraction is both the test and the payment.
  if (!CheatEnabled() && !resourceManager->SubtractResourceValue(price)) {
    return false;
  }
  fieldData->ActivateCell(gameManager->buyCell);
  AfterCellAppeared(cellPosition);
  SendStatsEventCell(price);
  return true;
}

bool CrystalShop::BuyCell(bool free) {
  assert(fieldData && resourceManager && "cells are sold in the game scene only");
  if (free) {
    ProcessBuyCell();
    return true;
  }
  const CrystalPrice price = GetNextCellPrice();
  if (!CheatEnabled() && !resourceManager->SubtractResourceValue(price)) {
    return false;
  }
  ProcessBuyCell();
  SendStatsEventCell(price);
  return true;
}

void CrystalShop::ProcessBuyCell() {
  // The position chosen by the field goes straight on to the drawing and effects.
  AfterCellAppeared(fieldData->NewCell(false));
}

// Shared end of both kinds of cell purchase: the base tile and the effect come at once, the redraw
// of the field only after the delay.
void CrystalShop::AfterCellAppeared(engine::Vector3Int position) {
  fieldDrawer->DrawTileBase(position);
  fxManager->ShowTileAppearFX(position);
  fieldDrawer->DrawWithDelay(kRedrawDelay);
  vibrationManager->Haptic(engine::HapticKind::HeavyImpact);
}

// ---- Advertising cooldown ----

void CrystalShop::SetElementForAdAllowed(bool value) {
  // Set before the event goes out, so a listener that asks ElementForAdAllowed already gets the
  // new answer.
  elementForAdAllowed = value;
  if (value) {
    return;
  }
  eventManager->TriggerEvent(GameEvent::ELEMENT_FOR_AD_USED);
  // With no app there is nothing to time the recharge, so the goods stay closed until
  // AllowElementForAd or a call with true.
  if (app == nullptr) {
    return;
  }
  // Real time: the recharge goes on while the game runs slowed down or sped up.
  cooldownEnd_ = app->time().unscaledTime + static_cast<double>(config->elementForAdRechargeTime);
  // This timer does the reopening; cooldownEnd_ only feeds the countdown in
  // ElementForAdSecondsLeft. Both use the same recharge time and must change together.
  app->tweens()
      .DelayedCall(config->elementForAdRechargeTime, [this] { AllowElementForAd(); })
      .SetRealTime()
      .SetLink(std::weak_ptr<int>(lifetime));
}

double CrystalShop::ElementForAdSecondsLeft() const {
  if (elementForAdAllowed || app == nullptr) {
    return 0.0;
  }
  // Clamped because the end time may have passed while the timer has yet to fire; the countdown
  // then rests at 0.
  return std::max(0.0, cooldownEnd_ - app->time().unscaledTime);
}

void CrystalShop::AllowElementForAd() {
  elementForAdAllowed = true;
  eventManager->TriggerEvent(GameEvent::ELEMENT_FOR_AD_ALLOWED);
}

int32_t CrystalShop::NumOfElementsAvailableForAd() const {
  return static_cast<int32_t>(
      std::count_if(elementCommodities.begin(), elementCommodities.end(),
                    [](const ElementCommodity* commodity) { return commodity->IsInAdMode(); }));
}

// Keeps the address without owning the good. Ignoring a repeat matters, since a good listed twice
// would be counted twice for adverts and told twice of each balance change.
void CrystalShop::RegisterElementCommodity(ElementCommodity& commodity) {
  if (std::find(elementCommodities.begin(), elementCommodities.end(), &commodity) ==
      elementCommodities.end()) {
    elementCommodities.push_back(&commodity);
  }
}

// The remaining goods keep their order, and a good that was never registered changes nothing.
void CrystalShop::UnregisterElementCommodity(ElementCommodity& commodity) {
  elementCommodities.erase(
      std::remove(elementCommodities.begin(), elementCommodities.end(), &commodity),
      elementCommodities.end());
}

// ---- Collaborators that do not exist yet ----

bool CrystalShop::CheatEnabled() const {
  return cheatManager != nullptr && cheatManager->cheatEnable;
}

bool CrystalShop::IsShopTutorialComplete() const {
  // The same rule as TutorialManager::IsShopTutorialComplete, read here because the manager
  // destroys itself when the tutorial is over and the shop must not keep a pointer to it.
  return app != nullptr && app->store().GetInt(kShopTutorialCompleteKey, 0) == 1;
}

// ---- Statistics ----

std::string CrystalShop::PriceStatValue(double value) {
  // Fixed notation without decimals writes an integral double exactly, all its digits.
  if (!std::isfinite(value)) {
    return "-0";  // there is no integer part to show
  }
  // The sign is dropped before the minus is put in front, so there is never a double minus; 1346.4
  // gives "-1346" and 0.5 gives "-0".
  const double whole = std::trunc(std::fabs(value));
  std::string out(1, '-');
  out.append(engine::number_text::Fixed(whole, 0));
  return out;
}

// Called once the cell has appeared, so the number in the item id is the field's count at that
// moment, not the count the price was based on.
void CrystalShop::SendStatsEventCell(const CrystalPrice& price) {
  SendSoftCurrency("tiles", "tiles_" + std::to_string(fieldData->GetNumberOfCells()), "main_scene",
                   price);
}

void CrystalShop::SendSoftCurrency(std::string category, std::string itemId, std::string screen,
                                   const CrystalPrice& price) {
  // Leaves before any parameter is built, so a shop without a sink sells as usual and merely
  // reports nothing.
  if (!statSink) {
    return;
  }
  StatParameters parameters;
  parameters.reserve(5);
  parameters.emplace_back("category", std::move(category));
  parameters.emplace_back("item_id", std::move(itemId));
  parameters.emplace_back("screen", std::move(screen));
  parameters.emplace_back("value", PriceStatValue(price.value));
  parameters.emplace_back("type", std::string(CurrencyName(price.type)));
  statSink("soft_currency", std::move(parameters));
}

}  // namespace game
