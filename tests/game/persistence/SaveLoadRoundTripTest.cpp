#include <gtest/gtest.h>

#include "PersistenceScene.h"

using namespace game;

namespace {

using persistence_test::PersistenceScene;
using persistence_test::Stored;

// Every store SaveLoad has, as a quit after a session that touched everything would leave it.
void StoreEverything(PersistenceScene& game) {
  // Save covers the field, the elements and the unlocks; the other state has stores of its own.
  // State set without raising an event reaches the store through these calls.
  SaveLoad& s = *game.saveLoad;
  s.Save();
  s.SaveResource(ElementType::Inanimate);
  s.SaveResource(ElementType::Life);
  s.SaveElementsPurchases();
  s.SaveExperience();
  s.SaveCoins();
  s.SaveMultiplier();
  s.SaveOptionAudio();
  s.SaveOptionVibration();
  s.SaveChestCounter();
}

// What one session leaves in the store is read back by the next as the same state, and stored
// again as the very same texts.
TEST(SaveLoadRoundTripTest, SaveLoadSaveGivesTheSameTexts) {
  PersistenceScene first;
  first.saveLoad->Load();
  first.app.store().SetInt("tutorial_complete", 1);
  first.field->NewCell(false);
  first.field->NewCell(true);  // a pay cell at (3, 1)
  first.Place(0, 0, ElementType::Inanimate, 5);
  first.Place(3, 0, ElementType::Life, 2, BoxType::BOX);
  first.Place(2, 2, ElementType::Inanimate, 0, BoxType::CHEST);
  first.catalogue->GetData(ElementType::Inanimate)->maxUnlocked = 8;
  first.catalogue->GetData(ElementType::Life)->maxUnlocked = 4;
  first.resources->SetResourceValue(ElementType::Inanimate, 1234.5678);
  first.resources->SetResourceValue(ElementType::Life, 9.87654321e17);
  first.experience->SetExperience(6, 31.7f);
  first.shop->IncrementPurchases({ElementType::Inanimate, 3});
  first.shop->IncrementPurchases({ElementType::Life, 1});
  first.shop->IncrementPurchases({ElementType::Life, 1});
  first.coins->SetCoins(0.25);
  first.boosts->SetConstantMultiplier(4);
  first.vibration->ToggleEnabled();
  first.audio->enabled = false;
  first.gameManager->SetChestCounter(13);
  first.bus->TriggerEvent(GameEvent::CRYSTAL_SHOP_BONUS_CHEST_PURCHASED);
  StoreEverything(first);
  const Stored saved = first.Store();

  PersistenceScene second(saved);
  testing::internal::CaptureStderr();
  second.saveLoad->Load();
  // What the game wrote is what it reads: nothing is said or kept aside.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(second.field->GetNumberOfCells(), 10);
  EXPECT_EQ(second.gameManager->buyCell, second.field->GetCell(3, 1));
  EXPECT_EQ(second.ActiveElements(), 3);
  EXPECT_EQ(second.field->GetCell(3, 0)->element->id, (ElementId{ElementType::Life, 2}));
  EXPECT_EQ(second.field->GetCell(3, 0)->element->box, BoxType::BOX);
  EXPECT_EQ(second.catalogue->GetMaxUnlocked(ElementType::Inanimate), 8);
  EXPECT_EQ(second.catalogue->GetMaxUnlocked(ElementType::Life), 4);
  EXPECT_EQ(second.resources->GetResourceValue(ElementType::Inanimate), 1234.5678);
  EXPECT_EQ(second.resources->GetResourceValue(ElementType::Life), 9.87654321e17);
  EXPECT_EQ(second.experience->Level(), 6);
  EXPECT_EQ(second.experience->Experience(), 31.7f);
  EXPECT_EQ(second.shop->GetElementPurchaseCount({ElementType::Life, 1}), 2);
  EXPECT_EQ(second.shop->GetElementPurchaseCount({ElementType::Inanimate, 3}), 1);
  EXPECT_EQ(second.coins->Coins(), 0.25);
  EXPECT_EQ(second.boosts->ConstantMultiplier(), 4);
  EXPECT_TRUE(second.vibration->enabled);
  EXPECT_FALSE(second.audio->enabled);
  EXPECT_EQ(second.gameManager->ChestCounter(), 13);
  EXPECT_EQ(second.saveLoad->GetCrystalShopBonusChestPurchases(), 1);

  StoreEverything(second);
  EXPECT_EQ(second.Store(), saved);
}

// A balance keeps 15 significant digits through the store; stored again it does not drift.
TEST(SaveLoadRoundTripTest, BalancesSettleAfterOneRoundTrip) {
  PersistenceScene first;
  first.resources->SetResourceValue(ElementType::Life, 1.0 / 3.0);
  const Stored saved = first.Store();
  EXPECT_EQ(saved.at("Life"), engine::StoreValue("0.333333333333333"));

  PersistenceScene second(saved);
  second.saveLoad->Load();
  // Fifteen digits do not give 1.0 / 3.0 back, so the shortened literal is what the second session
  // holds.
  EXPECT_EQ(second.resources->GetResourceValue(ElementType::Life), 0.333333333333333);
  EXPECT_EQ(second.Text("Life"), "0.333333333333333");
}

}  // namespace
