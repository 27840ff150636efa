/*
 * Exercises the earning, drawing, tapping and ranking-up of an element. The profit table is
 * checked as a pure function of type and rank; the other tests place elements on the field of a
 * started scene, act on one or let the clock run, and read the results back from the resources,
 * sprite, catalogue or store. Where events matter, a recorder is attached to the bus before the
 * action under test, so it counts just what that action raises.
 */
#include "game/field/Element.h"
#include "game/scene/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GameSceneFixture.h"
#include "engine/tween/TweenManager.h"
#include "game/core/DoubleExtension.h"

using namespace game;

namespace {

using field_test::EventRecorder;
using field_test::GameSceneFixture;

struct ProfitCase {
  ElementType type;
  int32_t index;
  double expected;
};

class ProfitTest : public ::testing::TestWithParam<ProfitCase> {};

// The cases show profit as a power of a per-family base. Up to rank 10 the exponent equals the
// rank; rank 11 repeats rank 10, so ranks 11 to 15 use rank - 1; rank 16 gains only half a power
// over rank 15, so from there it is rank - 1.5. Rank 31, for example, pays base^29.5.
TEST_P(ProfitTest, GrowsGeometricallyWithTwoFlatSteps) {
  const ProfitCase c = GetParam();
  EXPECT_DOUBLE_EQ(Element::ProfitOf({c.type, c.index}), c.expected);
}

// The base is 2.05 for Inanimate and 2.15 for Life. The ranks sit on both sides of each step,
// since an error in the exponent would show there first.
INSTANTIATE_TEST_SUITE_P(
    Ranks, ProfitTest,
    ::testing::Values(ProfitCase{ElementType::Inanimate, 0, 1.0},
                      ProfitCase{ElementType::Inanimate, 1, 2.05},
                      ProfitCase{ElementType::Inanimate, 10, std::pow(2.05, 10)},
                      ProfitCase{ElementType::Inanimate, 11, std::pow(2.05, 10)},
                      ProfitCase{ElementType::Inanimate, 15, std::pow(2.05, 14)},
                      ProfitCase{ElementType::Inanimate, 16, std::pow(2.05, 14.5)},
                      ProfitCase{ElementType::Inanimate, 31, std::pow(2.05, 29.5)},
                      ProfitCase{ElementType::Life, 0, 1.0},
                      ProfitCase{ElementType::Life, 2, 2.15 * 2.15},
                      ProfitCase{ElementType::Life, 10, std::pow(2.15, 10)},
                      ProfitCase{ElementType::Life, 11, std::pow(2.15, 10)},
                      ProfitCase{ElementType::Life, 16, std::pow(2.15, 14.5)}));

struct ElementTest : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so each body begins with its own started scene
  // and no balance or unlock carries over.
  ElementTest() { game.Start(); }

  GameSceneFixture game;
};

TEST_F(ElementTest, AnUnpackedElementPaysTimesTheMultiplierAndShowsIt) {
  Element& e = game.Place(1, 1, ElementType::Life, 2);
  game.boosts->SetConstantMultiplier(3);
  EventRecorder log(*game.bus, {GameEvent::RESOURCE_VALUE_CHANGED});
  e.GiveProfit();
  // Rank 2 of Life pays 2.15^2 = 4.6225, and the multiplier of 3 makes it 13.8675. The balance and
  // the pop-up text must both come from this multiplied amount.
  const double amount = 3 * 2.15 * 2.15;
  EXPECT_DOUBLE_EQ(game.resources->GetResourceValue(ElementType::Life), amount);
  EXPECT_EQ(game.resources->GetResourceValue(ElementType::Inanimate), 0.0);
  EXPECT_EQ(log.Count(GameEvent::RESOURCE_VALUE_CHANGED), 1);
  ProfitPopUp& popUp = *e.profitPopUp;
  EXPECT_TRUE(popUp.gameObject().activeSelf());
  EXPECT_EQ(popUp.text->text(), DoubleExtension::ToShortenedString(amount));
  EXPECT_EQ(popUp.sprite->sprite->name, GameWorld::kLifeIcon);
  EXPECT_TRUE(game.app.tweens().IsTweening(&e.transform()));  // the wobble
}

TEST_F(ElementTest, PackedOrFallingElementsEarnNothing) {
  Element& boxed = game.Place(0, 0, ElementType::Inanimate, 4, BoxType::CHEST);
  boxed.GiveProfit();
  EXPECT_TRUE(game.app.tweens().IsTweening(&boxed.transform()));  // the jump
  // Taken before any frame runs, so it is the resting place the jump must return to within the
  // half second that follows.
  const engine::Vector3 rest = boxed.transform().position();
  game.Run(0.5f);
  EXPECT_EQ(boxed.transform().position(), rest);

  Element& falling = game.Place(2, 0, ElementType::Inanimate, 4);
  falling.isFalling = true;
  falling.GiveProfit();
  EXPECT_FALSE(game.app.tweens().IsTweening(&falling.transform()));
  EXPECT_EQ(game.resources->GetResourceValue(ElementType::Inanimate), 0.0);
  EXPECT_TRUE(boxed.profitPopUp->text->text().empty());
}

TEST_F(ElementTest, TheIncomeClockPaysEveryUnpackedElementOncePerPeriod) {
  game.Place(0, 0, ElementType::Inanimate, 1);
  game.Place(2, 1, ElementType::Inanimate, 0);
  game.Place(1, 2, ElementType::Life, 0, BoxType::BOX);
  // Columns are paid in turn during the second after the tick, so the extra 1.1 seconds let the
  // sweep reach the last column. With a period longer than that, no second tick falls inside the
  // run, and each element pays once.
  game.Run(game.config.profitPeriod + 1.1f);
  EXPECT_DOUBLE_EQ(game.resources->GetResourceValue(ElementType::Inanimate), 2.05 + 1.0);
  EXPECT_EQ(game.resources->GetResourceValue(ElementType::Life), 0.0);
}

TEST_F(ElementTest, TheSpriteFollowsTheBoxAndTheRank) {
  Element& e = game.Place(0, 0, ElementType::Life, 3);
  const SkinContainer& skin = *game.skins->currentSkin;
  struct Case {
    BoxType box;
    std::string name;
  };
  // NONE has to stay last: the loop then leaves the element unpacked, and the SetIndex check below
  // needs that to see a rank sprite instead of a box. Entry 1 of the skin data belongs to Life,
  // entry 0 to Inanimate.
  const Case cases[] = {{BoxType::BOX, skin.boxSprite},
                        {BoxType::CHEST, skin.chestSprite},
                        {BoxType::BONUS_CHEST, skin.bonusChestSprite},
                        {BoxType::CROSS_PROMO_CHEST, skin.crossPromoChestSprite},
                        {BoxType::NONE, skin.data[1].elements[3].sprite}};
  for (const Case& c : cases) {
    e.SetBox(c.box);
    EXPECT_EQ(e.spriteRenderer->sprite->name, c.name);
  }
  e.SetIndex(4);
  EXPECT_EQ(e.spriteRenderer->sprite->name, skin.data[1].elements[4].sprite);
  e.SetType(ElementType::Inanimate);  // the type alone does not redraw
  EXPECT_EQ(e.spriteRenderer->sprite->name, skin.data[1].elements[4].sprite);
}

TEST_F(ElementTest, TapsUnpackBoxesAndOpenChests) {
  EventRecorder log(*game.bus, {GameEvent::ELEMENT_UNBOXED, GameEvent::BONUS_CHEST_OPENED,
                                GameEvent::CROSS_PROMO_CHEST_OPENED});
  Element& chest = game.Place(0, 0, ElementType::Inanimate, 2, BoxType::CHEST);
  // Cleared by hand so that finding it true after the tap proves unpacking switched it on.
  chest.dragEnabled = false;
  game.Tap(chest);
  EXPECT_EQ(chest.Box(), BoxType::NONE);
  EXPECT_TRUE(chest.dragEnabled);
  EXPECT_EQ(game.gameManager->SelectedElement(), &chest);
  EXPECT_EQ(chest.spriteRenderer->sprite->name,
            game.skins->currentSkin->data[0].elements[2].sprite);
  EXPECT_EQ(game.app.store().GetString("elements"), "0,0,0,2,0,");  // stored unpacked

  // This chest opens in two stages: the first tap turns it into a bonus chest, the second only
  // raises BONUS_CHEST_OPENED and leaves the box in place.
  Element& promo = game.Place(1, 0, ElementType::Life, 1, BoxType::CROSS_PROMO_CHEST);
  game.Tap(promo);
  EXPECT_EQ(promo.Box(), BoxType::BONUS_CHEST);
  game.Tap(promo);
  EXPECT_EQ(promo.Box(), BoxType::BONUS_CHEST);  // the bonus-chest dialog unpacks it
  EXPECT_EQ(log.events,
            (std::vector<GameEvent>{GameEvent::ELEMENT_UNBOXED, GameEvent::CROSS_PROMO_CHEST_OPENED,
                                    GameEvent::BONUS_CHEST_OPENED}));
}

TEST_F(ElementTest, TapsAreIgnoredWhileADialogIsOpen) {
  EventRecorder log(*game.bus, {GameEvent::ELEMENT_UNBOXED});
  Element& chest = game.Place(0, 0, ElementType::Inanimate, 0, BoxType::BOX);
  game.gameManager->lockElementClicks = true;
  game.Tap(chest);
  EXPECT_EQ(chest.Box(), BoxType::BOX);
  EXPECT_EQ(game.gameManager->SelectedElement(), nullptr);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(ElementTest, EvolutionStopsAtTheLastRankAndRecordsTheUnlock) {
  // Ranks count from 0, so the highest is the count minus one. Starting one below it, the first
  // Evolution reaches the top and the second must change nothing and raise no further unlock
  // event.
  const int32_t last = game.catalogue->GetElementsCount(ElementType::Life) - 1;
  EventRecorder log(*game.bus, {GameEvent::NEW_ELEMENT_UNLOCKED});
  Element& e = game.Place(0, 0, ElementType::Life, last - 1);
  e.Evolution();
  EXPECT_EQ(e.Index(), last);
  e.Evolution();
  EXPECT_EQ(e.Index(), last);
  EXPECT_EQ(game.catalogue->lastMerge, (ElementId{ElementType::Life, last}));
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Life), last);
  EXPECT_EQ(log.Count(GameEvent::NEW_ELEMENT_UNLOCKED), 1);
}

TEST_F(ElementTest, EvolutionToMaxGoesOneAboveTheFamilysHighest) {
  Element& e = game.Place(0, 0, ElementType::Inanimate, 0);
  game.Place(1, 0, ElementType::Inanimate, 0);
  // A decoy from the other family: if it were counted, the first call would return 10 instead of
  // -1.
  game.Place(2, 0, ElementType::Life, 9);
  EXPECT_EQ(e.EvolutionToMax(), -1);  // nothing of the family above rank 0
  EXPECT_EQ(e.Index(), 0);
  game.Place(0, 1, ElementType::Inanimate, 6);
  EXPECT_EQ(e.EvolutionToMax(), 7);
  EXPECT_EQ(e.Index(), 7);
  EXPECT_EQ(game.catalogue->GetMaxUnlocked(ElementType::Inanimate), 7);
}

}  // namespace
