/*
 * Checks how the chest button fills, answers taps and drops its chest, by running frames of a HUD
 * scene. Game time and taps both raise chestReadyProgress; a frame that finds it full while a cell
 * is free puts one chest on the field, and the fill starts again. ChestFixture builds the button
 * with the fill time and tap share that the expected numbers rest on, and hands it over empty. A
 * tap changes the progress at once, but the drop needs a frame after it.
 */
#include "game/ui/ChestButton.h"

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Button.h"
#include "game/ui/ProgramAnimation.h"

using namespace game;

namespace {

using ui_test::HudFixture;

constexpr float kChestHeight = 200.0f;

struct ChestFixture {
  ChestFixture() {
    wobble.scale = {0.2f, -0.1f, 0.0f};
    wobble.duration = 0.4f;
    f.config.chestFillTime = 10.0f;
    f.config.chestBoostOnClick = 0.4f;

    auto o = HudFixture::UiObject("ChestButton", {260.0f, 290.0f});
    // A size other than 1 lets the tests tell a return to the button's own scale from a reset to
    // 1.
    o->transform().localScale = {1.2f, 1.2f, 1.0f};
    label = &HudFixture::LabelOn(*o);
    o->AddComponent<engine::Button>();
    auto chestObject = HudFixture::UiObject("Chest", {kChestHeight, kChestHeight});
    chestObject->transform().localPosition = {15.0f, 0.0f, 0.0f};
    // Taken before the move below; it stays valid because moving the unique_ptr hands over
    // ownership and leaves the object where it is.
    auto& chestRect = *chestObject->GetComponent<engine::RectTransform>();
    o->AddChild(std::move(chestObject));
    auto& c = o->AddComponent<ChestButton>();
    c.chest = &chestRect;
    c.percentLabel = label;
    c.wobbleAnimation = &wobble;
    c.chestPos = {15.0f, 0.0f};
    button = &f.Add<ChestButton>(std::move(o));
    f.Frame();
    button->chestReadyProgress = 0.0f;  // the first frame filled a little already
  }

  // Calls the handler directly, so no frame passes and the progress right after a tap can be
  // compared exactly.
  void Tap() { button->OnPointerDown(engine::PointerEventData{}); }
  int Chests() const { return f.gameManager->ChestCounter(); }
  float ChestY() const { return button->chest->anchoredPosition().y; }
  void FillTheField() { f.OnlyFree(99, 99); }

  // Declared before f, so it is destroyed after the scene whose button holds a pointer to it.
  WobbleAnimation wobble;
  HudFixture f;
  engine::Text* label = nullptr;
  ChestButton* button = nullptr;
};

TEST(ChestButtonTest, ItFillsByItselfInChestFillTimeSecondsOfGameTime) {
  struct Case {
    float timeScale;
    float realSecondsToFill;
  };
  for (const Case c : {Case{1.0f, 10.0f}, Case{2.0f, 5.0f}, Case{0.5f, 20.0f}}) {
    ChestFixture chest;
    chest.f.app.time().timeScale = c.timeScale;
    chest.f.Run(c.realSecondsToFill * 0.5f);
    EXPECT_NEAR(chest.button->chestReadyProgress, 0.5f, 0.01f) << c.timeScale;
    EXPECT_EQ(chest.label->text(), "50%");
    EXPECT_NEAR(chest.ChestY(), 0.5f * kChestHeight, 2.0f);  // the chest rises with the fill
    EXPECT_FLOAT_EQ(chest.button->chest->anchoredPosition().x, 15.0f);

    // Stops 0.1 real seconds short of full, then steps across: at time scale 2 the fill goes from
    // 0.98 to 1 and on to about 0.02.
    chest.f.Run(c.realSecondsToFill * 0.5f - 0.1f);
    EXPECT_EQ(chest.Chests(), 0);
    chest.f.Run(0.2f);
    // Full: exactly one chest dropped onto the field, and the fill starts again.
    EXPECT_EQ(chest.Chests(), 1) << c.timeScale;
    EXPECT_EQ(chest.f.ActiveElements(), 1);
    EXPECT_LT(chest.button->chestReadyProgress, 0.05f);
  }
}

TEST(ChestButtonTest, ItDoesNotFillByItselfWhileTheShopIsOpenOrTheTutorialSaysSo) {
  ChestFixture chest;
  chest.f.bus->TriggerEvent(GameEvent::CRYSTAL_SHOP_OPENED);
  chest.f.Run(3.0f);
  EXPECT_FLOAT_EQ(chest.button->chestReadyProgress, 0.0f);
  chest.Tap();  // taps still count
  EXPECT_FLOAT_EQ(chest.button->chestReadyProgress, 0.4f);
  chest.f.bus->TriggerEvent(GameEvent::CRYSTAL_SHOP_CLOSED);
  // One second of the ten adds 0.1 to the 0.4 from the tap.
  chest.f.Run(1.0f);
  EXPECT_NEAR(chest.button->chestReadyProgress, 0.5f, 0.01f);

  chest.f.config.noChestFill = true;
  // Long enough for three fills, so an unchanged 0.5 shows that the flag stops the filling.
  chest.f.Run(30.0f);
  EXPECT_NEAR(chest.button->chestReadyProgress, 0.5f, 0.01f);
  EXPECT_EQ(chest.label->text(), "50%");
  chest.Tap();
  chest.Tap();
  chest.f.Frame();
  EXPECT_EQ(chest.Chests(), 1);
}

TEST(ChestButtonTest, TapsAddTheirShareWobbleWhileFillingAndAFullChestDropsOnce) {
  ChestFixture chest;
  chest.f.config.noChestFill = true;
  chest.Tap();
  EXPECT_FLOAT_EQ(chest.button->chestReadyProgress, 0.4f);
  EXPECT_TRUE(chest.f.app.tweens().IsTweening(&chest.button->transform()));
  // The tap starts the wobble from the button's own size; z goes to 0.
  EXPECT_EQ(chest.button->transform().localScale, (engine::Vector3{1.2f, 1.2f, 0.0f}));
  chest.Tap();
  chest.Tap();  // 1.2 is held at a full chest
  EXPECT_FLOAT_EQ(chest.button->chestReadyProgress, 1.0f);

  // Outlasts the 0.4 second wobble. With noChestFill still set, the progress after the drop stays
  // at exactly 0.
  chest.f.Run(0.5f);
  EXPECT_EQ(chest.Chests(), 1);
  EXPECT_EQ(chest.f.ActiveElements(), 1);
  EXPECT_FLOAT_EQ(chest.button->chestReadyProgress, 0.0f);
  chest.f.Run(1.0f);
  EXPECT_EQ(chest.Chests(), 1);
}

TEST(ChestButtonTest, ATapOnAFullChestWithRoomOnTheFieldOnlyWaitsForTheDrop) {
  ChestFixture chest;
  field_test::EventRecorder events(*chest.f.bus, {GameEvent::NO_MORE_SPACE});
  chest.button->chestReadyProgress = 1.0f;
  chest.Tap();
  EXPECT_FALSE(chest.f.app.tweens().IsTweening(&chest.button->transform()));
  EXPECT_EQ(events.Count(GameEvent::NO_MORE_SPACE), 0);
  chest.f.Frame();
  EXPECT_EQ(chest.Chests(), 1);
}

TEST(ChestButtonTest, QuickTapsLeaveTheButtonAtItsOwnSize) {
  ChestFixture chest;
  chest.f.config.chestBoostOnClick = 0.05f;
  for (int i = 0; i < 4; ++i) {
    chest.Tap();
    // Shorter than the 0.4 second wobble, so the next tap lands while the button is still scaled.
    // Four taps add only 0.2, which keeps the chest from filling and dropping here.
    chest.f.Run(0.1f);
  }
  chest.f.Run(1.0f);
  const engine::Vector3 scale = chest.button->transform().localScale;
  EXPECT_FLOAT_EQ(scale.x, 1.2f);
  EXPECT_FLOAT_EQ(scale.y, 1.2f);
}

TEST(ChestButtonTest, OnAFullFieldItWaitsFullAndTapsAskForSpace) {
  ChestFixture chest;
  field_test::EventRecorder events(*chest.f.bus, {GameEvent::NO_MORE_SPACE});
  chest.FillTheField();
  chest.f.Run(10.5f);
  EXPECT_FLOAT_EQ(chest.button->chestReadyProgress, 1.0f);
  EXPECT_EQ(chest.label->text(), "FULL");
  EXPECT_FLOAT_EQ(chest.ChestY(), kChestHeight);  // the chest stays at the top
  EXPECT_EQ(chest.Chests(), 0);
  EXPECT_EQ(events.Count(GameEvent::NO_MORE_SPACE), 0);

  chest.Tap();
  chest.Tap();
  EXPECT_EQ(events.Count(GameEvent::NO_MORE_SPACE), 2);
  EXPECT_FALSE(chest.f.app.tweens().IsTweening(&chest.button->transform()));

  chest.f.field->GetCell(1, 1)->type = CellType::Ground;  // a cell comes free
  // No tap is needed: the waiting chest is still full, so the next frame drops it into the only
  // free cell.
  chest.f.Frame();
  EXPECT_EQ(chest.Chests(), 1);
  EXPECT_EQ(chest.f.field->GetCell(1, 1)->element, chest.f.gameManager->lastCreatedElement);
}

TEST(ChestButtonTest, ANonInteractableButtonIgnoresTaps) {
  ChestFixture chest;
  chest.button->button->interactable = false;
  chest.Tap();
  EXPECT_FLOAT_EQ(chest.button->chestReadyProgress, 0.0f);
  EXPECT_FALSE(chest.f.app.tweens().IsTweening(&chest.button->transform()));
}

TEST(ChestButtonTest, TheFillReadsAsAWholePercentage) {
  struct Case {
    float progress;
    const char* text;
  };
  // Halves round up, as 12.5 gives 13, so 100% already shows from 0.995, before the chest is full.
  const Case cases[] = {{0.0f, "0%"},    {0.125f, "13%"},  {0.5f, "50%"},
                        {0.994f, "99%"}, {0.995f, "100%"}, {1.0f, "100%"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ChestButton::FormatPercent(c.progress), c.text) << c.progress;
  }
}

}  // namespace
