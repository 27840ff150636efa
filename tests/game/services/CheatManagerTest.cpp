/*
 * Drives the hidden cheat buttons through a full game scene and checks what the manager does with
 * each tap. Until the mode is on, taps are gathered in a text buffer that is compared as a whole
 * with the access code. Once it is on, the same buttons evolve elements instead, choosing by the
 * highest unlocked index of the two families. The last tests cover free coins and the crystal
 * shop, which looks at the manager's flag. Buttons must exist before the scene starts, and the
 * code is typed through real clicks.
 */
#include "game/services/CheatManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../field/GameSceneFixture.h"
#include "engine/ui/Button.h"
#include "game/services/CheatAction.h"
#include "game/shops/CrystalShop.h"

using namespace game;

namespace {

// The game scene with a cheat manager and three hidden buttons, as the game screen has them.
class CheatTest : public ::testing::Test {
 protected:
  CheatTest() {
    // Set before the manager is started, which takes its access code from these settings.
    f.config.cheatCode = "21212121";
    engine::GameObject& managerObject = f.scene->CreateObject("CheatManager");
    cheat = &managerObject.AddComponent<CheatManager>();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& o =
          f.scene->CreateObject(("CheatAction" + std::to_string(i + 1)).c_str());
      o.AddComponent<engine::Button>();
      auto& action = o.AddComponent<CheatAction>();
      // Objects are numbered from 1 and so are their codes, while the vector counts from 0; Type
      // relies on this offset.
      action.code = std::to_string(i + 1);
      actions.push_back(&action);
    }
    f.Start();
    f.app.Step(field_test::kFrame);  // the late components start
  }

  void Type(const std::string& codes) {
    for (char c : codes) {
      // The digit picks the button: '1' gives index 0 and '3' index 2. Other characters would
      // index outside the vector, so the text may hold only 1, 2 and 3.
      actions[static_cast<size_t>(c - '1')]->gameObject().GetComponent<engine::Button>()->Click();
    }
  }

  field_test::GameSceneFixture f;
  CheatManager* cheat = nullptr;
  std::vector<CheatAction*> actions;
};

}  // namespace

TEST_F(CheatTest, TheCodeAsTheFirstEightTapsSwitchesOnAndPulsesEveryButtonOnce) {
  // Records from here on, before the first tap, so a signal sent too early would be counted too.
  field_test::EventRecorder events(*f.bus, {GameEvent::CHEAT_ENABLE});
  Type("2121212");
  EXPECT_FALSE(cheat->cheatEnable);
  Type("1");
  EXPECT_TRUE(cheat->cheatEnable);
  EXPECT_EQ(events.Count(GameEvent::CHEAT_ENABLE), 1);
  // Catches the pulse near its peak; by 0.5 seconds in all the scale is back to exactly 1.
  f.Run(0.2f);
  for (CheatAction* a : actions) {
    EXPECT_NEAR(a->transform().localScale.x, 1.5f, 0.01f);
    EXPECT_NEAR(a->transform().localScale.y, 1.5f, 0.01f);
  }
  f.Run(0.3f);
  for (CheatAction* a : actions) {
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 1.0f);
  }
}

// The whole buffer must equal the eight-character code, not just end with it. With 321212121 the
// last eight taps are right, yet nine characters never equal eight, and since the buffer is cut
// only at ten it does not get back to eight by itself.
TEST_F(CheatTest, TheBufferKeepsTheLastTenTapsSoTheNinthTapEndsEveryChance) {
  struct Case {
    std::string taps;
    std::string buffer;
    bool on;
  };
  // Each case on a fresh manager, typed from launch.
  const Case cases[] = {
      {"321212121", "321212121", false},     // one wrong tap first
      {"22121212121", "2121212121", false},  // the eleventh tap drops the first, in vain
      {"21212121", "21212121", true},
  };
  for (const Case& c : cases) {
    // Clearing the buffer and the flag stands in for a new launch, so the cases do not depend on
    // their order.
    cheat->cheatCode.clear();
    cheat->cheatEnable = false;
    cheat->CHEAT_CODE = "21212121";
    for (char tap : c.taps) {
      cheat->addCheatCode(std::string(1, tap));
    }
    EXPECT_EQ(cheat->cheatCode, c.buffer) << c.taps;
    EXPECT_EQ(cheat->cheatEnable, c.on) << c.taps;
  }
}

TEST_F(CheatTest, TheAccessCodeComesFromTheSettings) {
  EXPECT_EQ(cheat->CHEAT_CODE, "21212121");
  // Replaced after the start, so the compare must use the field's present value.
  cheat->CHEAT_CODE = "33333333";
  Type("21212121");
  EXPECT_FALSE(cheat->cheatEnable);
}

TEST_F(CheatTest, TapsWhileOnEvolveInsteadOfTyping) {
  Type("21212121");
  ASSERT_TRUE(cheat->cheatEnable);
  Element& low = f.Place(0, 0, ElementType::Inanimate, 1);
  Element& high = f.Place(2, 0, ElementType::Inanimate, 3);
  Element& life = f.Place(1, 0, ElementType::Life, 5);
  // The choice of family rests on these maxima, 3 against 5, and not on which elements lie on the
  // field.
  f.SetMaxUnlocked(ElementType::Inanimate, 3);
  f.SetMaxUnlocked(ElementType::Life, 5);

  Type("1");  // Inanimate is behind: its highest on the field goes one above the highest
  EXPECT_EQ(high.Index(), 4);
  EXPECT_EQ(low.Index(), 1);
  EXPECT_EQ(life.Index(), 5);
  EXPECT_EQ(cheat->cheatCode, "21212121");  // not typed any more
}

TEST_F(CheatTest, CodeOneWorksOnInanimateOnATie) {
  Type("21212121");
  Element& inanimate = f.Place(0, 0, ElementType::Inanimate, 2);
  Element& life = f.Place(1, 0, ElementType::Life, 2);
  f.SetMaxUnlocked(ElementType::Inanimate, 2);
  f.SetMaxUnlocked(ElementType::Life, 2);
  Type("1");
  EXPECT_EQ(inanimate.Index(), 3);
  EXPECT_EQ(life.Index(), 2);
}

TEST_F(CheatTest, CodesTwoAndThreeEvolveARandomElementEvenWhenPacked) {
  Type("21212121");
  // The element is alone on the field, which makes the random pick certain.
  Element& packed = f.Place(0, 0, ElementType::Inanimate, 0, BoxType::CHEST);
  Type("2");
  EXPECT_EQ(packed.Index(), 1);
  EXPECT_EQ(packed.Box(), BoxType::CHEST);
  Type("3");
  EXPECT_EQ(packed.Index(), 2);
}

TEST_F(CheatTest, WithBothFamiliesCompleteTheButtonsDoNothing) {
  Type("21212121");
  // Indexes count from 0, so the last one is the count less one; a family whose maximum reaches it
  // is complete.
  const int32_t lastInanimate = f.catalogue->GetElementsCount(ElementType::Inanimate) - 1;
  const int32_t lastLife = f.catalogue->GetElementsCount(ElementType::Life) - 1;
  Element& e = f.Place(0, 0, ElementType::Inanimate, 2);
  f.SetMaxUnlocked(ElementType::Inanimate, lastInanimate);
  f.SetMaxUnlocked(ElementType::Life, lastLife);
  Type("123");
  EXPECT_EQ(e.Index(), 2);

  // One family still open: it is the one code 1 works on, the complete one is left alone.
  f.SetMaxUnlocked(ElementType::Life, lastLife - 1);
  Element& life = f.Place(1, 0, ElementType::Life, 1);
  Type("1");
  EXPECT_EQ(life.Index(), 2);
  EXPECT_EQ(e.Index(), 2);
}

TEST_F(CheatTest, GiveCoinsAddsFiftyWithoutAnalytics) {
  auto& coins = f.scene->container().Get<CoinsManager>();
  // Read just before the call, so events recorded while the scene started do not count.
  const uint64_t before = f.app.analytics().recordedCount();
  cheat->GiveCoins();
  EXPECT_EQ(coins.Coins(), 50.0);
  EXPECT_EQ(f.app.analytics().recordedCount(), before);
}

TEST_F(CheatTest, InCheatModeTheShopTakesNoCrystalsForACellAndGivesUnaffordableElements) {
  auto& shop = f.scene->container().Get<CrystalShop>();
  shop.cheatManager = cheat;  // the shop was made before this test's manager joined the scene
  // Taken before buying, because the price asked for afterwards belongs to the following cell.
  const CrystalPrice price = shop.GetNextCellPrice();
  // Refused while the mode is off, which shows that the purchase below succeeds through the mode
  // and not through crystals in stock.
  EXPECT_FALSE(shop.BuyCell(false));
  Type("21212121");
  const int32_t cells = f.field->GetNumberOfCells();
  ASSERT_TRUE(shop.BuyCell(false));
  EXPECT_EQ(f.field->GetNumberOfCells(), cells + 1);
  EXPECT_EQ(f.resources->GetResourceValue(price.type), 0.0);

  // An affordable cell is still free in cheat mode.
  const CrystalPrice next = shop.GetNextCellPrice();
  // Twice the price is in stock, so a charge would leave half of it and could not go unnoticed.
  f.resources->SetResourceValue(next.type, next.value * 2);
  ASSERT_TRUE(shop.BuyCell(false));
  EXPECT_EQ(f.resources->GetResourceValue(next.type), next.value * 2);

  const int before = f.ActiveElements();
  shop.BuyElement({ElementType::Inanimate, 1});
  EXPECT_EQ(f.ActiveElements(), before + 1);
}
