/*
 * Plays one element's pop-up in the composed game scene and checks its text, icon, colours and
 * position as frames pass. The fixture sets the colours, the duration and the character width
 * itself, so the expected numbers do not rest on the values the scene was built with. Tests call
 * Show and then let Run step the app in frames of 1/60 s, so each check belongs to a known moment
 * after Show.
 */
#include "game/field/ProfitPopUp.h"
#include "game/scene/GameWorld.h"

#include <gtest/gtest.h>

#include "GameSceneFixture.h"

using namespace game;

namespace {

using field_test::GameSceneFixture;

struct ProfitPopUpTest : ::testing::Test {
  ProfitPopUpTest() {
    // Start has to come before Place, because it builds the field whose cell (1, 1) the element is
    // put on.
    game.Start();
    element = &game.Place(1, 1, ElementType::Inanimate, 0);
    popUp = element->profitPopUp;
    popUp->startColor = {1.0f, 0.9f, 0.2f, 1.0f};
    // The end colour differs from the start colour in alpha alone, so a test can follow the fade
    // by reading alpha.
    popUp->endColor = {1.0f, 0.9f, 0.2f, 0.0f};
    popUp->time = 1.0f;
    popUp->charWidth = 0.2f;
  }

  GameSceneFixture game;
  Element* element = nullptr;
  ProfitPopUp* popUp = nullptr;
};

TEST_F(ProfitPopUpTest, IsInvisibleUntilUsed) {
  EXPECT_EQ(popUp->sprite->color, (engine::Color{1.0f, 1.0f, 1.0f, 0.0f}));
  EXPECT_EQ(popUp->text->color, (engine::Color{1.0f, 1.0f, 1.0f, 0.0f}));
}

TEST_F(ProfitPopUpTest, ShowsTheShortenedAmountWithTheCurrencyAndCentresIt) {
  popUp->Show(ElementType::Inanimate, 12345);
  EXPECT_EQ(popUp->text->text(), "12.35k");
  EXPECT_EQ(popUp->sprite->sprite->name, GameWorld::kInanimateIcon);
  EXPECT_EQ(popUp->sprite->color, popUp->startColor);
  EXPECT_EQ(popUp->text->color, popUp->startColor);
  const float spriteWidth = popUp->sprite->bounds().width;
  EXPECT_GT(spriteWidth, 0.0f);
  // The pop-up shifts left by half its total width, counting half the icon and 0.2 for each of the
  // six characters of "12.35k". An icon 0.4 wide would give -0.5 * (0.2 + 1.2) = -0.7.
  EXPECT_FLOAT_EQ(popUp->transform().localPosition.x, -0.5f * (0.5f * spriteWidth + 6 * 0.2f));
  EXPECT_EQ(popUp->transform().localPosition.y, 0.0f);
  EXPECT_EQ(popUp->position, popUp->transform().localPosition);
}

TEST_F(ProfitPopUpTest, RisesThenFadesFromHalfWay) {
  popUp->Show(ElementType::Life, 3);
  EXPECT_EQ(popUp->sprite->sprite->name, GameWorld::kLifeIcon);
  game.Run(0.4f);
  EXPECT_GT(popUp->transform().localPosition.y, 0.5f * ProfitPopUp::kRise);
  EXPECT_EQ(popUp->text->color, popUp->startColor);  // the fade waits for half the rise
  game.Run(0.4f);
  EXPECT_LT(popUp->text->color.a, 1.0f);
  EXPECT_GT(popUp->text->color.a, 0.0f);
  // This makes 1.6 s in all, late enough for both the rise and the fade to have ended.
  game.Run(0.8f);
  EXPECT_FLOAT_EQ(popUp->transform().localPosition.y, ProfitPopUp::kRise);
  EXPECT_EQ(popUp->text->color, popUp->endColor);
  EXPECT_EQ(popUp->sprite->color, popUp->endColor);
  EXPECT_TRUE(popUp->gameObject().activeSelf());  // faded out, kept for the next payout
}

TEST_F(ProfitPopUpTest, ANewPayoutStartsTheRiseAgain) {
  popUp->Show(ElementType::Inanimate, 1);
  game.Run(1.2f);
  popUp->Show(ElementType::Inanimate, 2);
  EXPECT_EQ(popUp->text->text(), "2");
  game.Run(0.3f);
  // The earlier fade would have hidden it by now.
  EXPECT_EQ(popUp->text->color, popUp->startColor);
  // At 0.3 s the new rise is unfinished, while the first one had reached its full height before
  // the second Show.
  EXPECT_LT(popUp->transform().localPosition.y, ProfitPopUp::kRise);
}

TEST_F(ProfitPopUpTest, StaysInsideTheCellOfTheElementThatEarned) {
  popUp->Show(ElementType::Life, 3);
  const engine::Vector3 centre = element->transform().position();
  // Eight steps of 0.25 s cover 2 s: the rise, the fade and the rest after them.
  for (int step = 0; step < 8; ++step) {
    game.Run(0.25f);
    const engine::Rect icon = popUp->sprite->bounds();
    EXPECT_GE(icon.x, centre.x - 0.5f);
    EXPECT_LE(icon.x + icon.width, centre.x + 0.5f);
    EXPECT_GE(icon.y, centre.y - 0.5f);
    EXPECT_LE(icon.y + icon.height, centre.y + 0.5f) << "after " << (step + 1) * 0.25f << " s";
  }
}

TEST_F(ProfitPopUpTest, AnElementLeavingMidRiseTakesItsPopUpWithIt) {
  // A paying element merged away hands its object back to the pool half-way through the rise;
  // given out again as a closed chest, it must show nothing of the last payout.
  popUp->Show(ElementType::Life, 3);
  game.Run(0.2f);
  // Without this check the zero alphas below would also pass for a pop-up that never became
  // visible.
  ASSERT_GT(popUp->sprite->color.a, 0.0f);
  element->gameObject().SetActive(false);
  game.Run(0.5f);
  element->gameObject().SetActive(true);
  // The object has been active for only 0.3 s since Show, which is before the fade begins, so an
  // animation that merely paused and resumed would still be opaque here.
  game.Run(0.1f);
  EXPECT_EQ(popUp->sprite->color.a, 0.0f);
  EXPECT_EQ(popUp->text->color.a, 0.0f);
  ASSERT_NE(popUp->amountLabel(), nullptr);
  EXPECT_EQ(popUp->amountLabel()->color.a, 0.0f);
}

}  // namespace
