/*
 * Checks what happens when the player can afford the next cell of a full field: one edition places
 * a pay cell by itself, and an indicator nudges the player at intervals. Each case starts with a
 * full field and a balance 5 crystals short, then adds crystals to cross the price or stay below
 * it. A flag in the store remembers that the pay cell was placed, so it must not appear again
 * after a restart.
 */
#include "game/field/BuyTileAvailable.h"

#include <gtest/gtest.h>

#include <vector>

#include "GameSceneFixture.h"
#include "game/field/PayCell.h"
#include "game/shops/CrystalShop.h"

using namespace game;

namespace {

using field_test::EventRecorder;
using field_test::GameSceneFixture;

// A full 3 x 3 field a few crystals short of the next cell.
struct FullFieldFixture {
  explicit FullFieldFixture(SKINS skin) : game(skin, 3, 3, 9) {
    game.Start();
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < 3; ++x) {
        game.Place(x, y, ElementType::Inanimate, 1);
      }
    }
    // Takes the price from the scene's own shop, so the tests hold for whatever price and family
    // it asks.
    price = game.scene->container().Get<CrystalShop>().GetNextCellPrice();
    game.resources->SetResourceValue(price.type, price.value - 5.0);
  }

  size_t PayCells() const { return game.scene->FindObjectsOfType<PayCell>().size(); }

  GameSceneFixture game;
  CrystalPrice price;
};

TEST(BuyTileAvailableTest, TheSecondEditionPlacesTheFirstPayCellOnceItIsAffordable) {
  FullFieldFixture f(SKINS::BRIMVALE);
  EventRecorder log(*f.game.bus, {GameEvent::SAVE_FIELD});
  f.game.resources->AddResourceValue(f.price.type, 4.0);  // still short
  EXPECT_EQ(f.PayCells(), 0u);

  // Together with the 4 above this makes up the missing 5, so a balance equal to the price is
  // enough.
  f.game.resources->AddResourceValue(f.price.type, 1.0);
  EXPECT_EQ(f.PayCells(), 1u);
  // The full field covers columns 0 to 2, so the new cell opens column 3 in the top-index row 0.
  EXPECT_EQ(f.game.gameManager->buyCell, f.game.field->GetCell(3, 0));
  EXPECT_EQ(f.game.app.store().GetInt(BuyTileAvailable::kVisibleKey, 0), 1);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::SAVE_FIELD}));

  // Far more crystals and another frame must neither place a second cell nor save again.
  f.game.resources->AddResourceValue(f.price.type, 1000.0);
  f.game.Run(field_test::kFrame);
  EXPECT_EQ(f.PayCells(), 1u);
  EXPECT_EQ(log.events.size(), 1u);
}

TEST(BuyTileAvailableTest, TheDefaultEditionNeverPlacesOne) {
  FullFieldFixture f(SKINS::LUMENTA);
  f.game.resources->AddResourceValue(f.price.type, 1000.0);
  EXPECT_EQ(f.PayCells(), 0u);
  EXPECT_EQ(f.game.gameManager->buyCell, nullptr);
}

TEST(BuyTileAvailableTest, AFieldPlacedOnceStaysPlacedAcrossRestarts) {
  FullFieldFixture f(SKINS::BRIMVALE);
  f.game.app.store().SetInt(BuyTileAvailable::kVisibleKey, 1);
  auto* watcher = f.game.scene->FindObjectOfType<BuyTileAvailable>();
  // Called by hand because the watcher woke up when the scene started, before the flag was
  // written.
  watcher->Awake();  // reads the flag as a new scene would
  f.game.resources->AddResourceValue(f.price.type, 1000.0);
  EXPECT_EQ(f.PayCells(), 0u);
}

TEST(TileAvailableIndicatorTest, NudgesAtMostEveryFiveSecondsWhileTheCellIsAffordable) {
  FullFieldFixture f(SKINS::LUMENTA);
  f.game.Run(2.0f);
  EXPECT_EQ(f.game.indicatorFires, 0);  // short of the price
  f.game.resources->AddResourceValue(f.price.type, 5.0);
  // Twelve seconds hold nudges at 0, 5 and 10; a fourth would come at 15.
  f.game.Run(12.0f);
  EXPECT_EQ(f.game.indicatorFires, 3);  // at once, after 5 and after 10 seconds
}

}  // namespace
