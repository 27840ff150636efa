/*
 * Checks how the crystal shop sells elements and field cells for the two crystal balances. The
 * fixture loads a fresh scene, borrows the shop from it and gathers the shop's reports in a list,
 * so a test sets a balance, calls the shop and then compares balances, field, purchase counts, bus
 * events and reports. Event logs are made after the balances are set, which keeps the setup out of
 * the compared lists. Refused purchases are checked as closely as successful ones. The tests
 * outside the fixture look at the price text, the shape of the purchase registry and the wiring.
 */
#include "game/shops/CrystalShop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../economy/EventLog.h"
#include "../persistence/PersistenceScene.h"
#include "engine/services/Haptics.h"
#include "game/field/FXManager.h"

using namespace game;

namespace {

using economy_test::EventLog;
using persistence_test::PersistenceScene;

// One report as the shop sent it. The name is held as a string because the sink receives a
// string_view, whose text need not outlive the call.
struct StatEvent {
  std::string name;
  StatParameters parameters;
};

// Builds the parameters expected in a report. Their order counts: tests compare the whole list,
// and one reads the type as its last entry.
StatParameters SoftCurrency(const char* category, std::string itemId, const char* screen,
                            const char* value, const char* type) {
  return {{"category", std::string(category)},
          {"item_id", std::move(itemId)},
          {"screen", std::string(screen)},
          {"value", std::string(value)},
          {"type", std::string(type)}};
}

// The game scene with a 3 x 3 field (five Ground cells, four Grass ones) and the shop's reports
// caught.
class CrystalShopTest : public ::testing::Test {
 protected:
  CrystalShopTest() {
    game.saveLoad->Load();  // a fresh 3 x 3 field
    shop = game.shop;
    // The sink is attached after loading, so a test that expects exactly one report sees just what
    // its own calls to the shop produced.
    shop->SetStatSink([this](std::string_view name, StatParameters parameters) {
      stats.push_back({std::string(name), std::move(parameters)});
    });
  }

  double Balance(ElementType type) const { return game.resources->GetResourceValue(type); }
  void SetBalance(ElementType type, double value) { game.resources->SetResourceValue(type, value); }
  // The cast is to a reference, so a scene with another kind of haptics fails at once with
  // std::bad_cast instead of handing out a null pointer.
  const engine::RecordingHaptics& Haptics() {
    return dynamic_cast<const engine::RecordingHaptics&>(game.app.haptics());
  }

  PersistenceScene game;
  CrystalShop* shop = nullptr;
  std::vector<StatEvent> stats;
};

TEST_F(CrystalShopTest, ElementPricesClimbWithRankAndPurchasesInTheOtherFamilysCrystals) {
  struct Case {
    ElementId id;
    int bought;
    double price;
    ElementType currency;
  };
  // The unbought price is a base, 150 for Inanimate and 100 for Life, times a step of 2.8 per
  // index above 1: Life 3 starts at 100 * 2.8 * 2.8 = 784. Purchases then compound: two at 15%
  // make it 784 * 1.15 * 1.15 = 1036.84, while one purchase of Inanimate 1 adds 7%, 150 * 1.07 =
  // 160.5. At index 11 the step is 2.7, so 150 * 2.7^10 = 3088366.98.
  const Case cases[] = {
      {{ElementType::Inanimate, 1}, 0, 150.0, ElementType::Life},
      {{ElementType::Inanimate, 1}, 1, 160.5, ElementType::Life},
      {{ElementType::Life, 1}, 0, 100.0, ElementType::Inanimate},
      {{ElementType::Life, 2}, 5, 563.18, ElementType::Inanimate},
      {{ElementType::Life, 3}, 2, 1036.84, ElementType::Inanimate},
      {{ElementType::Inanimate, 10}, 0, 1586768.39, ElementType::Life},
      // The step falls to 2.7 for the whole power, and still the price rises.
      {{ElementType::Inanimate, 11}, 0, 3088366.98, ElementType::Life},
  };
  for (const Case& c : cases) {
    // A new scene per case starts the counts at zero, so purchases of one row of the table cannot
    // raise the price in the next.
    PersistenceScene fresh;
    for (int i = 0; i < c.bought; ++i) {
      fresh.shop->IncrementPurchases(c.id);
    }
    EXPECT_EQ(fresh.shop->GetElementPurchaseCount(c.id), c.bought);
    const CrystalPrice price = fresh.shop->GetElementPrice(c.id);
    // The table holds prices rounded to two decimals, hence a tolerance of half of the last one.
    EXPECT_NEAR(price.value, c.price, 0.005) << c.id.index << " bought " << c.bought;
    EXPECT_EQ(price.type, c.currency);
  }
}

// One hundredth below the price of 150 is enough for a refusal, which must leave no trace: no
// element, count, event or report, and the balance unchanged.
TEST_F(CrystalShopTest, AnElementJustOutOfReachIsNotBought) {
  SetBalance(ElementType::Life, 149.99);
  EventLog log(*game.bus, {GameEvent::ELEMENT_PURCHASED, GameEvent::RESOURCE_VALUE_CHANGED,
                           GameEvent::ELEMENT_CREATED});
  shop->BuyElement({ElementType::Inanimate, 1});
  EXPECT_EQ(Balance(ElementType::Life), 149.99);
  EXPECT_EQ(game.ActiveElements(), 0);
  EXPECT_EQ(shop->GetElementPurchaseCount({ElementType::Inanimate, 1}), 0);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(stats.empty());
}

TEST_F(CrystalShopTest, BuyingAnElementDeliversItBoxedPaysCountsAndTellsEveryone) {
  SetBalance(ElementType::Life, 150.0);
  EventLog log(*game.bus, {GameEvent::ELEMENT_CREATED, GameEvent::RESOURCE_VALUE_CHANGED,
                           GameEvent::EXPERIENCE_ADDED, GameEvent::ELEMENT_PURCHASED_TUTORIAL_SHOP,
                           GameEvent::ELEMENT_PURCHASED});
  shop->BuyElement({ElementType::Inanimate, 1});

  // The pointer is checked with ASSERT because the lines below read through it.
  const Element* bought = game.gameManager->lastCreatedElement;
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->id, (ElementId{ElementType::Inanimate, 1}));
  EXPECT_EQ(bought->box, BoxType::BOX);
  EXPECT_EQ(game.ActiveElements(), 1);
  EXPECT_EQ(Balance(ElementType::Life), 0.0);
  EXPECT_EQ(shop->GetElementPurchaseCount({ElementType::Inanimate, 1}), 1);
  // The next one already costs more: the price is worked out from the count that this purchase has
  // just raised.
  EXPECT_NEAR(shop->GetElementPrice({ElementType::Inanimate, 1}).value, 160.5, 1e-9);
  EXPECT_EQ(game.experience->Experience(), 1.0f);  // the element's index
  // The element is created before the balance changes. That order lets a purchase that finds no
  // room end without a refund.
  EXPECT_EQ(log.events,
            (std::vector<GameEvent>{GameEvent::ELEMENT_CREATED, GameEvent::RESOURCE_VALUE_CHANGED,
                                    GameEvent::RESOURCE_VALUE_CHANGED, GameEvent::EXPERIENCE_ADDED,
                                    GameEvent::ELEMENT_PURCHASED_TUTORIAL_SHOP,
                                    GameEvent::ELEMENT_PURCHASED}));
  // ELEMENT_PURCHASED stores the registry, which has one count per catalogue element.
  const std::string stored = game.Text("element_purchases");
  // rfind with position 0 tests for a prefix. The first inner list is the Inanimate ladder, and
  // its second number, at index 1, is the purchase just made.
  EXPECT_EQ(stored.rfind("[[0,1,0,", 0), 0u) << stored;

  const std::string key = game.catalogue->GetElementData({ElementType::Inanimate, 1})->key;
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].name, "soft_currency");
  // The report carries the price that was paid, 150, and not the 160.5 asked from now on. The
  // minus sign marks spending, and "violet" is the name reported for Life crystals.
  EXPECT_EQ(stats[0].parameters, SoftCurrency("item", key + "_1", "shop", "-150", "violet"));
}

TEST_F(CrystalShopTest, AfterTheShopTutorialOnlyThePlainPurchaseIsRaised) {
  // With this key set the tutorial variant of the event is no longer raised; in the test above,
  // without it, both events came.
  game.app.store().SetInt("tutorial05", 1);
  SetBalance(ElementType::Inanimate, 1000.0);
  EventLog log(*game.bus,
               {GameEvent::ELEMENT_PURCHASED_TUTORIAL_SHOP, GameEvent::ELEMENT_PURCHASED});
  shop->BuyElement({ElementType::Life, 2});
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::ELEMENT_PURCHASED}));
  // Life 2 costs 100 * 2.8 = 280, which leaves 1000 - 280 = 720.
  EXPECT_EQ(Balance(ElementType::Inanimate), 720.0);
  EXPECT_EQ(stats.at(0).parameters.back(), (std::pair<std::string, StatValue>{"type", "blue"}));
}

TEST_F(CrystalShopTest, OnAFullFieldNothingIsPaidOrCounted) {
  for (auto& row : game.field->rows) {
    for (auto& cell : row) {
      cell->type = CellType::Gold;  // a cell that takes no element
    }
  }
  // The balance is well above the price of 150, so the refusal can come only from the lack of
  // room.
  SetBalance(ElementType::Life, 500.0);
  EventLog log(*game.bus, {GameEvent::NO_MORE_SPACE, GameEvent::ELEMENT_PURCHASED});
  shop->BuyElement({ElementType::Inanimate, 1});
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::NO_MORE_SPACE}));
  EXPECT_EQ(Balance(ElementType::Life), 500.0);
  EXPECT_EQ(shop->GetElementPurchaseCount({ElementType::Inanimate, 1}), 0);
  EXPECT_TRUE(stats.empty());
}

TEST_F(CrystalShopTest, EachKindOfCellHasItsOwnPriceLadder) {
  // Four Grass cells: the next cell, (3, 0), is Grass.
  CrystalPrice price = shop->GetNextCellPrice();
  // The price depends on the kind of the square that comes next and on how many cells of that kind
  // exist, not on the size of the field.
  EXPECT_DOUBLE_EQ(price.value, 10.0);
  EXPECT_EQ(price.type, ElementType::Inanimate);

  // A Gold cell at (3, 0) moves the next position to (3, 1), a Ground square; five Ground cells.
  auto gold = std::make_unique<Cell>(3, 0);
  // Gold belongs to neither ladder, so this cell fills the position without changing the count of
  // Grass or Ground.
  gold->type = CellType::Gold;
  game.field->rows[0].push_back(std::move(gold));
  price = shop->GetNextCellPrice();
  // Ground is paid in Life crystals, Grass in Inanimate ones.
  EXPECT_DOUBLE_EQ(price.value, 65.5);
  EXPECT_EQ(price.type, ElementType::Life);

  game.field->rows[1][0]->type = CellType::Ground;  // six Ground cells now
  // Turning the Grass cell at (0, 1) into Ground leaves the next position where it was and raises
  // its count by one, which multiplies the price by 6.55: 65.5 * 6.55 = 429.025.
  EXPECT_NEAR(shop->GetNextCellPrice().value, 429.025, 1e-9);
}

TEST_F(CrystalShopTest, BuyingACellPaysMakesItAndReportsIt) {
  game.vibration->enabled = true;
  // Exactly the price: a balance equal to it is enough, and it ends at zero.
  SetBalance(ElementType::Inanimate, 10.0);
  ASSERT_TRUE(shop->BuyCell(false));
  EXPECT_EQ(Balance(ElementType::Inanimate), 0.0);
  ASSERT_NE(game.field->GetCell(3, 0), nullptr);
  EXPECT_EQ(game.field->GetCell(3, 0)->type, CellType::Grass);
  EXPECT_EQ(game.Text("field_rows"), "4,3,3,");  // NEW_CELL_CREATED stores the field
  EXPECT_EQ(Haptics().played, (std::vector<engine::HapticKind>{engine::HapticKind::HeavyImpact}));
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].parameters, SoftCurrency("tiles", "tiles_10", "main_scene", "-10", "blue"));
}

TEST_F(CrystalShopTest, AnUnaffordableCellIsRefusedAndAFreeOneIsNotReported) {
  SetBalance(ElementType::Inanimate, 9.99);
  EXPECT_FALSE(shop->BuyCell(false));
  EXPECT_EQ(game.field->GetNumberOfCells(), 9);
  EXPECT_EQ(Balance(ElementType::Inanimate), 9.99);

  // A free cell skips the balance check as well as the payment, so it succeeds with the same 9.99
  // that was refused above.
  EXPECT_TRUE(shop->BuyCell(true));
  EXPECT_EQ(game.field->GetNumberOfCells(), 10);
  EXPECT_EQ(Balance(ElementType::Inanimate), 9.99);
  EXPECT_TRUE(stats.empty());
}

TEST_F(CrystalShopTest, BuyingThePayCellsCellGivesItItsOrdinaryKind) {
  game.field->NewCell(true);  // the pay cell at (3, 0), a Grass square
  Cell* cell = game.gameManager->buyCell;
  ASSERT_EQ(cell, game.field->GetCell(3, 0));
  cell->type = CellType::Invisible;  // as the game manager leaves it before buying

  // A refusal must leave the cell Invisible. Its ordinary kind is given back only with the
  // payment.
  SetBalance(ElementType::Inanimate, 9.0);
  EXPECT_FALSE(shop->BuyCell(cell->position));
  EXPECT_EQ(cell->type, CellType::Invisible);

  // The price is still 10, the one for four Grass cells: the waiting cell is Invisible and does
  // not count as a fifth. 12 - 10 leaves 2.
  SetBalance(ElementType::Inanimate, 12.0);
  EventLog log(*game.bus, {GameEvent::NEW_CELL_CREATED});
  EXPECT_TRUE(shop->BuyCell(cell->position));
  EXPECT_EQ(cell->type, CellType::Grass);
  EXPECT_EQ(Balance(ElementType::Inanimate), 2.0);
  EXPECT_EQ(log.Count(GameEvent::NEW_CELL_CREATED), 1);
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].parameters, SoftCurrency("tiles", "tiles_10", "main_scene", "-10", "blue"));
}

// A stand-in for the element rows of the shop dialog.
class FakeElementGood final : public ElementCommodity {
 public:
  FakeElementGood(ElementId id, bool adMode) : id(id), adMode(adMode) {}
  ElementId GetElementId() const override { return id; }
  bool IsInAdMode() const override { return adMode; }
  ElementId id{};
  bool adMode = false;
};

TEST_F(CrystalShopTest, RegisteredElementGoodsAnswerWhetherAnyIsAffordableAndHowManyAreForAds) {
  // With nothing registered both questions have a plain answer, false and zero.
  EXPECT_FALSE(shop->ElementsCanPurchased());
  EXPECT_EQ(shop->NumOfElementsAvailableForAd(), 0);

  FakeElementGood cheapLife({ElementType::Life, 1}, false);  // 100 blue
  FakeElementGood dearInanimate({ElementType::Inanimate, 5}, true);
  shop->RegisterElementCommodity(cheapLife);
  shop->RegisterElementCommodity(dearInanimate);
  // Registering the same good again adds nothing, so the list stays at two.
  shop->RegisterElementCommodity(cheapLife);
  EXPECT_EQ(shop->elementCommodities.size(), 2u);
  EXPECT_EQ(shop->NumOfElementsAvailableForAd(), 1);

  // The boundary again, now for the question the shop answers: Life 1 costs 100 blue, so 99 is too
  // little and 100 is enough.
  SetBalance(ElementType::Inanimate, 99.0);
  EXPECT_FALSE(shop->ElementsCanPurchased());
  SetBalance(ElementType::Inanimate, 100.0);
  EXPECT_TRUE(shop->ElementsCanPurchased());

  // The balance still covers Life 1, so the answer turns false because the good has left the list.
  shop->UnregisterElementCommodity(cheapLife);
  EXPECT_FALSE(shop->ElementsCanPurchased());
  EXPECT_EQ(shop->elementCommodities.size(), 1u);
}

TEST_F(CrystalShopTest, TheAdvertCooldownReopensAfterTheRechargeTimeInRealTime) {
  EventLog log(*game.bus, {GameEvent::ELEMENT_FOR_AD_USED, GameEvent::ELEMENT_FOR_AD_ALLOWED});
  EXPECT_TRUE(shop->ElementForAdAllowed());
  shop->SetElementForAdAllowed(false);
  EXPECT_FALSE(shop->ElementForAdAllowed());
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::ELEMENT_FOR_AD_USED}));

  game.app.time().timeScale = 0.0f;  // a paused game does not hold the recharge back
  // 290 frames of 0.1 s make 29 s, with the offer still closed. The 11 frames below bring the
  // total to 30.1 s, by which time it must be open, so the recharge ends between the two. The last
  // frame leaves room for rounding in the sum of the float steps.
  for (int frame = 0; frame < 29 * 10; ++frame) {
    game.app.Step(0.1f);
  }
  EXPECT_FALSE(shop->ElementForAdAllowed());
  for (int frame = 0; frame < 11; ++frame) {
    game.app.Step(0.1f);
  }
  EXPECT_TRUE(shop->ElementForAdAllowed());
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::ELEMENT_FOR_AD_USED,
                                                GameEvent::ELEMENT_FOR_AD_ALLOWED}));

  shop->SetElementForAdAllowed(true);  // only sets the flag
  EXPECT_EQ(log.events.size(), 2u);
}

TEST(CrystalShopStatTest, ThePriceIsReportedWithAllItsIntegerDigits) {
  // The text is a minus sign and the integer digits, without fraction, grouping or exponent.
  EXPECT_EQ(CrystalShop::PriceStatValue(150.0), "-150");
  EXPECT_EQ(CrystalShop::PriceStatValue(1586768.39), "-1586768");
  EXPECT_EQ(CrystalShop::PriceStatValue(0.5), "-0");
  // 1e20 is beyond a 64-bit integer, so the digits cannot come from a conversion to one.
  EXPECT_EQ(CrystalShop::PriceStatValue(1e20), "-100000000000000000000");
  // A double cannot hold 1.5e25 exactly. The digits shown are those of the nearest value it can
  // hold.
  EXPECT_EQ(CrystalShop::PriceStatValue(1.5e25), "-15000000000000000285212672");
}

// The catalogue takes its ladders from the skin after the shop is made; the registry follows it.
TEST(CrystalShopRegistryTest, TheRegistryHasTheCataloguesShapeAndKeepsItsCounts) {
  PersistenceScene game;
  CrystalShop& shop = *game.shop;
  shop.FitRegistryToCatalogue();
  ASSERT_EQ(shop.elementsPurchaseRegistry.size(), game.catalogue->data.size());
  for (size_t i = 0; i < game.catalogue->data.size(); ++i) {
    EXPECT_EQ(shop.elementsPurchaseRegistry[i].size(), game.catalogue->data[i].elements.size());
  }
  shop.IncrementPurchases({ElementType::Life, 1});
  // The Life ladder now ends at index 2. Fitting again must follow the new length and still keep
  // the count at index 1.
  game.catalogue->data[1].elements.resize(3);
  game.catalogue->BuildDictionary();
  shop.FitRegistryToCatalogue();
  EXPECT_EQ(shop.elementsPurchaseRegistry[1].size(), 3u);
  EXPECT_EQ(shop.GetElementPurchaseCount({ElementType::Life, 1}), 1);
  shop.IncrementPurchases({ElementType::Life, 7});  // beyond the ladder: nothing
  EXPECT_EQ(shop.GetElementPurchaseCount({ElementType::Life, 7}), 0);
}

// Compares addresses, not values: a shop wired to a second resource manager, say, would take
// payment from a balance the rest of the game does not use.
TEST(CrystalShopCompositionTest, TheShopWorksOnTheScenesOwnInstances) {
  PersistenceScene game;
  engine::Container& c = game.scene->container();
  EXPECT_EQ(&c.Get<CrystalShop>(), game.shop);
  EXPECT_EQ(game.shop->gameManager, game.gameManager);
  EXPECT_EQ(game.shop->fieldData, game.field);
  EXPECT_EQ(game.shop->resourceManager, game.resources);
  EXPECT_EQ(game.shop->eventManager, game.bus);
  EXPECT_EQ(game.shop->elementDataManager, game.catalogue);
  EXPECT_EQ(game.shop->experienceManager, game.experience);
  EXPECT_EQ(game.shop->vibrationManager, game.vibration);
  EXPECT_EQ(game.shop->config, &game.config);
}

}  // namespace
