/*
 * Puts extreme numbers into the store, loads them and plays on, to check that balances stay
 * finite, ranks stay on their family's ladder and counters neither go negative nor wrap. The first
 * tests go through a whole scene, because the limits must hold both when a value is read and when
 * play changes it afterwards. The last two compare the caps on level and multiplier with the
 * game's own level table and shop catalogues.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "PersistenceScene.h"
#include "engine/services/Resources.h"
#include "game/core/SettingsInstaller.h"
#include "game/economy/ExperienceManager.h"
#include "game/persistence/DoubleText.h"
#include "game/persistence/StoredRange.h"
#include "game/shops/CommodityCatalog.h"

using namespace game;

namespace {

using persistence_test::PersistenceScene;
using persistence_test::Stored;

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();

TEST(StoredRangeTest, TheLargestBalanceWrittenReadsBack) {
  // Rounded to the fifteen digits used for balances, the largest double becomes
  // 1.79769313486232E+308, slightly beyond the range. Reading must therefore give back the largest
  // double instead of infinity or a failure.
  const std::string text = DoubleText::Format(kLargest);
  EXPECT_EQ(DoubleText::Parse(text), kLargest) << text;
  EXPECT_EQ(DoubleText::Parse("-" + text), -kLargest);
  // A number too small for a double reads as 0 and does not count as malformed.
  EXPECT_EQ(DoubleText::Parse("1e-400"), 0.0);

  PersistenceScene game(Stored{{"coins", text}, {"Inanimate", text}});
  game.saveLoad->Load();
  EXPECT_EQ(game.coins->Coins(), kLargest);
  EXPECT_EQ(game.resources->GetResourceValue(ElementType::Inanimate), kLargest);
  EXPECT_EQ(game.Text("coins"), text);
}

TEST(StoredRangeTest, NonFiniteBalancesCountAsMissingAndAreNeverWritten) {
  for (const char* text : {"NaN", "Infinity", "-Infinity"}) {
    // The sound third balance shows that an unusable text does not keep the others from loading.
    PersistenceScene game(Stored{{"coins", text}, {"Life", text}, {"Inanimate", "5"}});
    game.saveLoad->Load();
    EXPECT_EQ(game.coins->Coins(), 0.0) << text;
    EXPECT_EQ(game.resources->GetResourceValue(ElementType::Life), 0.0) << text;
    EXPECT_EQ(game.resources->GetResourceValue(ElementType::Inanimate), 5.0) << text;
  }
  PersistenceScene game;
  game.saveLoad->Load();
  // An infinite balance can also arise during play. It is stored as the largest finite number,
  // because the text "Infinity" would count as missing at the next start and the balance would
  // drop to 0.
  game.resources->SetResourceValue(ElementType::Life, std::numeric_limits<double>::infinity());
  game.saveLoad->SaveResource(ElementType::Life);
  EXPECT_EQ(DoubleText::Parse(game.Text("Life")), kLargest);
}

TEST(StoredRangeTest, RanksAreHeldToTheFamilysLadder) {
  // A separate scene supplies the ladder lengths, so the expected ranks follow the catalogue when
  // it changes.
  PersistenceScene probe;
  const int32_t inanimateTop = probe.catalogue->GetElementsCount(ElementType::Inanimate) - 1;
  const int32_t lifeTop = probe.catalogue->GetElementsCount(ElementType::Life) - 1;
  ASSERT_GT(inanimateTop, 0);

  // The elements are two Inanimate of rank 2147483647 at (0,0) and (1,0), and a Life of rank -9 at
  // (2,0). Ranks too high come down to the top of the ladder, and those below -1 come up to -1.
  PersistenceScene game(Stored{{"max_unlocked", "[-2147483648,2147483647]"},
                               {"field_rows", "3,3,3,"},
                               {"elements", "0,0,0,2147483647,0,1,0,0,2147483647,0,2,0,1,-9,0,"}});
  game.saveLoad->Load();
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Inanimate), -1);
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Life), lifeTop);
  EXPECT_EQ(game.saveLoad->maxUnlocked, (std::vector<int32_t>{-1, lifeTop}));
  EXPECT_EQ(game.field->GetCell(0, 0)->element->id.index, inanimateTop);
  EXPECT_EQ(game.field->GetCell(2, 0)->element->id.index, -1);

  // Two elements at the top merge into the top, never into a negative rank.
  Element& merged = *game.field->GetCell(1, 0)->element;
  merged.Evolution();
  EXPECT_EQ(merged.id.index, inanimateTop);
}

TEST(StoredRangeTest, CountersAreNeverNegativeAndNeverWrap) {
  // The purchase counts hold a list for one family only, which must load as well. Its -3 becomes
  // 0, while its 2147483647 is kept.
  PersistenceScene game(Stored{{"chest_counter", kTop},
                               {"multiplier", int32_t{-4}},
                               {"element_purchases", "[[-3,2147483647]]"},
                               {"coin_shop_bonus_chest_purchases", kBottom}});
  game.saveLoad->Load();
  EXPECT_EQ(game.boosts->ConstantMultiplier(), 0);
  EXPECT_EQ(game.shop->GetElementPurchaseCount({ElementType::Inanimate, 0}), 0);
  // The count is already at the largest int32_t, so it has to stay there instead of wrapping to a
  // negative number.
  game.shop->IncrementPurchases({ElementType::Inanimate, 1});
  EXPECT_EQ(game.shop->GetElementPurchaseCount({ElementType::Inanimate, 1}), kTop);
  EXPECT_EQ(game.saveLoad->GetCrystalShopBonusChestPurchases(), 0);
  // The negative stored count already read as 0, so the increment starts from there and gives 1.
  game.saveLoad->IncrementCrystalShopBonusChestPurchases();
  EXPECT_EQ(game.saveLoad->GetCrystalShopBonusChestPurchases(), 1);

  EXPECT_EQ(game.gameManager->ChestCounter(), kTop);
  game.gameManager->NewElement(std::nullopt, BoxType::CHEST);
  EXPECT_GE(game.gameManager->ChestCounter(), 0);
  // The default of -1 makes a missing key fail too, so this also proves that the counter was
  // stored.
  EXPECT_GE(game.app.store().GetInt("chest_counter", -1), 0);

  PersistenceScene negative(Stored{{"chest_counter", kBottom}});
  negative.saveLoad->Load();
  EXPECT_EQ(negative.gameManager->ChestCounter(), 0);
}

// The caps are worked out from the game's own tables; these keep them true when a table changes,
// since a cap below what a player can reach would take progress away at the next start.
TEST(StoredRangeTest, TheHighestLevelIsWhereTheLevelTableEnds) {
  // The step out of the level below the cap has a finite price and the step out of the cap an
  // infinite one, so no player can pass it.
  EXPECT_TRUE(
      std::isfinite(ExperienceManager::ExperienceToLevelUpFor(stored_range::kHighestLevel - 1)));
  EXPECT_TRUE(std::isinf(ExperienceManager::ExperienceToLevelUpFor(stored_range::kHighestLevel)));
}

TEST(StoredRangeTest, NoEditionsCoinShopSellsPastTheHighestMultiplier) {
  engine::Resources resources;
  resources.AddRoot(MERGEGAME_ASSET_DIR);
  // Every level-up pays at most 2 coins, and the last level is never left.
  const double coins = 2.0 * (stored_range::kHighestLevel - 1);
  for (const char* edition : {"lumenta", "brimvale"}) {
    SettingsInstaller settings;
    CommodityCatalog catalogue;
    std::string error;
    ASSERT_TRUE(settings.Load(resources, edition, error)) << error;
    ASSERT_TRUE(catalogue.Load(resources, settings.config.commodities, error)) << error;
    for (const Commodity& good : catalogue.commodities()) {
      if (good.type == CommodityType::MULTIPLIER_FOR_COINS) {
        // Each good is taken as if all coins went into it alone, with floor() counting whole
        // purchases. With 99 coins, a price of 5 and a value of 2, that would be 19 purchases and
        // a multiplier of 38.
        EXPECT_LE(std::floor(coins / good.price) * good.value, stored_range::kHighestMultiplier)
            << edition << ": " << good.name;
      }
    }
  }
}

}  // namespace
