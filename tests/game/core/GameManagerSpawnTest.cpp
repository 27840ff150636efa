/*
 * Tests how GameManager::NewElement chooses the family, rank and box of a new element, and what
 * happens to the chest counter, the store, the events and the pool. Most tests leave one cell
 * free, which fixes the family and leaves the first random draw to the rule under test. Where a
 * rule depends on chance, a seed is searched whose first draw gives the wanted answer. The order
 * is to set the highest unlocked rank and the counter, then seed, then spawn, as NewElement reads
 * all of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "../field/GameSceneFixture.h"
#include "engine/services/Random.h"
#include "game/core/GameManager.h"

using namespace game;

namespace {

using field_test::EventRecorder;
using field_test::GameSceneFixture;

// The first seed whose random source, left untouched, answers the predicate on its first draw.
// With a single free cell spawning draws nothing for the cell, so the first draw of the game's
// source is the one a rule takes.
uint32_t SeedWhere(const std::function<bool(engine::Random&)>& firstDraw) {
  // Each candidate gets a fresh source, so the predicate sees its very first draw. The game's
  // source must therefore be seeded right before the spawn, with no draw in between.
  for (uint32_t seed = 1; seed < 100000; ++seed) {
    engine::Random probe(seed);
    if (firstDraw(probe)) {
      return seed;
    }
  }
  // The failure is recorded but the test runs on, with 0 as its seed.
  ADD_FAILURE() << "no seed found";
  return 0;
}

uint32_t SeedWithFirstValueIn(float low, float high) {
  return SeedWhere([=](engine::Random& r) {
    // Drawn once into a variable, since a second call would test the next value instead.
    const float v = r.Value();
    return v >= low && v < high;
  });
}

uint32_t SeedWithFirstRange34(int wanted) {
  // The argument types matter: the spawn rule draws an integer, so the search has to draw the same
  // kind.
  return SeedWhere([=](engine::Random& r) { return r.Range(3, 5) == wanted; });
}

struct SpawnTest : ::testing::Test {
  GameSceneFixture game;

  void SetUp() override {
    // Started first, so that the cells freed or blocked below are those of the running game.
    game.Start();         // the managers start
    game.OnlyFree(0, 0);  // a Ground cell: the Inanimate family
  }

  // Gives the latest element, so it must be called again after each spawn, and only after a spawn
  // that succeeded: the check reports a null pointer but does not stop the test.
  Element& Spawned() {
    Element* e = game.gameManager->lastCreatedElement;
    EXPECT_NE(e, nullptr);
    return *e;
  }
};

// The index is the highest rank less 1 up to rank 4, less 3 from 5 to 8, and from 9 on less the
// number drawn. So 4 gives 3, 5 drops to 2, and 12 gives 9 or 8.
struct BonusIndexCase {
  int32_t maxUnlocked;
  std::optional<int> range34;  // what the three-or-four draw answers, when it is drawn
  int32_t expectedIndex;
};

class BonusChestIndexTest : public SpawnTest,
                            public ::testing::WithParamInterface<BonusIndexCase> {};

TEST_P(BonusChestIndexTest, FollowsTheHighestUnlockedRankAndIsNeverNegative) {
  const BonusIndexCase c = GetParam();
  game.SetMaxUnlocked(ElementType::Inanimate, c.maxUnlocked);
  // Cases without a draw leave the source alone, as their result must not depend on it.
  if (c.range34) {
    game.app.random().Seed(SeedWithFirstRange34(*c.range34));
  }
  // With the counter this high a requested bonus chest gets the bonus rank and sets the counter
  // back to 0; below it, it would hold an ordinary rank.
  game.gameManager->SetChestCounter(GameManager::kChestsPerBonusChest);
  ASSERT_TRUE(game.gameManager->NewElement(std::nullopt, BoxType::BONUS_CHEST));
  EXPECT_EQ(Spawned().Box(), BoxType::BONUS_CHEST);
  EXPECT_EQ(Spawned().Index(), c.expectedIndex);
  EXPECT_EQ(game.gameManager->ChestCounter(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    MaxUnlocked, BonusChestIndexTest,
    ::testing::Values(BonusIndexCase{0, std::nullopt, 0}, BonusIndexCase{3, std::nullopt, 2},
                      BonusIndexCase{4, std::nullopt, 3}, BonusIndexCase{5, std::nullopt, 2},
                      BonusIndexCase{6, std::nullopt, 3}, BonusIndexCase{8, std::nullopt, 5},
                      BonusIndexCase{9, 3, 6}, BonusIndexCase{9, 4, 5}, BonusIndexCase{12, 3, 9},
                      BonusIndexCase{12, 4, 8}));

// The formula itself is not clamped: -1 - 1 = -2 and 0 - 1 = -1. NewElement raises the result to
// 0, as the case of rank 0 above shows.
TEST_F(SpawnTest, TheRawBonusIndexMayBeNegative) {
  game.SetMaxUnlocked(ElementType::Inanimate, -1);
  Element& probe = game.Place(1, 1, ElementType::Inanimate, 0);
  EXPECT_EQ(game.gameManager->GetElementIndexForBonusChest(probe), -2);
  game.SetMaxUnlocked(ElementType::Inanimate, 0);
  EXPECT_EQ(game.gameManager->GetElementIndexForBonusChest(probe), -1);
}

struct OrdinaryCase {
  int32_t maxUnlocked;
  int32_t expectedIndex;
};

class OrdinaryChestTest : public SpawnTest, public ::testing::WithParamInterface<OrdinaryCase> {};

// The index is the highest rank less 9, but not below 0: 9 gives 0, 10 gives 1 and 31 gives 22.
// Before anything is unlocked the rank is -1, which gives 0 as well.
TEST_P(OrdinaryChestTest, HoldsNineRanksBelowTheHighestUnlocked) {
  game.SetMaxUnlocked(ElementType::Inanimate, GetParam().maxUnlocked);
  ASSERT_TRUE(game.gameManager->NewElement(std::nullopt, BoxType::CHEST));
  EXPECT_EQ(Spawned().Box(), BoxType::CHEST);
  EXPECT_EQ(Spawned().Type(), ElementType::Inanimate);
  EXPECT_EQ(Spawned().Index(), GetParam().expectedIndex);
  // The counter starts at 0, so this is a first chest and cannot turn into a bonus chest.
  EXPECT_EQ(game.gameManager->ChestCounter(), 1);
}

INSTANTIATE_TEST_SUITE_P(MaxUnlocked, OrdinaryChestTest,
                         ::testing::Values(OrdinaryCase{-1, 0}, OrdinaryCase{4, 0},
                                           OrdinaryCase{9, 0}, OrdinaryCase{10, 1},
                                           OrdinaryCase{15, 6}, OrdinaryCase{31, 22}));

// The counter holds the chests before this one, so 14 means that the fifteenth is being made.
struct ChestCounterCase {
  int32_t counterBefore;
  int32_t maxUnlocked;
  float drawLow;  // the chest's random float lies in [drawLow, drawHigh)
  float drawHigh;
  bool bonus;
};

class ChestCounterTest : public SpawnTest,
                         public ::testing::WithParamInterface<ChestCounterCase> {};

TEST_P(ChestCounterTest, OnlyTheFifteenthChestAndLaterCanTurnIntoABonusChest) {
  const ChestCounterCase c = GetParam();
  game.SetMaxUnlocked(ElementType::Inanimate, c.maxUnlocked);
  game.gameManager->SetChestCounter(c.counterBefore);
  // The draw is compared with the chance for the rank: a value from 0.08 up to 0.1 wins at rank
  // 10, where the chance is 0.1, and loses at rank 11, where it is 0.08.
  game.app.random().Seed(SeedWithFirstValueIn(c.drawLow, c.drawHigh));
  ASSERT_TRUE(game.gameManager->NewElement(std::nullopt, BoxType::CHEST));
  if (c.bonus) {
    EXPECT_EQ(Spawned().Box(), BoxType::BONUS_CHEST);
    // A bonus chest starts the count again.
    EXPECT_EQ(game.gameManager->ChestCounter(), 0);
  } else {
    EXPECT_EQ(Spawned().Box(), BoxType::CHEST);
    // A chest that stays ordinary follows the rule of nine ranks below: rank 20 would give 11.
    EXPECT_EQ(Spawned().Index(), std::max(0, c.maxUnlocked - 9));
    EXPECT_EQ(game.gameManager->ChestCounter(), c.counterBefore + 1);
  }
  // Every change of the counter is stored at once.
  EXPECT_EQ(game.app.store().GetInt("chest_counter", -1), game.gameManager->ChestCounter());
}

// The bands straddle the chances 0.1 (up to rank 10), 0.08 (11 to 20) and 0.06 (21 and up).
INSTANTIATE_TEST_SUITE_P(
    Counter, ChestCounterTest,
    ::testing::Values(ChestCounterCase{13, 3, 0.0f, 0.05f, false},  // the 14th chest never
                      ChestCounterCase{14, 3, 0.0f, 0.05f, true},   // the 15th can
                      ChestCounterCase{14, 3, 0.1f, 1.0f, false},   // ...when the draw says so
                      ChestCounterCase{40, 3, 0.0f, 0.05f, true},
                      ChestCounterCase{14, 10, 0.08f, 0.1f, true},
                      ChestCounterCase{14, 11, 0.08f, 0.1f, false},
                      ChestCounterCase{14, 20, 0.06f, 0.08f, true},
                      ChestCounterCase{14, 21, 0.06f, 0.08f, false}));

TEST_F(SpawnTest, AShopBonusChestBelowFifteenChestsHoldsAnOrdinaryRankAndKeepsTheCounter) {
  game.SetMaxUnlocked(ElementType::Inanimate, 14);
  // Below the fifteen needed, so the rank comes from the ordinary rule: 14 - 9 = 5.
  game.gameManager->SetChestCounter(12);
  const uint32_t seed = 77;
  game.app.random().Seed(seed);
  ASSERT_TRUE(game.gameManager->NewElement(std::nullopt, BoxType::BONUS_CHEST));
  EXPECT_EQ(Spawned().Box(), BoxType::BONUS_CHEST);
  EXPECT_EQ(Spawned().Index(), 5);
  EXPECT_EQ(game.gameManager->ChestCounter(), 12);
  // Only a chest from the chest button draws the bonus chance: the one draw made is the chest's
  // drop sound choosing its variation.
  engine::Random untouched(seed);
  // Repeating that one draw on a second source with the same seed brings both to the same place,
  // so equal next values show that nothing else was drawn.
  untouched.Range(0, 1);
  EXPECT_EQ(game.app.random().Value(), untouched.Value());
}

// The two families get different highest ranks, so the index also shows whose rank was used: 14 -
// 9 = 5 for Life and 12 - 9 = 3 for Inanimate.
TEST_F(SpawnTest, TheFamilyFollowsTheCell) {
  game.SetMaxUnlocked(ElementType::Inanimate, 12);
  game.SetMaxUnlocked(ElementType::Life, 14);
  struct Case {
    int32_t x;
    int32_t y;
    ElementType family;
    int32_t index;
  };
  // (1, 0) is Grass, (2, 2) is Ground on the checkerboard.
  for (const Case c : {Case{1, 0, ElementType::Life, 5}, Case{2, 2, ElementType::Inanimate, 3}}) {
    Cell* cell = game.field->GetCell(c.x, c.y);
    for (auto& row : game.field->rows) {
      for (auto& other : row) {
        // Cells that hold an element are left as they are: in the second round (1, 0) still
        // carries the element from the first.
        if (other->element == nullptr) {
          // Gold takes no element, so the wanted cell is the only one the spawn can choose.
          other->type = other.get() == cell ? FieldData::OrdinaryType(c.x, c.y) : CellType::Gold;
        }
      }
    }
    ASSERT_TRUE(game.gameManager->NewElement(std::nullopt, BoxType::BOX));
    EXPECT_EQ(Spawned().startCell, cell);
    EXPECT_EQ(Spawned().Type(), c.family);
    EXPECT_EQ(Spawned().Index(), c.index);
    EXPECT_EQ(Spawned().Box(), BoxType::BOX);
  }
}

// The counter of 20 would allow a bonus chest, but a requested element skips both the chance and
// the count, and rank 7 is taken without subtracting 9.
TEST_F(SpawnTest, ARequestedElementArrivesAsItIsAndCountsNoChest) {
  game.gameManager->SetChestCounter(20);
  ASSERT_TRUE(game.gameManager->NewElement(ElementId{ElementType::Life, 7}, BoxType::CHEST));
  EXPECT_EQ(Spawned().id, (ElementId{ElementType::Life, 7}));
  EXPECT_EQ(Spawned().Box(), BoxType::CHEST);
  EXPECT_EQ(game.gameManager->ChestCounter(), 20);
}

TEST_F(SpawnTest, WithoutACrossPromotionControllerNoChestBecomesAPromotion) {
  game.gameManager->SetChestCounter(0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(game.gameManager->NewElement(std::nullopt, BoxType::CHEST));
    EXPECT_NE(Spawned().Box(), BoxType::CROSS_PROMO_CHEST);
    // Frees the only cell, without which the next spawn would be refused.
    Spawned().DestroyElement();
  }
}

TEST_F(SpawnTest, ANewElementStandsOnItsCellFallsAndLands) {
  EventRecorder log(*game.bus, {GameEvent::ELEMENT_CREATED, GameEvent::CHEST_LANDED});
  // Taken before the spawn, so the test does not depend on how many elements the scene begins
  // with.
  const int before = game.ActiveElements();
  ASSERT_TRUE(game.gameManager->NewElement(std::nullopt, BoxType::CHEST));
  Element& e = Spawned();
  Cell* cell = game.field->GetCell(0, 0);
  EXPECT_EQ(cell->element, &e);
  EXPECT_EQ(e.startCell, cell);
  EXPECT_EQ(game.ActiveElements(), before + 1);
  EXPECT_TRUE(e.isFalling);
  EXPECT_FALSE(e.dragEnabled);
  EXPECT_EQ(e.spriteRenderer->sortingOrder, Element::kFallingOrder);
  EXPECT_EQ(e.spriteRenderer->sprite->name, game.skins->currentSkin->chestSprite);
  const engine::Vector3 centre = game.CentreOf(0, 0);
  EXPECT_FLOAT_EQ(e.transform().position().y, centre.y + game.FallHeight());
  // Creation is announced at once, landing only when the fall has ended.
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::ELEMENT_CREATED}));
  EXPECT_EQ(game.app.store().GetString("elements"), "0,0,0,0,2,");  // x, y, family, rank, box

  // Long enough for the fall to finish.
  game.Run(0.6f);
  EXPECT_FALSE(e.isFalling);
  EXPECT_FALSE(e.dragEnabled);  // unpacking enables it
  // The falling order is used only on the way down and has to be given back on landing.
  EXPECT_EQ(e.spriteRenderer->sortingOrder, Element::kRestingOrder);
  EXPECT_EQ(e.transform().position(), centre);
  EXPECT_EQ(log.events,
            (std::vector<GameEvent>{GameEvent::ELEMENT_CREATED, GameEvent::CHEST_LANDED}));
}

TEST_F(SpawnTest, AFullFieldRefusesAndAsksForSpace) {
  // Takes the only free cell and brings the counter to 1; the state noted next is what the refused
  // spawn must leave untouched.
  ASSERT_TRUE(game.gameManager->NewElement(std::nullopt, BoxType::CHEST));
  EventRecorder log(*game.bus, {GameEvent::NO_MORE_SPACE, GameEvent::ELEMENT_CREATED});
  const int before = game.ActiveElements();
  Element* last = game.gameManager->lastCreatedElement;
  const std::string stored = game.app.store().GetString("elements");
  EXPECT_FALSE(game.gameManager->NewElement(std::nullopt, BoxType::CHEST));
  EXPECT_EQ(game.app.store().GetString("elements"), stored);
  EXPECT_EQ(game.app.store().GetInt("chest_counter", -1), 1);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::NO_MORE_SPACE}));
  EXPECT_EQ(game.ActiveElements(), before);
  // A refused chest does not count, neither in memory nor in the store.
  EXPECT_EQ(game.gameManager->ChestCounter(), 1);
  EXPECT_EQ(game.gameManager->lastCreatedElement, last);
}

TEST_F(SpawnTest, ThePoolGrowsWhenEveryElementIsInUse) {
  // Undoes the blocking from SetUp, giving each of the nine cells its ordinary type back.
  for (auto& row : game.field->rows) {
    for (auto& cell : row) {
      cell->type = FieldData::OrdinaryType(cell->position.x, cell->position.y);
    }
  }
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(game.gameManager->NewElement(std::nullopt, BoxType::BOX));
  }
  // Nine objects for nine active elements: each spawn got an object of its own and none is spare.
  EXPECT_EQ(game.pool->objects.size(), 9u);
  EXPECT_EQ(game.ActiveElements(), 9);
  for (engine::GameObject* o : game.pool->objects) {
    // Objects added later must hang under the pool's own object like the rest.
    EXPECT_EQ(o->parent(), &game.pool->gameObject());
  }
}

}  // namespace
