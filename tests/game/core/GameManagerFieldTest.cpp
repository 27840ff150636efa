/*
 * Tests what GameManager does when the field has run out of room and when the player buys a new
 * cell. The first part fills the field, asks for a chest and records which buy-cell dialog event
 * is raised. The second part follows the pay cell, the cell offered for sale: it is placed by
 * NewCell, bought through GameManager and replaced by the next one. Both build a whole game scene
 * with GameSceneFixture, call Start before anything else and set the crystal balance from the
 * price the shop quotes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../field/GameSceneFixture.h"
#include "game/core/GameManager.h"
#include "game/field/PayCell.h"
#include "game/shops/CrystalShop.h"

using namespace game;

namespace {

using field_test::EventRecorder;
using field_test::GameSceneFixture;

// The raised events are compared as a whole list, so an empty one means that no dialog may be
// asked for.
struct FullFieldCase {
  SKINS skin;
  int width;
  int height;
  bool affordable;  // the balance covers the next cell
  std::vector<GameEvent> raised;
};

class FullFieldTest : public ::testing::TestWithParam<FullFieldCase> {};

// A full field asks for a chest: the crystal form of the buy-cell dialog for a field of more
// than 15 cells; below that, without the crystals for the next cell, the advert form in the
// default edition and nothing in the second one.
TEST_P(FullFieldTest, PicksTheBuyCellDialogBySizeAndEdition) {
  const FullFieldCase c = GetParam();
  GameSceneFixture game(c.skin, c.width, c.height);
  game.Start();
  for (auto& row : game.field->rows) {
    for (auto& cell : row) {
      cell->type = CellType::Gold;  // counts as a cell, takes no element
    }
  }
  // The size rule works on this count: 4 x 4 = 16 is above 15, while 5 x 3 = 15 is not.
  ASSERT_EQ(game.field->GetNumberOfCells(), c.width * c.height);
  const CrystalPrice price = game.scene->container().Get<CrystalShop>().GetNextCellPrice();
  // 99 percent of the price falls just short of it. The price is read from the shop, so the test
  // holds when prices change.
  game.resources->SetResourceValue(price.type, c.affordable ? price.value : price.value * 0.99);
  EventRecorder log(
      *game.bus, {GameEvent::SHOW_BUY_TILE_MESSAGEBOX, GameEvent::SHOW_BUY_TILE_MESSAGEBOX_ADMODE});
  // The chest is refused in each case, even when the balance covers a cell: the event only opens
  // the offer.
  EXPECT_FALSE(game.gameManager->NewElement(std::nullopt, BoxType::CHEST));
  EXPECT_EQ(log.events, c.raised);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FullFieldTest,
    ::testing::Values(
        FullFieldCase{SKINS::LUMENTA, 4, 4, false, {GameEvent::SHOW_BUY_TILE_MESSAGEBOX}},
        FullFieldCase{SKINS::BRIMVALE, 4, 4, false, {GameEvent::SHOW_BUY_TILE_MESSAGEBOX}},
        FullFieldCase{SKINS::LUMENTA, 5, 3, false, {GameEvent::SHOW_BUY_TILE_MESSAGEBOX_ADMODE}},
        FullFieldCase{SKINS::LUMENTA, 3, 3, false, {GameEvent::SHOW_BUY_TILE_MESSAGEBOX_ADMODE}},
        FullFieldCase{SKINS::BRIMVALE, 5, 3, false, {}},
        FullFieldCase{SKINS::LUMENTA, 5, 3, true, {GameEvent::SHOW_BUY_TILE_MESSAGEBOX}},
        FullFieldCase{SKINS::BRIMVALE, 5, 3, true, {GameEvent::SHOW_BUY_TILE_MESSAGEBOX}}));

// The game member is built before the constructor body runs, so Start finds a complete scene.
struct PayCellTest : ::testing::Test {
  PayCellTest() { game.Start(); }

  // Searches the scene on each call, so the result also reflects pay cells created or removed
  // since.
  std::vector<PayCell*> PayCells() const { return game.scene->FindObjectsOfType<PayCell>(); }

  GameSceneFixture game{SKINS::BRIMVALE};
};

TEST_F(PayCellTest, APayCellStandsOnItsCell) {
  // A null cell is accepted and leaves no object and no cell for sale.
  game.gameManager->CreatePayCell(nullptr);
  EXPECT_TRUE(PayCells().empty());
  EXPECT_EQ(game.gameManager->buyCell, nullptr);

  const engine::Vector3Int at = game.field->NewCell(true);
  Cell* cell = game.field->GetCell(at);
  ASSERT_EQ(PayCells().size(), 1u);
  PayCell* payCell = PayCells().front();
  // Three links must agree: the component knows its cell, and the manager knows both the cell and
  // the object standing on it.
  EXPECT_EQ(payCell->cell, cell);
  EXPECT_EQ(game.gameManager->buyCell, cell);
  EXPECT_EQ(game.gameManager->payCellInstance, &payCell->gameObject());
  EXPECT_EQ(payCell->transform().position(), game.CentreOf(at.x, at.y));
  EXPECT_EQ(payCell->gameObject().transform().localScale, engine::Vector3::One());
}

// A refused purchase is a case too, as the next pay cell is placed either way.
struct PurchaseCase {
  bool affordable;
  CellType boughtType;  // what the bought cell becomes
  std::vector<GameEvent> raised;
};

// PayCellTest already derives from Test, so the parameter comes through the interface alone;
// TestWithParam would add a second Test base.
class PayCellPurchaseTest : public PayCellTest,
                            public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PayCellPurchaseTest, BuyingThePayCellPlacesTheNextOne) {
  const PurchaseCase c = GetParam();
  const engine::Vector3Int first = game.field->NewCell(true);  // (3, 0) of a 3 x 3 field
  Cell* bought = game.field->GetCell(first);
  // Kept now because the purchase points payCellInstance at the new object.
  engine::GameObject* oldObject = game.gameManager->payCellInstance;
  const CrystalPrice price = game.scene->container().Get<CrystalShop>().GetNextCellPrice();
  // Paying from price + 3 leaves 3. With a balance of 0 nothing is taken.
  const double balance = c.affordable ? price.value + 3.0 : 0.0;
  game.resources->SetResourceValue(price.type, balance);
  EventRecorder log(*game.bus, {GameEvent::NEW_CELL_CREATED, GameEvent::SAVE_FIELD});

  game.gameManager->BuyCellAndCreateNewPayCell(false);
  EXPECT_EQ(bought->type, c.boughtType);
  EXPECT_DOUBLE_EQ(game.resources->GetResourceValue(price.type), c.affordable ? 3.0 : 0.0);
  // Asked before the next frame runs, while the object is only marked as destroyed.
  EXPECT_TRUE(oldObject->destroyed());
  Cell* next = game.gameManager->buyCell;
  ASSERT_NE(next, nullptr);
  // The offer moves one step along the new column, from (3, 0) to (3, 1).
  EXPECT_EQ(next->position, (engine::Vector3Int{3, 1, 0}));
  EXPECT_EQ(next->type, CellType::PayCell);
  // The refused case has one NEW_CELL_CREATED less, yet the field is saved in both.
  EXPECT_EQ(log.events, c.raised);

  // Counted after a frame, when the new pay cell must be the only one left.
  game.Run(field_test::kFrame);
  ASSERT_EQ(PayCells().size(), 1u);
  EXPECT_EQ(PayCells().front()->cell, next);
}

// The dialog offers the purchase only while it is affordable; refused, the cell stays between
// its two looks.
INSTANTIATE_TEST_SUITE_P(
    Balance, PayCellPurchaseTest,
    ::testing::Values(PurchaseCase{true,
                                   CellType::Grass,
                                   {GameEvent::NEW_CELL_CREATED, GameEvent::NEW_CELL_CREATED,
                                    GameEvent::SAVE_FIELD}},
                      PurchaseCase{false,
                                   CellType::Invisible,
                                   {GameEvent::NEW_CELL_CREATED, GameEvent::SAVE_FIELD}}));

}  // namespace
