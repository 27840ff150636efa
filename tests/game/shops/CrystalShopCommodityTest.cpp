/*
 * Exercises the crystal shop's rows as the player meets them: elements bought with crystals or a
 * video, the bonus chest and the multiplier boost. The row tests build a scene, add a commodity
 * together with its row, step once so that they are set up, and then act through Buy, the shop or
 * the clock. Row mode, labels and colours are read back along with the field, the store and the
 * event log. The advert offers share one cooldown held by the shop, and the fake adverts complete
 * when a test calls Finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../economy/EventLog.h"
#include "ShopFixture.h"
#include "engine/services/Localization.h"
#include "game/core/DoubleExtension.h"
#include "game/shops/CrystalShopAdvertCommodity.h"
#include "game/shops/CrystalShopCommodityBonusChest.h"
#include "game/shops/CrystalShopCommodityElement.h"
#include "game/shops/CrystalShopCommodityMultiplierBoost.h"

using namespace game;

namespace {

using economy_test::EventLog;
using shops_test::ShopScene;

// Counts the cells whose element sits in the given kind of box. Cells may be empty, so the null
// check has to come before Box is called.
int CountBoxed(FieldData& field, BoxType box) {
  int n = 0;
  for (auto& row : field.rows) {
    for (auto& cell : row) {
      n += cell->element != nullptr && cell->element->Box() == box ? 1 : 0;
    }
  }
  return n;
}

// One family's element rows follow the family's best rank: locked until three ranks above
// them are reached, and the one four below the best (from index 2) goes for an advert while
// the cooldown is open.
TEST(CrystalShopCommodityElementTest, TheModeFollowsTheFamilysBestAndTheCooldown) {
  struct Case {
    int32_t best;
    int32_t index;
    bool allowed;
    ShopElementMode mode;
  };
  // A row opens at best >= index + 3: best 4 opens index 1, while best 9 leaves index 7 locked.
  // The advert row is index = best - 4, so best 6 offers index 2 and best 9 offers index 5. Best 5
  // would point at index 1, which is below 2 and stays NORMAL.
  const Case cases[] = {
      {-1, 1, true, ShopElementMode::LOCKED}, {3, 1, true, ShopElementMode::LOCKED},
      {4, 1, true, ShopElementMode::NORMAL},  {3, 2, true, ShopElementMode::LOCKED},
      {5, 1, true, ShopElementMode::NORMAL},  {5, 2, true, ShopElementMode::NORMAL},
      {6, 2, true, ShopElementMode::FOR_AD},  {6, 3, true, ShopElementMode::NORMAL},
      {6, 2, false, ShopElementMode::NORMAL}, {9, 5, true, ShopElementMode::FOR_AD},
      {9, 4, true, ShopElementMode::NORMAL},  {9, 6, true, ShopElementMode::NORMAL},
      {9, 7, true, ShopElementMode::LOCKED},
  };
  for (const Case& c : cases) {
    ShopScene s;
    s.SetBest(ElementType::Life, c.best);
    CrystalShopItem* row = nullptr;
    auto& good = s.Add<CrystalShopCommodityElement>(&row, ElementId{ElementType::Life, c.index});
    s.Step();
    // Closed after the step and with no further frame, so the row has to follow the shop's change
    // within this call.
    if (!c.allowed) {
      s.game.shop->SetElementForAdAllowed(false);
    }
    EXPECT_EQ(row->mode, c.mode) << "best " << c.best << " index " << c.index;
    EXPECT_EQ(good.IsInAdMode(), c.mode == ShopElementMode::FOR_AD);
    EXPECT_EQ(row->button->interactable, c.mode != ShopElementMode::LOCKED);
    EXPECT_EQ(row->lockedIcon->activeSelf(), c.mode == ShopElementMode::LOCKED);
    EXPECT_EQ(row->adIcon->activeSelf(), c.mode == ShopElementMode::FOR_AD);
    EXPECT_EQ(row->priceLabel->gameObject().activeSelf(), c.mode == ShopElementMode::NORMAL);
    EXPECT_EQ(s.game.shop->NumOfElementsAvailableForAd(), good.IsInAdMode() ? 1 : 0);
  }
}

TEST(CrystalShopCommodityElementTest, AnUndiscoveredElementShowsTheUnknownPictureAndName) {
  ShopScene s;
  s.SetBest(ElementType::Inanimate, 4);
  CrystalShopItem* seen = nullptr;
  CrystalShopItem* unseen = nullptr;
  // Index 4 equals the family's best and counts as discovered; index 5 is one above it and does
  // not.
  s.Add<CrystalShopCommodityElement>(&seen, ElementId{ElementType::Inanimate, 4});
  s.Add<CrystalShopCommodityElement>(&unseen, ElementId{ElementType::Inanimate, 5});
  s.Step();
  EXPECT_EQ(unseen->label->text(), "???");
  EXPECT_EQ(unseen->icon->sprite, unseen->unknownSprite);
  EXPECT_NE(seen->label->text(), "???");
  EXPECT_NE(seen->icon->sprite, seen->unknownSprite);

  // Reaching index 5 by a merge tells the row at once.
  s.game.catalogue->SetMaxUnlocked({ElementType::Inanimate, 5});
  // No step lies between, so the row was updated inside the call above.
  EXPECT_NE(unseen->label->text(), "???");
  EXPECT_NE(unseen->icon->sprite, unseen->unknownSprite);
}

TEST(CrystalShopCommodityElementTest, BuyingForCrystalsBoxesPaysAndRaisesTheShownPrice) {
  ShopScene s;
  s.SetBest(ElementType::Inanimate, 4);
  CrystalShopItem* row = nullptr;
  auto& good = s.Add<CrystalShopCommodityElement>(&row, ElementId{ElementType::Inanimate, 1});
  s.Step();
  // Inanimate elements are paid for in the Life resource. The balance is a hair below the price of
  // 150, so the purchase must be refused.
  s.game.resources->SetResourceValue(ElementType::Life, 149.99);
  s.game.resources->AddResourceValue(ElementType::Life, 0.0);  // the rows hear of it
  s.game.app.frameEnd().Run();                                 // and follow it at the frame's end
  EXPECT_EQ(row->priceLabel->text(), "150");
  EXPECT_EQ(row->priceLabel->color, row->unavailableColor);
  EXPECT_FALSE(s.game.shop->ElementsCanPurchased());

  const engine::Vector3 rest = row->transform().localPosition;
  good.Buy();  // refused: nothing is bought, and the row says so
  EXPECT_EQ(CountBoxed(*s.game.field, BoxType::BOX), 0);
  EXPECT_TRUE(row->refused().playing());
  EXPECT_EQ(row->priceLabel->color, row->refused().red);
  EXPECT_TRUE(s.game.app.tweens().IsTweening(&row->transform()));  // the shake
  // One second outlasts the refusal: the red gives way to the unavailable colour and the row is
  // back at its resting place.
  s.Run(1.0f);
  EXPECT_FALSE(row->refused().playing());
  EXPECT_EQ(row->priceLabel->color, row->unavailableColor);
  EXPECT_EQ(row->transform().localPosition, rest);

  EventLog log(*s.game.bus, {GameEvent::ELEMENT_PURCHASED});
  s.game.resources->AddResourceValue(ElementType::Life, 0.01);
  s.game.app.frameEnd().Run();
  EXPECT_EQ(row->priceLabel->color, row->availableColor);
  EXPECT_TRUE(s.game.shop->ElementsCanPurchased());
  good.Buy();
  EXPECT_EQ(CountBoxed(*s.game.field, BoxType::BOX), 1);
  EXPECT_FALSE(row->refused().playing());
  // Compared with a tolerance because 149.99 and 0.01 have no exact binary form.
  EXPECT_NEAR(s.game.resources->GetResourceValue(ElementType::Life), 0.0, 1e-9);
  EXPECT_EQ(log.Count(GameEvent::ELEMENT_PURCHASED), 1);
  // One purchase multiplies the price by 1.07: 150 becomes 160.5, which the emptied balance cannot
  // pay.
  EXPECT_EQ(row->priceLabel->text(), DoubleExtension::ToShortenedString(150.0 * 1.07));
  EXPECT_EQ(row->priceLabel->color, row->unavailableColor);
  // The saved counts are one array per family, indexed by element: 0 bought at index 0, 1 at index
  // 1. Only the prefix is compared, so the length of the array does not matter.
  EXPECT_EQ(s.game.Text("element_purchases").substr(0, 6), "[[0,1,");
}

TEST(CrystalShopCommodityElementTest, ALockedRowIgnoresATap) {
  ShopScene s;
  s.SetBest(ElementType::Inanimate, 4);
  // A balance this large leaves the lock as the only reason to refuse.
  s.game.resources->SetResourceValue(ElementType::Life, 1e9);
  CrystalShopItem* row = nullptr;
  auto& good = s.Add<CrystalShopCommodityElement>(&row, ElementId{ElementType::Inanimate, 2});
  s.Step();
  ASSERT_EQ(row->mode, ShopElementMode::LOCKED);
  // Both ways in are tried: the button, which is not interactable, and a direct call to Buy, which
  // has to refuse a locked row itself.
  row->button->Click();
  good.Buy();
  EXPECT_EQ(CountBoxed(*s.game.field, BoxType::BOX), 0);
  EXPECT_EQ(s.game.resources->GetResourceValue(ElementType::Life), 1e9);
}

// A count so large that the price leaves the double range: shown unaffordable, never bought,
// even with an endless balance.
TEST(CrystalShopCommodityElementTest, AnInfinitePriceIsNeverAffordable) {
  ShopScene s({{"element_purchases", std::string("[[0,2147483647],[0]]")}});
  // Element counts reach the shop through Load, so it runs before the price is read. The chest and
  // boost counts in later tests are seeded without it.
  s.game.saveLoad->Load();
  s.SetBest(ElementType::Inanimate, 4);
  // Infinity >= infinity is true, so comparing balance with price would allow the sale; an
  // infinite price has to be ruled out on its own.
  s.game.resources->SetResourceValue(ElementType::Life, std::numeric_limits<double>::infinity());
  CrystalShopItem* row = nullptr;
  auto& good = s.Add<CrystalShopCommodityElement>(&row, ElementId{ElementType::Inanimate, 1});
  s.Step();
  ASSERT_TRUE(std::isinf(s.game.shop->GetElementPrice({ElementType::Inanimate, 1}).value));
  EXPECT_EQ(row->priceLabel->color, row->unavailableColor);
  EXPECT_FALSE(s.game.shop->ElementsCanPurchased());
  good.Buy();
  EXPECT_EQ(CountBoxed(*s.game.field, BoxType::BOX), 0);
}

TEST(CrystalShopCommodityElementTest, TheAdvertElementComesForAFullVideoAndClosesTheCooldown) {
  ShopScene s;
  s.SetBest(ElementType::Life, 6);
  CrystalShopItem* row = nullptr;
  auto& good = s.Add<CrystalShopCommodityElement>(&row, ElementId{ElementType::Life, 2});
  s.Step();
  ASSERT_EQ(row->mode, ShopElementMode::FOR_AD);
  // Life elements are paid for in the Inanimate resource; the amount is kept to show that the
  // video's element costs nothing.
  const double blue = s.game.resources->GetResourceValue(ElementType::Inanimate);

  s.ads.rewardedLoaded = false;
  good.Buy();  // nothing to show: nothing happens
  EXPECT_TRUE(s.ads.requests.empty());

  s.ads.rewardedLoaded = true;
  good.Buy();
  ASSERT_EQ(s.ads.requests.size(), 1u);
  EXPECT_EQ(s.ads.requests[0].placement, Placements::CRYSTAL_SHOP_COMMODITY_ELEMENT);
  EXPECT_TRUE(s.ads.requests[0].rewarded);
  EXPECT_EQ(CountBoxed(*s.game.field, BoxType::BOX), 0);  // not before the end of the video

  EventLog log(*s.game.bus, {GameEvent::ELEMENT_PURCHASED, GameEvent::ELEMENT_FOR_AD_USED});
  s.ads.Finish();
  EXPECT_EQ(CountBoxed(*s.game.field, BoxType::BOX), 1);
  EXPECT_FALSE(s.game.shop->ElementForAdAllowed());
  EXPECT_EQ(row->mode, ShopElementMode::NORMAL);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::ELEMENT_FOR_AD_USED}));
  // The advert element is not counted as a purchase, so its crystal price does not rise.
  EXPECT_EQ(s.game.shop->GetElementPurchaseCount({ElementType::Life, 2}), 0);
  EXPECT_EQ(s.game.resources->GetResourceValue(ElementType::Inanimate), blue);

  // The recharge runs in real time, whatever the game's speed.
  s.game.app.time().timeScale = 0.0f;
  // Stops a second short of the recharge; the next run of 1.1 seconds passes it by 0.1.
  s.Run(s.game.config.elementForAdRechargeTime - 1.0f);
  EXPECT_EQ(row->mode, ShopElementMode::NORMAL);
  s.Run(1.1f);
  EXPECT_EQ(row->mode, ShopElementMode::FOR_AD);
}

TEST(CrystalShopCommodityElementTest, TheAdvertElementOnAFullFieldAsksForNoVideo) {
  ShopScene s;
  s.SetBest(ElementType::Life, 6);
  CrystalShopItem* row = nullptr;
  auto& good = s.Add<CrystalShopCommodityElement>(&row, ElementId{ElementType::Life, 2});
  s.Step();
  s.Fill();
  EventLog log(*s.game.bus, {GameEvent::NO_MORE_SPACE});
  // The space check comes before the video, so the player is not made to watch one for an element
  // that has no cell.
  good.Buy();
  EXPECT_EQ(log.Count(GameEvent::NO_MORE_SPACE), 1);
  EXPECT_TRUE(s.ads.requests.empty());
}

TEST(CrystalShopCommodityElementTest, BuyingOnAFullFieldTakesNothing) {
  ShopScene s;
  s.SetBest(ElementType::Inanimate, 4);
  // Well above the price of 150, so the full field is what stops the purchase.
  s.game.resources->SetResourceValue(ElementType::Life, 1000.0);
  CrystalShopItem* row = nullptr;
  auto& good = s.Add<CrystalShopCommodityElement>(&row, ElementId{ElementType::Inanimate, 1});
  s.Step();
  s.Fill();
  EventLog log(*s.game.bus, {GameEvent::NO_MORE_SPACE, GameEvent::ELEMENT_PURCHASED});
  good.Buy();
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::NO_MORE_SPACE}));
  EXPECT_EQ(s.game.resources->GetResourceValue(ElementType::Life), 1000.0);
  EXPECT_EQ(s.game.shop->GetElementPurchaseCount({ElementType::Inanimate, 1}), 0);
}

TEST(CrystalShopCommodityElementTest, ADestroyedRowLeavesTheShopAndHearsNothing) {
  ShopScene s;
  s.SetBest(ElementType::Inanimate, 4);
  CrystalShopItem* row = nullptr;
  s.Add<CrystalShopCommodityElement>(&row, ElementId{ElementType::Inanimate, 1});
  // The first step lets the row join the shop's list, and the one after Destroy lets it leave.
  s.Step();
  EXPECT_EQ(s.game.shop->elementCommodities.size(), 1u);
  s.game.scene->Destroy(row->gameObject());
  s.Step();
  EXPECT_TRUE(s.game.shop->elementCommodities.empty());
  s.game.resources->AddResourceValue(ElementType::Life, 10.0);  // no listener left to call
}

// ---- Bonus chest ----

TEST(CrystalShopCommodityBonusChestTest, TheFirstChestIsFreeThenItWaitsForTheCooldownAndAVideo) {
  ShopScene s;
  s.SetBest(ElementType::Inanimate, 4);
  s.SetBest(ElementType::Life, 4);
  CrystalShopItem* row = nullptr;
  auto& chest = s.Add<CrystalShopCommodityBonusChest>(&row);
  s.ads.rewardedLoaded = false;
  s.Step();
  EXPECT_EQ(s.game.shop->commodityBonusChest, &chest);
  EXPECT_EQ(row->mode, ShopElementMode::FREE);  // without any advert

  chest.Buy();
  EXPECT_EQ(CountBoxed(*s.game.field, BoxType::BONUS_CHEST), 1);
  // The default of -1 tells a count that was not stored from a stored one.
  EXPECT_EQ(s.game.app.store().GetInt("coin_shop_bonus_chest_purchases", -1), 1);
  // A free chest also starts the cooldown that the advert elements use.
  EXPECT_FALSE(s.game.shop->ElementForAdAllowed());
  EXPECT_EQ(row->mode, ShopElementMode::LOCKED);
  // The locked row counts the cooldown down, in real time.
  const float recharge = s.game.config.elementForAdRechargeTime;
  EXPECT_EQ(chest.LockedReason(), CrystalShopAdvertCommodity::TimeLeftText(recharge));
  s.Run(10.0f);
  EXPECT_EQ(chest.LockedReason(), CrystalShopAdvertCommodity::TimeLeftText(recharge - 10.0f));
  ASSERT_NE(row->lockedLabel, nullptr);
  EXPECT_EQ(row->lockedLabel->text(), chest.LockedReason());
  EXPECT_TRUE(row->lockedLabel->gameObject().activeSelf());

  // Open again but with no video to be had, it says so.
  s.Run(recharge);
  EXPECT_TRUE(s.game.shop->ElementForAdAllowed());
  EXPECT_EQ(row->mode, ShopElementMode::LOCKED);
  EXPECT_EQ(chest.LockedReason(), s.game.app.localization().Get("shop_no_video"));

  s.ads.rewardedLoaded = true;
  // Changing the fake's flag notifies nobody, so the row is told to look again.
  chest.UpdatePrice();
  EXPECT_EQ(row->mode, ShopElementMode::FOR_AD);
  EXPECT_EQ(chest.LockedReason(), "");
  EXPECT_FALSE(row->lockedLabel->gameObject().activeSelf());

  // A family at index 3 keeps it locked, and the row says what it needs.
  s.SetBest(ElementType::Life, 3);
  chest.UpdatePrice();
  EXPECT_EQ(row->mode, ShopElementMode::LOCKED);
  // Ranks are shown one higher than the index: the chest needs index 4, which reads as 5.
  EXPECT_EQ(chest.LockedReason(), s.game.app.localization().Get("shop_at_rank") + " 5");
}

TEST(CrystalShopAdvertCommodityTest, TimeLeftReadsInMinutesAndSecondsRoundedUp) {
  // Fractions round up, so 299.2 becomes 300 and reads 05:00, and 0.4 still shows a second left.
  // Negative time is held at 00:00, and minutes run past 59 without turning into hours.
  const std::pair<double, const char*> cases[] = {
      {300.0, "05:00"}, {299.2, "05:00"}, {61.0, "01:01"},  {0.4, "00:01"},
      {0.0, "00:00"},   {-3.0, "00:00"},  {3600.0, "60:00"}};
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(CrystalShopAdvertCommodity::TimeLeftText(seconds), text) << seconds;
  }
}

TEST(CrystalShopCommodityBonusChestTest, TheForcedInterstitialGivesTheChestAndLocksForASecond) {
  // A stored count of 1 means the free chest is already used, so the row starts at the advert.
  ShopScene s({{"coin_shop_bonus_chest_purchases", 1}});
  s.SetBest(ElementType::Inanimate, 4);
  s.SetBest(ElementType::Life, 4);
  CrystalShopItem* row = nullptr;
  auto& chest = s.Add<CrystalShopCommodityBonusChest>(&row);
  s.Step();
  ASSERT_EQ(row->mode, ShopElementMode::FOR_AD);

  chest.Buy();
  ASSERT_EQ(s.ads.requests.size(), 1u);
  EXPECT_EQ(s.ads.requests[0].placement, Placements::CRYSTAL_SHOP_BONUS_CHEST);
  EXPECT_FALSE(s.ads.requests[0].rewarded);
  EXPECT_TRUE(s.ads.requests[0].forced);
  EXPECT_EQ(chest.waitToBuy, 1.0);
  chest.Buy();  // within the second: ignored
  EXPECT_EQ(s.ads.requests.size(), 1u);
  EXPECT_EQ(CountBoxed(*s.game.field, BoxType::BONUS_CHEST), 0);

  s.game.app.time().timeScale = 0.0f;  // the lock runs in real time
  s.Run(0.9f);
  // waitToBuy does not count down: it keeps 1.0 until the second is over and has dropped to 0 once
  // 0.9 + 0.2 = 1.1 seconds have run.
  EXPECT_EQ(chest.waitToBuy, 1.0);
  s.Run(0.2f);
  EXPECT_EQ(chest.waitToBuy, 0.0);

  // The chest comes with the dismissal, not with the end of the lock; the count rises from 1 to 2
  // and the cooldown closes.
  s.ads.Finish();  // the player closes the interstitial
  EXPECT_EQ(CountBoxed(*s.game.field, BoxType::BONUS_CHEST), 1);
  EXPECT_EQ(s.game.app.store().GetInt("coin_shop_bonus_chest_purchases", -1), 2);
  EXPECT_FALSE(s.game.shop->ElementForAdAllowed());
  EXPECT_EQ(row->mode, ShopElementMode::LOCKED);
}

TEST(CrystalShopCommodityBonusChestTest, AFullFieldRaisesNoMoreSpaceAndGivesNothing) {
  ShopScene s;
  CrystalShopItem* row = nullptr;
  auto& chest = s.Add<CrystalShopCommodityBonusChest>(&row);
  s.Step();
  s.Fill();
  EventLog log(*s.game.bus,
               {GameEvent::NO_MORE_SPACE, GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED});
  chest.Buy();
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::NO_MORE_SPACE}));
  // A refused chest costs nothing: the cooldown stays open and the free first chest is still to be
  // had.
  EXPECT_TRUE(s.game.shop->ElementForAdAllowed());
  EXPECT_EQ(s.game.app.store().GetInt("coin_shop_bonus_chest_purchases", 0), 0);
}

// Damaged stored counts read as 0: the first chest is free once more, and buying it stores 1.
TEST(CrystalShopCommodityBonusChestTest, ANegativeStoredCountReadsAsNeverBought) {
  ShopScene s({{"coin_shop_bonus_chest_purchases", -5}});
  CrystalShopItem* row = nullptr;
  auto& chest = s.Add<CrystalShopCommodityBonusChest>(&row);
  s.Step();
  EXPECT_EQ(row->mode, ShopElementMode::FREE);
  chest.Buy();
  // Counting on from -5 would store -4; the count is read as 0 first, so 1 is stored.
  EXPECT_EQ(s.game.app.store().GetInt("coin_shop_bonus_chest_purchases", 0), 1);
  EXPECT_NE(row->mode, ShopElementMode::FREE);
}

// ---- Multiplier boost ----

TEST(CrystalShopCommodityMultiplierBoostTest, TheFirstBoostIsFreeThenLockedWhileItRuns) {
  ShopScene s;
  CrystalShopItem* row = nullptr;
  auto& boost = s.Add<CrystalShopCommodityMultiplierBoost>(&row);
  s.ads.rewardedLoaded = false;
  s.Step();
  EXPECT_EQ(row->mode, ShopElementMode::FREE);
  EXPECT_EQ(row->label->text(),
            s.game.app.localization().Get("crystal_shop_multiplier_boost_title"));

  boost.Buy();
  EXPECT_EQ(s.game.boosts->TemporaryMultiplier(), 3);
  EXPECT_FLOAT_EQ(s.game.boosts->MultiplierTimer(), 180.0f);
  EXPECT_EQ(s.game.app.store().GetInt("coin_shop_multiplier_boost_purchases", 0), 1);
  EXPECT_FALSE(s.game.shop->ElementForAdAllowed());
  EXPECT_EQ(row->mode, ShopElementMode::LOCKED);

  s.ads.rewardedLoaded = true;
  // Past the recharge but inside the boost's 180 seconds, which holds while the configured
  // recharge is shorter than that. The two runs add up to 180.2 seconds, just after the boost
  // ends.
  s.Run(s.game.config.elementForAdRechargeTime + 0.2f);
  EXPECT_EQ(row->mode, ShopElementMode::LOCKED);  // the boost still runs
  s.Run(180.0f - s.game.config.elementForAdRechargeTime);
  EXPECT_EQ(s.game.boosts->TemporaryMultiplier(), 0);
  EXPECT_EQ(row->mode, ShopElementMode::FOR_AD);
}

TEST(CrystalShopCommodityMultiplierBoostTest, AfterTheFirstTheBoostComesOnlyFromAFullVideo) {
  ShopScene s({{"coin_shop_multiplier_boost_purchases", 1}});
  CrystalShopItem* row = nullptr;
  auto& boost = s.Add<CrystalShopCommodityMultiplierBoost>(&row);
  s.Step();
  ASSERT_EQ(row->mode, ShopElementMode::FOR_AD);
  boost.Buy();
  ASSERT_EQ(s.ads.requests.size(), 1u);
  EXPECT_EQ(s.ads.requests[0].placement, Placements::CRYSTAL_SHOP_COMMODITY_MULTIPLIER_BOOST);
  EXPECT_EQ(s.game.boosts->TemporaryMultiplier(), 0);
  // Dropping the pending callback stands for a video the player leaves early.
  s.ads.pending = nullptr;  // abandoned: no reward
  EXPECT_EQ(s.game.boosts->TemporaryMultiplier(), 0);

  boost.Buy();
  s.ads.Finish();
  EXPECT_EQ(s.game.boosts->TemporaryMultiplier(), 3);
  // The stored 1 plus the one finished video; the abandoned try was not counted.
  EXPECT_EQ(s.game.app.store().GetInt("coin_shop_multiplier_boost_purchases", 0), 2);
  EXPECT_EQ(row->mode, ShopElementMode::LOCKED);
}

// ---- Stored counts ----

TEST(CrystalShopStoredCountsTest, NegativeOrNonNumericPurchaseCountsReadAsZero) {
  // Damaged entries keep their place: 2 is still read at index 2, and 3 at index 1 of the second
  // family. The fraction 1.5 is not cut to 1 but reads as 0.
  ShopScene s({{"element_purchases", std::string(R"([[-4,"x",2,1.5],[null,3]])")}});
  s.game.saveLoad->Load();
  CrystalShop& shop = *s.game.shop;
  EXPECT_EQ(shop.GetElementPurchaseCount({ElementType::Inanimate, 0}), 0);
  EXPECT_EQ(shop.GetElementPurchaseCount({ElementType::Inanimate, 1}), 0);
  EXPECT_EQ(shop.GetElementPurchaseCount({ElementType::Inanimate, 2}), 2);
  EXPECT_EQ(shop.GetElementPurchaseCount({ElementType::Inanimate, 3}), 0);
  EXPECT_EQ(shop.GetElementPurchaseCount({ElementType::Life, 0}), 0);
  EXPECT_EQ(shop.GetElementPurchaseCount({ElementType::Life, 1}), 3);
  EXPECT_NEAR(shop.GetElementPrice({ElementType::Inanimate, 1}).value, 150.0, 1e-9);
}

}  // namespace
