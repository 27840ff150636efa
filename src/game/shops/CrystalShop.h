#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameEndQueue.h"
#include "engine/core/Math.h"
#include "game/core/EventManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CrystalPrice.h"
#include "game/field/ElementType.h"

namespace engine {
class App;
class Container;
class TweenManager;
}  // namespace engine

namespace game {

class CheatManager;
class ICrystalShopCommodity;
class ElementDataManager;
class EventManager;
class ExperienceManager;
class FieldData;
class FieldDrawer;
class FXManager;
class GameManager;
class ResourceManager;
class TutorialManager;
class VibrationManager;
struct GameConfig;

// What the shop reads of the element goods that the shop dialog's rows register
// (CrystalShopCommodityElement): the element sold, and whether its row offers it for an advert
// right now.
class ElementCommodity {
 public:
  virtual ElementId GetElementId() const = 0;
  virtual bool IsInAdMode() const = 0;
  // The balances changed during this frame (the shop tells its goods once, at the frame's end,
  // however many payouts the frame made).
  virtual void BalancesChanged() {}

 protected:
  ~ElementCommodity() = default;
};

// Where crystals are spent: elements of both families, delivered boxed on a random free cell and
// priced in the other family's crystals, and new field cells, each at a geometrically growing
// price. Also keeps the purchase counts of the elements and the one cooldown shared by the goods
// paid with adverts. One per game scene, made by the container with the catalogue; the other
// collaborators are injected.
class CrystalShop : public engine::Injectable, private engine::FrameEndTask {
 public:
  using StatSink = CoinsManager::StatSink;

  // Element prices: C × B^(index − 1) × G^(purchases).
  static constexpr double kInanimateBase = 150.0;
  static constexpr double kInanimateGrowth = 1.07;
  static constexpr double kLifeBase = 100.0;
  static constexpr double kLifeGrowth = 1.15;
  static constexpr double kLowRankStep = 2.8;   // up to index 10
  static constexpr double kHighRankStep = 2.7;  // from index 11
  static constexpr int32_t kLastLowRank = 10;
  // Cell prices: 10 × 6.55^(cells of the kind − 4).
  static constexpr double kCellBase = 10.0;
  static constexpr double kCellStep = 6.55;
  static constexpr int32_t kCellBaseCount = 4;
  // Seconds after a bought cell appears until the field is drawn again.
  static constexpr float kRedrawDelay = 0.5f;

  // The registry gets one row per family of the catalogue, one count per element, all 0. A scene
  // without a catalogue (a partial test scene) gets an empty registry: nothing has been bought.
  explicit CrystalShop(ElementDataManager* elementDataManager);
  // Any pending reopening of the cooldown dies with the shop.
  ~CrystalShop() override;
  CrystalShop(const CrystalShop&) = delete;
  CrystalShop& operator=(const CrystalShop&) = delete;

  void Inject(engine::Container& c) override;
  // The shop hears every balance change and tells its registered goods at the frame's end
  // (ElementCommodity::BalancesChanged); false for a shop made outside a scene.
  bool RelaysBalances() const;

  // Injected, required but for cheatManager and tutorialManager: never null once injected.
  GameManager* gameManager = nullptr;
  GameConfig* config = nullptr;
  FieldData* fieldData = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  FXManager* fxManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  EventManager* eventManager = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  ExperienceManager* experienceManager = nullptr;
  VibrationManager* vibrationManager = nullptr;
  // Optional: the cheat switch sits in the HUD, and a scene built without the HUD (the headless
  // composition the benchmarks and scene tests use) has none; cheating is then off.
  CheatManager* cheatManager = nullptr;
  // Left unset: the manager destroys itself when the tutorial ends; see IsShopTutorialComplete.
  TutorialManager* tutorialManager = nullptr;

  // For each family in catalogue order, how many times each of its elements (catalogue order)
  // was bought for crystals. Loading fills in the stored counts; every ELEMENT_PURCHASED stores
  // it. Store and load it after FitRegistryToCatalogue.
  std::vector<std::vector<int32_t>> elementsPurchaseRegistry{};
  // The element goods registered by the dialog's rows, each once.
  std::vector<ElementCommodity*> elementCommodities{};
  // The one bonus chest and the one multiplier boost, once their rows have initialised them;
  // each clears its own pointer when it goes.
  ICrystalShopCommodity* commodityBonusChest = nullptr;
  ICrystalShopCommodity* commodityMultiplierBoost = nullptr;

  // C × B^(i − 1) × G^n in the other family's crystals, for index i bought n times: C = 150,
  // G = 1.07 for Inanimate, C = 100, G = 1.15 for Life; B = 2.8 up to index 10, 2.7 above.
  CrystalPrice GetElementPrice(ElementId elementId) const;
  // 0 for an element the catalogue does not have; a negative stored count reads as 0.
  int32_t GetElementPurchaseCount(ElementId elementId) const;
  // Nothing for an element the catalogue does not have.
  void IncrementPurchases(ElementId elementId);
  // Buys one element for crystals: nothing when the price is not affordable (unless cheat mode
  // is on), is not a finite number (in cheat mode too) or no cell is free. Otherwise the element
  // arrives boxed, the price is paid (not taken in cheat mode when unaffordable), the purchase is
  // counted, experience equal to the index is added, ELEMENT_PURCHASED_TUTORIAL_SHOP (while the
  // shop tutorial is not complete) and ELEMENT_PURCHASED are raised and "soft_currency" is
  // reported.
  void BuyElement(ElementId elementId);

  // 10 × 6.55^(n − 4) for the next cell's kind (at the pay cell when there is one, else at the
  // field's next position), n the cells of that kind on the field: in blue (Inanimate) crystals
  // for a Grass cell, violet (Life) ones for a Ground cell.
  CrystalPrice GetNextCellPrice() const;
  // Buys the cell under the pay cell: pays the next cell's price (nothing in cheat mode; false
  // when refused), activates the game manager's buyCell, shows the appearance effect at
  // cellPosition, a heavy haptic, and reports the purchase.
  bool BuyCell(engine::Vector3Int cellPosition);
  // Buys a new cell at the field's next position: free, or for its price (nothing in cheat mode;
  // false when refused, and then nothing is made). Only a paid cell is reported.
  bool BuyCell(bool free);

  // Some registered element good (locked rows included) is affordable now.
  bool ElementsCanPurchased() const;
  // The shop lesson is over (stored "tutorial05" is 1): purchases no longer report to it.
  bool IsShopTutorialComplete() const;

  // The shared advertising cooldown: true when an advertising good may be offered.
  bool ElementForAdAllowed() const { return elementForAdAllowed; }
  // false: closes the cooldown, raises ELEMENT_FOR_AD_USED and reopens it (AllowElementForAd)
  // after config.elementForAdRechargeTime seconds of real time. true: only sets the flag.
  void SetElementForAdAllowed(bool value);
  // Real seconds until the shared cooldown opens again; 0 while it is open (or, in a scene
  // without an app, never timed).
  double ElementForAdSecondsLeft() const;
  // Opens the cooldown and raises ELEMENT_FOR_AD_ALLOWED.
  void AllowElementForAd();
  // How many registered element goods have their row in advert mode.
  int32_t NumOfElementsAvailableForAd() const;

  // Adds the good unless it is there already.
  void RegisterElementCommodity(ElementCommodity& commodity);
  // Takes the good out again; a good that goes away before the shop must call it.
  void UnregisterElementCommodity(ElementCommodity& commodity);

  // Gives the registry the catalogue's shape, keeping the counts of the common part. The
  // catalogue takes its ladders from the skin when it wakes, which may come after the shop is
  // made.
  void FitRegistryToCatalogue();

  // Where "soft_currency" goes: the analytics manager, set by the composition; unset, nothing is
  // reported.
  void SetStatSink(StatSink sink) { statSink = std::move(sink); }
  // "-" and the integer part of value in decimal digits, however large ("-1586768").
  static std::string PriceStatValue(double value);

  // Whether BuyElement would take the element's price: it is finite and affordable (or the
  // cheat mode pays). A row that cannot be paid for answers its tap with RefusedTap.
  bool CanPayFor(ElementId elementId) const;

 private:
  bool CheatEnabled() const;
  // The registry row of the family, or -1.
  int32_t RegistryRow(ElementType type) const;
  void ProcessBuyCell();
  void AfterCellAppeared(engine::Vector3Int position);
  void SendStatsEventCell(const CrystalPrice& price);
  void SendSoftCurrency(std::string category, std::string itemId, std::string screen,
                        const CrystalPrice& price);

  // Every payout changes a balance; the goods hear of it once a frame, through the shop.
  void OnBalanceChanged();
  void OnFrameEnd() override;

  bool elementForAdAllowed = true;
  double cooldownEnd_ = 0.0;  // the app's real time at which the cooldown opens
  engine::App* app = nullptr;
  ScopedListener balanceListener_{};
  StatSink statSink{};
  // Ties the cooldown's timers to this shop, so none calls it after it has gone.
  std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace game
