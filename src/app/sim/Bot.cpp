#include "app/sim/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "app/GameSession.h"
#include "app/driver/ScriptRunner.h"
#include "app/driver/TapTarget.h"
#include "app/sim/GameProbe.h"
#include "app/sim/SimStepper.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/services/AdProvider.h"
#include "game/shops/CoinShopItem.h"
#include "game/shops/Commodity.h"
#include "game/shops/CommodityType.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ICrystalShopCommodity.h"
#include "game/shops/MessageBoxCoinShop.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/ChestButton.h"

namespace app {

namespace {

using game::ElementType;

// A control the game keeps refusing for this many tries (a frame each) means the bot is stuck.
constexpr int kMaxRefused = 3600;
// The first edition offers a cell for a video while the field has at most this many cells.
constexpr int32_t kAdvertCellLimit = 15;
// Rather than destroy an element, the bot waits this long for a cell it will soon afford.
constexpr double kCellWaitSeconds = 120.0;
// A wait this long for crystals makes a time warp worth its coins.
constexpr double kWarpAfterStallSeconds = 1200.0;
// Frames for a shop list's glide after a turn of the wheel.
constexpr int kScrollFrames = 15;

int32_t FreeCells(const game::FieldData& field) {
  int32_t n = 0;
  for (int32_t y = 0; y < field.GetMaxHeight(); ++y) {
    for (int32_t x = 0; x < field.GetRowLength(y); ++x) {
      const game::Cell* cell = field.GetCell(x, y);
      if (cell->element == nullptr &&
          (cell->type == game::CellType::Ground || cell->type == game::CellType::Grass)) {
        ++n;
      }
    }
  }
  return n;
}

// Every element on the field with its cell, in reading order.
std::vector<std::pair<game::Element*, const game::Cell*>> Pieces(const game::FieldData& field) {
  std::vector<std::pair<game::Element*, const game::Cell*>> out;
  for (int32_t y = 0; y < field.GetMaxHeight(); ++y) {
    for (int32_t x = 0; x < field.GetRowLength(y); ++x) {
      const game::Cell* cell = field.GetCell(x, y);
      if (cell->element != nullptr) {
        out.emplace_back(cell->element, cell);
      }
    }
  }
  return out;
}

bool Ready(const game::Element& e) {
  return e.Box() == game::BoxType::NONE && !e.isFalling && e.dragEnabled &&
         e.gameObject().activeInHierarchy();
}

}  // namespace

Bot::Bot(GameSession& session, engine::FakeClock& clock, SimStepper& frames, bool videos)
    : session_(&session), clock_(&clock), frames_(&frames), videos_(videos) {}

Bot::Outcome Bot::Run(ScriptStep::Action action, std::string& error) {
  ScriptRunner runner(*session_, *clock_, *frames_, stderr);
  std::vector<ScriptStep> steps(1);
  steps[0].action = std::move(action);
  steps[0].number = 1;
  AppError failure;
  if (runner.Run(steps, failure)) {
    refused_ = 0;
    return Outcome::Acted;
  }
  if (session_->failure()) {
    error = failure.line;
    return Outcome::Stuck;
  }
  // The control is covered or on its way in: try again on a later frame.
  if (++refused_ > kMaxRefused) {
    error = "simulate: the bot could not act for a minute: " + failure.line;
    return Outcome::Stuck;
  }
  frames_->Frame();
  return Outcome::Waiting;
}

Bot::Outcome Bot::Tap(const std::string& target, std::string& error) {
  return Run(ScriptStep::Tap{target}, error);
}

bool Bot::Pressable(const GameProbe& probe, const std::string& target) const {
  std::string reason;
  const engine::GameObject* o = FindTapTarget(*probe.scene, target, reason);
  if (o == nullptr) {
    return false;
  }
  const auto* button = o->GetComponent<engine::Button>();
  return button == nullptr || (button->interactable && button->enabled());
}

Bot::Outcome Bot::Act(const GameProbe& probe, std::string& error) {
  if (probe.AdvertOnScreen()) {
    return Outcome::Waiting;  // adverts here end by themselves
  }
  const std::vector<std::string> dialogs = probe.OpenDialogs();
  if (!dialogs.empty()) {
    return Dialog(probe, dialogs.back(), error);
  }
  crystalPlan_.clear();
  coinPlan_.clear();
  shopVisitDone_ = false;
  boughtThisVisit_ = 0;
  const Outcome field = Field(probe, error);
  if (field != Outcome::Idle) {
    return field;
  }
  return Shopping(probe, error);
}

Bot::Outcome Bot::Dialog(const GameProbe& probe, const std::string& dialog, std::string& error) {
  const bool rewarded = probe.adProvider->isRewardedVideoLoaded();
  auto pressIf = [&](const std::string& control) -> std::optional<Outcome> {
    const std::string target = dialog + "/" + control;
    if (Pressable(probe, target)) {
      return Tap(target, error);
    }
    return std::nullopt;
  };
  auto wait = [&] {
    if (++refused_ > kMaxRefused) {
      error = "simulate: the dialog " + dialog + " could not be answered for a minute";
      return Outcome::Stuck;
    }
    frames_->Frame();
    return Outcome::Waiting;
  };
  if (dialog == "MessageBoxCrystalShop") {
    return CrystalShopDialog(probe, error);
  }
  if (dialog == "MessageBoxCoinShop") {
    return CoinShopDialog(probe, error);
  }
  std::vector<std::string> choices;
  if (dialog == "MessageBoxOfflineEarnings") {
    if (videos_ && rewarded) {
      choices.push_back("ShowAd");
    }
    // Three times the earnings for a coin, when offered, beats any coin-shop warp.
    choices.push_back("GiveX3");
    choices.push_back("Give");
  } else if (dialog == "MessageBoxLevelUp") {
    if (videos_ && rewarded) {
      choices.push_back("ShowAd");
    }
    choices.push_back("ShowInterstitial");
  } else if (dialog == "MessageBoxBonusCrate") {
    if (videos_ && rewarded) {
      choices.push_back("WatchVideo");
    }
    choices.push_back("Close");
  } else if (dialog == "MessageBoxBuyTile") {
    choices.push_back("OK");
    if (videos_) {
      choices.push_back("Ad");
    }
    choices.push_back("Close");
  } else if (dialog == "MessageBoxDestroyElement") {
    choices.push_back("OK");
  } else if (dialog == "MessageBoxGDRP" || dialog == "MessageBoxTimeWarp" ||
             dialog == "MessageBoxNewElement" || dialog == "MessageBoxRateMe" ||
             dialog == "MessageBoxExitGameChina") {
    // The rating request is declined with its close control; the time warp's collect button
    // waits for its count-down.
    choices.push_back("Close");
  } else {
    // Nothing the bot opens itself: leave it as a player would.
    session_->input().PressBack();
    frames_->Frame();
    return Outcome::Acted;
  }
  for (const std::string& choice : choices) {
    if (auto done = pressIf(choice)) {
      return *done;
    }
  }
  return wait();
}

std::optional<Bot::Purchase> Bot::CheapestElement(const GameProbe& probe,
                                                  bool affordableOnly) const {
  std::optional<Purchase> best;
  for (const game::CrystalShopItem* row : probe.crystalShopDialog->buttons) {
    if (row->commodity == nullptr ||
        row->commodity->kind() != game::ICrystalShopCommodity::Kind::Element ||
        row->mode != game::ShopElementMode::NORMAL) {
      continue;
    }
    // No better than what chests bring: not worth crystals.
    const int32_t chestRank = std::max(0, probe.MaxUnlocked(row->elementId.type) - 9);
    if (row->elementId.index <= chestRank) {
      continue;
    }
    const game::CrystalPrice price = probe.crystalShop->GetElementPrice(row->elementId);
    if (affordableOnly && price.value > probe.Balance(price.type)) {
      continue;
    }
    if (!best || price.value < best->price) {
      best = Purchase{game::MessageBoxCrystalShop::RowName(*row), price.value, price.type};
    }
  }
  return best;
}

bool Bot::CellAffordable(const GameProbe& probe) const {
  const game::CrystalPrice price = probe.crystalShop->GetNextCellPrice();
  return price.value <= probe.Balance(price.type);
}

bool Bot::CellWithinReach(const GameProbe& probe) const {
  if (CellAffordable(probe)) {
    return true;
  }
  // The first edition sells a small field's next cell for a video (no pay cell there).
  return videos_ && probe.gameManager->payCellInstance == nullptr &&
         probe.Cells() <= kAdvertCellLimit;
}

std::optional<std::string> Bot::CrystalShopChoice(const GameProbe& probe) const {
  if (!probe.CrystalShopAvailable()) {
    return std::nullopt;
  }
  const int32_t free = FreeCells(*probe.field);
  const bool rewarded = probe.adProvider->isRewardedVideoLoaded();
  const bool interstitial = probe.adProvider->isInterstitialLoaded();
  for (const game::CrystalShopItem* row : probe.crystalShopDialog->buttons) {
    if (row->commodity == nullptr) {
      continue;
    }
    const auto kind = row->commodity->kind();
    const bool free_ = row->mode == game::ShopElementMode::FREE;
    const bool forAd = row->mode == game::ShopElementMode::FOR_AD && videos_;
    if (kind == game::ICrystalShopCommodity::Kind::BonusChest && free >= 1 &&
        (free_ || (forAd && interstitial))) {
      return game::MessageBoxCrystalShop::RowName(*row);
    }
    if (kind == game::ICrystalShopCommodity::Kind::MultiplierBoost &&
        (free_ || (forAd && rewarded))) {
      return game::MessageBoxCrystalShop::RowName(*row);
    }
    if (kind == game::ICrystalShopCommodity::Kind::Element && forAd && rewarded && free >= 1) {
      return game::MessageBoxCrystalShop::RowName(*row);
    }
  }
  // Elements keep a cell free for the chests, and never spend what the next cell needs.
  if (free < 2) {
    return std::nullopt;
  }
  const std::optional<Purchase> element = CheapestElement(probe, true);
  if (!element) {
    return std::nullopt;
  }
  const game::CrystalPrice cell = probe.crystalShop->GetNextCellPrice();
  if (element->currency == cell.type && probe.Balance(cell.type) - element->price < cell.value) {
    return std::nullopt;
  }
  return element->row;
}

std::optional<std::string> Bot::CoinShopChoice(const GameProbe& probe) const {
  const game::CoinShopItem* multiplier = nullptr;
  const game::CoinShopItem* warp = nullptr;
  const bool firstMultiplier = probe.boosts->ConstantMultiplier() < 2;
  for (const game::CoinShopItem* item : probe.coinShopDialog->coinShopItems) {
    const game::Commodity* c = item->commodity;
    if (c == nullptr) {
      continue;
    }
    if (c->type == game::CommodityType::MULTIPLIER_FOR_COINS) {
      // The first purchase is the cheapest multiplier; after it, the strongest.
      const bool better =
          multiplier == nullptr || (firstMultiplier ? c->price < multiplier->commodity->price
                                                    : c->value > multiplier->commodity->value);
      if (better) {
        multiplier = item;
      }
    } else if (c->type == game::CommodityType::TIMEWARP_FOR_COINS &&
               (warp == nullptr || c->price < warp->commodity->price)) {
      warp = item;
    }
  }
  const double coins = probe.coins->Coins();
  if (multiplier != nullptr && coins >= multiplier->commodity->price) {
    return multiplier->gameObject().name();
  }
  if (warp != nullptr && !firstMultiplier && stalledSeconds_ >= kWarpAfterStallSeconds &&
      coins >= warp->commodity->price) {
    return warp->gameObject().name();
  }
  return std::nullopt;
}

Bot::Outcome Bot::Field(const GameProbe& probe, std::string& error) {
  const std::string state = probe.TutorialState();
  if (state == "TutorialStep01") {
    return Pressable(probe, "ChestButton") ? Tap("ChestButton", error) : Outcome::Waiting;
  }
  if (state == "TutorialStep04") {
    crystalPlan_.clear();
    return Tap("CrystalShopButton", error);
  }
  if (probe.gameManager->lockElementClicks) {
    frames_->Frame();
    return Outcome::Waiting;
  }
  const auto pieces = Pieces(*probe.field);
  bool falling = false;
  for (const auto& [element, cell] : pieces) {
    falling = falling || element->isFalling;
    if (element->Box() != game::BoxType::NONE && !element->isFalling &&
        element->gameObject().activeInHierarchy()) {
      return Run(ScriptStep::TapCell{cell->position.x, cell->position.y}, error);
    }
  }
  // Merges, highest rank first; the first two in reading order of that rank.
  std::map<std::pair<int, int>, std::vector<const game::Cell*>, std::greater<>> byId;
  bool moving = false;
  for (const auto& [element, cell] : pieces) {
    if (Ready(*element)) {
      byId[{element->Index(), static_cast<int>(element->Type())}].push_back(cell);
    } else if (element->Box() == game::BoxType::NONE) {
      moving = true;
    }
  }
  const bool full = !probe.field->HasFreeCell();
  for (const auto& [id, cells] : byId) {
    const auto type = static_cast<ElementType>(id.second);
    const bool last = id.first >= probe.catalogue->GetElementsCount(type) - 1;
    if (cells.size() >= 2 && (!last || full)) {
      return Run(ScriptStep::Drag{cells[1]->position.x, cells[1]->position.y, false,
                                  cells[0]->position.x, cells[0]->position.y},
                 error);
    }
  }
  if (falling || moving) {
    frames_->Frame();
    return Outcome::Waiting;
  }
  return Outcome::Idle;
}

Bot::Outcome Bot::Shopping(const GameProbe& probe, std::string& error) {
  if (probe.TutorialState() != "TutorialIdleState") {
    return Outcome::Idle;
  }
  const bool full = !probe.field->HasFreeCell();
  const bool chestFull = probe.chest->chestReadyProgress >= 1.0f;
  // A new cell first: it is what the field grows by.
  if (game::GameManager* gm = probe.gameManager; gm->payCellInstance != nullptr && gm->buyCell) {
    if (CellAffordable(probe)) {
      return Run(ScriptStep::TapCell{gm->buyCell->position.x, gm->buyCell->position.y}, error);
    }
  } else if (full && chestFull && CellWithinReach(probe)) {
    // The first edition offers the next cell when the full chest is tapped on a full field.
    return Tap("ChestButton", error);
  }
  if (auto row = CrystalShopChoice(probe)) {
    crystalPlan_ = *row;
    shopVisitDone_ = false;
    return Tap("CrystalShopButton", error);
  }
  if (auto row = CoinShopChoice(probe)) {
    coinPlan_ = *row;
    shopVisitDone_ = false;
    return Tap("CoinShopButton", error);
  }
  if (full && chestFull && !CellWithinReach(probe) &&
      SecondsUntilAffordable(probe) > kCellWaitSeconds) {
    // Jammed: nothing merges and a chest waits. The lowest element goes.
    const game::Element* lowest = nullptr;
    const game::Cell* at = nullptr;
    for (const auto& [element, cell] : Pieces(*probe.field)) {
      if (Ready(*element) && (lowest == nullptr || element->Index() < lowest->Index())) {
        lowest = element;
        at = cell;
      }
    }
    if (lowest != nullptr) {
      ++destroyedForSpace_;
      return Run(ScriptStep::Drag{at->position.x, at->position.y, true, 0, 0}, error);
    }
  }
  return Outcome::Idle;
}

bool Bot::ScrollIntoView(const GameProbe& probe, const std::string& row, bool horizontal) {
  std::string reason;
  const engine::GameObject* target = FindTapTarget(*probe.scene, row, reason);
  const engine::ScrollRect* scroll =
      horizontal ? probe.crystalShopDialog->scrollRect : probe.coinShopDialog->scrollRect;
  if (target == nullptr || scroll == nullptr) {
    return false;
  }
  const auto* rowRect = target->GetComponent<engine::RectTransform>();
  const auto* viewRect = scroll->gameObject().GetComponent<engine::RectTransform>();
  if (rowRect == nullptr || viewRect == nullptr) {
    return false;
  }
  const engine::Rect r = rowRect->WorldRect();
  const engine::Rect v = viewRect->WorldRect();
  float offset = 0.0f;  // how far the row's centre lies past the view's edge
  if (horizontal) {
    const float c = r.Center().x;
    offset = c < v.x ? c - v.x : (c > v.x + v.width ? c - (v.x + v.width) : 0.0f);
  } else {
    const float c = r.Center().y;
    offset = c < v.y ? c - v.y : (c > v.y + v.height ? c - (v.y + v.height) : 0.0f);
  }
  // A row that will not come into view after a few turns is tapped where it is (and the tap
  // reports what covers it).
  constexpr int kMaxTurns = 4;
  if (offset == 0.0f || scrolls_ >= kMaxTurns) {
    scrolls_ = 0;
    return false;
  }
  // A turn of the wheel (or a trackpad's swipe) by as much as the row lies outside the view and
  // a little more; the list moves its content the other way.
  constexpr float kMargin = 40.0f;
  const float pixels = offset + (offset > 0.0f ? kMargin : -kMargin);
  const float turn = pixels / scroll->scrollSensitivity;
  const engine::Vector2 delta =
      horizontal ? engine::Vector2{0.0f, -turn} : engine::Vector2{0.0f, verticalSign_ * turn};
  session_->input().Scroll(v.Center(), delta);
  for (int i = 0; i < kScrollFrames; ++i) {
    frames_->Frame();
  }
  if (!horizontal) {
    // Which way the content of a vertical list moves depends on its axis: learn it once.
    const engine::Rect after = rowRect->WorldRect();
    const float before = std::fabs(offset);
    const float now = std::fabs(after.Center().y - r.Center().y - offset);
    if (now > before) {
      verticalSign_ = -verticalSign_;
    }
  }
  ++scrolls_;
  return true;
}

Bot::Outcome Bot::CrystalShopDialog(const GameProbe& probe, std::string& error) {
  if (probe.TutorialState() == "TutorialStep05") {
    if (engine::GameObject* row = probe.crystalShopDialog->GetAvailableItem()) {
      crystalPlan_ = row->name();
    }
  }
  if (!crystalPlan_.empty() && !shopVisitDone_) {
    if (!Pressable(probe, crystalPlan_)) {
      // The row's good changed while the shop opened (a cooldown, a lock): nothing to buy.
      crystalPlan_.clear();
    } else if (ScrollIntoView(probe, crystalPlan_, true)) {
      return Outcome::Waiting;
    } else {
      const Outcome done = Tap(crystalPlan_, error);
      if (done == Outcome::Acted) {
        // While the shop is open, the next good it would buy is bought in the same visit.
        constexpr int kMaxPerVisit = 8;
        const std::optional<std::string> next = CrystalShopChoice(probe);
        crystalPlan_ = next && ++boughtThisVisit_ < kMaxPerVisit ? *next : std::string();
        shopVisitDone_ = crystalPlan_.empty();
      }
      return done;
    }
  }
  // Back, as a phone's button closes it: the close control only fades in after a while.
  return Run(ScriptStep::Back{}, error);
}

Bot::Outcome Bot::CoinShopDialog(const GameProbe& probe, std::string& error) {
  if (!coinPlan_.empty() && !shopVisitDone_) {
    if (ScrollIntoView(probe, coinPlan_, false)) {
      return Outcome::Waiting;
    }
    shopVisitDone_ = true;
    const Outcome done = Tap(coinPlan_, error);
    if (done == Outcome::Acted) {
      coinPlan_.clear();
    }
    return done;
  }
  // Back, as a phone's button closes it: the close control only fades in after a while.
  return Run(ScriptStep::Back{}, error);
}

double Bot::SecondsUntilAffordable(const GameProbe& probe) const {
  // Only what the bot would buy the moment it can: a cell once there is a way to buy it (the pay
  // cell, or a full field with a full chest), an element once it leaves the next cell's price
  // and a cell to spare. Anything else waits for the game to change first.
  double best = std::numeric_limits<double>::infinity();
  auto consider = [&](double price, ElementType type) {
    const double short_ = price - probe.Balance(type);
    const double rate = probe.IncomePerSecond(type);
    if (short_ > 0.0 && rate > 0.0) {
      best = std::min(best, short_ / rate);
    }
  };
  const game::CrystalPrice cell = probe.crystalShop->GetNextCellPrice();
  const bool cellRoute = probe.gameManager->payCellInstance != nullptr ||
                         (!probe.field->HasFreeCell() && probe.chest->chestReadyProgress >= 1.0f);
  if (cellRoute) {
    consider(cell.value, cell.type);
  }
  if (probe.CrystalShopAvailable() && FreeCells(*probe.field) >= 2) {
    if (const std::optional<Purchase> element = CheapestElement(probe, false)) {
      consider(element->price + (element->currency == cell.type ? cell.value : 0.0),
               element->currency);
    }
  }
  return best;
}

std::string Bot::WaitingFor(const GameProbe& probe) const {
  const game::CrystalPrice cell = probe.crystalShop->GetNextCellPrice();
  std::string what = "a new cell";
  double seconds = std::numeric_limits<double>::infinity();
  const double rate = probe.IncomePerSecond(cell.type);
  if (rate > 0.0) {
    seconds = (cell.value - probe.Balance(cell.type)) / rate;
  }
  if (probe.CrystalShopAvailable()) {
    if (const std::optional<Purchase> element = CheapestElement(probe, false)) {
      const double r = probe.IncomePerSecond(element->currency);
      if (r > 0.0 && (element->price - probe.Balance(element->currency)) / r < seconds) {
        what = element->row;
      }
    }
  }
  return what;
}

}  // namespace app
