/*
 * Checks the small parts around the shops: the entry button that stays hidden until both element
 * families are far enough, the attention mark on it, a row of the coin shop, and the timer that
 * makes the coin shop button wiggle. The tests build the objects by hand in a shop scene, set the
 * best unlocked indices or the coins, and drive the parts with bus events, clicks and time.
 * Components that need the scene's services are injected before they wake or start. Time is
 * advanced in known amounts, so the lengths of pulses and pauses can be bracketed from both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../economy/EventLog.h"
#include "ShopFixture.h"
#include "engine/ui/Animator.h"
#include "game/shops/CoinShop.h"
#include "game/shops/CoinShopBtnAnimController.h"
#include "game/shops/CoinShopItem.h"
#include "game/shops/CrystalShopButtonHider.h"
#include "game/shops/ElementForAdAvailabeIndicator.h"

using namespace game;

namespace {

using economy_test::EventLog;
using shops_test::ShopScene;
using STATE = ElementForAdAvailabeIndicator::STATE;

// The entry button appears once the Inanimate family is at index 4 and the Life family above 3,
// and stays from then on.
TEST(CrystalShopButtonHiderTest, TheButtonShowsOnceBothFamiliesReachIndexFour) {
  struct Case {
    int32_t inanimate;
    int32_t life;
    bool shown;
  };
  // The rows sit on the edges: 3 with 9 and 4 with 3 each have one family short by one, and 4 with
  // 4 is the lowest pair that shows the button.
  const Case cases[] = {{3, 9, false}, {4, 3, false}, {4, 4, true}, {7, 5, true}, {-1, -1, false}};
  for (const Case& c : cases) {
    ShopScene s;
    engine::GameObject& o = s.game.scene->CreateObject("CrystalShopButton");
    o.AddComponent<engine::RectTransform>();
    auto& image = o.AddComponent<engine::Image>();
    auto& button = o.AddComponent<engine::Button>();
    auto& hider = o.AddComponent<CrystalShopButtonHider>();
    hider.image = &image;
    hider.button = &button;
    // The test does by hand what a starting scene would do, and in this order: dependencies first,
    // then Awake, which hides the button.
    s.game.scene->container().Inject(hider);
    hider.Awake();
    EXPECT_FALSE(image.enabled());
    EventLog log(*s.game.bus, {GameEvent::CRYSTAL_SHOP_AVAILABLE});
    s.SetBest(ElementType::Inanimate, c.inanimate);
    s.SetBest(ElementType::Life, c.life);
    // The hider looks at the indices when an event arrives, so they are set before this one is
    // raised.
    s.game.bus->TriggerEvent(GameEvent::LOADNIG_COMPLETED);
    EXPECT_EQ(image.enabled(), c.shown) << c.inanimate << " " << c.life;
    EXPECT_EQ(button.enabled(), c.shown);
    EXPECT_EQ(log.Count(GameEvent::CRYSTAL_SHOP_AVAILABLE), c.shown ? 1 : 0);
    if (c.shown) {
      // An index that has fallen back below the limit must neither hide the button again nor
      // announce the shop a second time.
      s.SetBest(ElementType::Inanimate, 0);
      s.game.bus->TriggerEvent(GameEvent::NEW_ELEMENT_UNLOCKED);
      EXPECT_TRUE(image.enabled()) << "it stays available";
      EXPECT_EQ(log.Count(GameEvent::CRYSTAL_SHOP_AVAILABLE), 1);
    }
  }
}

// An entry button with its attention mark as a child, wired and awake. Both families are set to 4,
// the lowest pair at which the mark may appear, so a test can take the mark away by lowering one
// of them.
class IndicatorTest : public ::testing::Test {
 protected:
  IndicatorTest() {
    engine::GameObject& o = s.game.scene->CreateObject("CrystalShopButton");
    mark = &s.game.scene->CreateObject("AttentionMark", &o);
    dot = &mark->AddComponent<engine::Image>();
    indicator = &o.AddComponent<ElementForAdAvailabeIndicator>();
    indicator->indicator = mark;
    indicator->dot = dot;
    s.game.scene->container().Inject(*indicator);
    indicator->Awake();
    s.SetBest(ElementType::Inanimate, 4);
    s.SetBest(ElementType::Life, 4);
  }

  ShopScene s;
  engine::GameObject* mark = nullptr;
  engine::Image* dot = nullptr;
  ElementForAdAvailabeIndicator* indicator = nullptr;
};

TEST_F(IndicatorTest, ANewUnlockLightsTheRedMarkAndOpeningTheShopClearsIt) {
  s.game.bus->TriggerEvent(GameEvent::NEW_ELEMENT_UNLOCKED);
  EXPECT_EQ(indicator->state, STATE::NEW_ELEMENT);
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(dot->color, ElementForAdAvailabeIndicator::kRed);
  s.game.bus->TriggerEvent(GameEvent::CRYSTAL_SHOP_OPENED);
  EXPECT_EQ(indicator->state, STATE::DISABLE);
  EXPECT_FALSE(mark->activeSelf());
}

TEST_F(IndicatorTest, AdvertGoodsPulseTheYellowMarkForSevenSecondsThenHideIt) {
  s.game.bus->TriggerEvent(GameEvent::ELEMENT_FOR_AD_ALLOWED);
  EXPECT_TRUE(indicator->anim);
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(dot->color, ElementForAdAvailabeIndicator::kYellow);
  // Collects the largest departure from scale 1 over half a second. A single sample could fall on
  // a moment when the pulse passes through its normal size.
  float swing = 0.0f;
  for (int i = 0; i < 10; ++i) {
    s.Step(0.05f);
    swing = std::max(swing, std::abs(mark->transform().localScale.x - 1.0f));
  }
  EXPECT_GT(swing, 0.05f) << "the first pulse runs";
  // The event comes 0.5 s into the run. Had it started the seven seconds again, the mark would
  // still be there at the check after 7.1 s.
  s.game.bus->TriggerEvent(GameEvent::CRYSTAL_SHOP_FILED);  // a run is under way: ignored
  // 0.5 + 6.4 = 6.9 s, just before the end; the 0.2 s that follow go past it.
  s.Run(6.4f);
  EXPECT_TRUE(mark->activeSelf());
  s.Run(0.2f);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(indicator->state, STATE::WAIT);
  EXPECT_FALSE(indicator->anim);
  // The pulse must give the scale back, or the next mark would appear at whatever size the last
  // swing left.
  EXPECT_FLOAT_EQ(mark->transform().localScale.x, 1.0f);

  // Waiting: the next offer shows the mark without a pulse.
  s.game.bus->TriggerEvent(GameEvent::ELEMENT_FOR_AD_ALLOWED);
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_FALSE(indicator->anim);
}

TEST_F(IndicatorTest, AfterANewUnlockThePulsedMarkStaysShown) {
  s.game.bus->TriggerEvent(GameEvent::NEW_ELEMENT_UNLOCKED);
  s.game.bus->TriggerEvent(GameEvent::ELEMENT_FOR_AD_ALLOWED);
  // Past the seven seconds the pulse is over, but the state set by the unlock outlives it. Without
  // an unlock the same run ends hidden and in WAIT.
  s.Run(7.2f);
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(indicator->state, STATE::NEW_ELEMENT);
}

TEST_F(IndicatorTest, SmallFamiliesGetNoMarkUntilTheNextUnlock) {
  // One below the limit. The offer then sets the anim flag without showing anything, and while the
  // flag is held a second offer changes nothing.
  s.SetBest(ElementType::Life, 3);
  s.game.bus->TriggerEvent(GameEvent::ELEMENT_FOR_AD_ALLOWED);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_TRUE(indicator->anim);  // held until a reset or an unlock that counts
  s.game.bus->TriggerEvent(GameEvent::ELEMENT_FOR_AD_ALLOWED);
  EXPECT_FALSE(mark->activeSelf());
  // Raising the index has no effect by itself; the unlock event makes the indicator look again,
  // drop the flag and show the mark.
  s.SetBest(ElementType::Life, 4);
  s.game.bus->TriggerEvent(GameEvent::NEW_ELEMENT_UNLOCKED);
  EXPECT_FALSE(indicator->anim);
  EXPECT_TRUE(mark->activeSelf());
}

// ---- Coin shop rows ----

TEST(CoinShopItemTest, ARowShowsItsGoodAndLooksEnabledOnlyWhileAffordable) {
  ShopScene s;
  const Commodity* good = s.catalog.Find(CommodityType::MULTIPLIER_FOR_COINS);
  ASSERT_NE(good, nullptr);
  engine::GameObject& o = s.game.scene->CreateObject("CoinShopItem_income_x2");
  // The object is inactive while its fields are filled and injected, so the row starts at
  // SetActive(true) with its good and labels in place.
  o.SetActive(false);
  auto& row = o.AddComponent<CoinShopItem>();
  row.icon = &o.CreateChild("Icon").AddComponent<engine::Image>();
  row.titleLabel = &o.CreateChild("Title").AddComponent<engine::Text>();
  row.desctiptionLabel = &o.CreateChild("Description").AddComponent<engine::Text>();
  row.priceLabel = &o.CreateChild("Price").AddComponent<engine::Text>();
  engine::GameObject& buy = o.CreateChild("Buy");
  row.buyButton = &buy.AddComponent<engine::Button>();
  row.buyButtonImage = &buy.AddComponent<engine::Image>();
  row.enabledSprite = std::make_shared<engine::Sprite>();
  row.disabledSprite = std::make_shared<engine::Sprite>();
  row.commodity = good;
  s.game.scene->container().Inject(row);
  // One coin short of the price, so the first click is refused and a single added coin makes the
  // good affordable.
  s.game.coins->SetCoins(good->price - 1.0);
  o.SetActive(true);

  EXPECT_EQ(row.titleLabel->text(), s.game.app.localization().Get(good->title_key));
  EXPECT_EQ(row.desctiptionLabel->text(), s.game.app.localization().Get(good->description_key));
  EXPECT_EQ(row.priceLabel->text(), CoinShopItem::PriceText(good->price));
  EXPECT_EQ(row.buyButtonImage->sprite, row.disabledSprite);

  EventLog log(*s.game.bus, {GameEvent::CLOSE_COIN_SHOP});
  row.buyButton->Click();  // refused: still tappable, nothing changes
  EXPECT_TRUE(log.events.empty());
  s.game.coins->AddValue(1.0, "test", "test");
  // The picture has changed without reopening the row: it follows the balance, not just its own
  // clicks.
  EXPECT_EQ(row.buyButtonImage->sprite, row.enabledSprite);
  row.buyButton->Click();
  EXPECT_EQ(log.Count(GameEvent::CLOSE_COIN_SHOP), 1);
  // The balance was exactly the price, so the purchase empties it and the row at once looks
  // disabled again.
  EXPECT_EQ(s.game.coins->Coins(), 0.0);
  EXPECT_EQ(row.buyButtonImage->sprite, row.disabledSprite);
}

TEST(CoinShopItemTest, APriceShowsAsAPlainNumber) {
  // Whole prices show no decimal point, others just the decimals they need.
  EXPECT_EQ(CoinShopItem::PriceText(8.0f), "8");
  EXPECT_EQ(CoinShopItem::PriceText(0.5f), "0.5");
  EXPECT_EQ(CoinShopItem::PriceText(120.0f), "120");
  EXPECT_EQ(CoinShopItem::PriceText(2.25f), "2.25");
}

TEST(CoinShopBtnAnimControllerTest, TheButtonWigglesAtOnceThenEveryTenToNineteenSeconds) {
  ShopScene s;
  engine::GameObject& o = s.game.scene->CreateObject("CoinShopButton");
  int wiggles = 0;
  // The clip does nothing but count, so the test can tell how often the controller has played it.
  o.AddComponent<engine::Animator>().AddClip("Anim",
                                             [&wiggles](engine::GameObject&) { ++wiggles; });
  auto& controller = o.AddComponent<CoinShopBtnAnimController>();
  s.Step();
  EXPECT_EQ(wiggles, 1);
  EXPECT_GE(controller.waitTime, 10.0f);
  EXPECT_LE(controller.waitTime, 19.0f);
  // The cast to int and back changes nothing only for a whole number of seconds.
  EXPECT_EQ(controller.waitTime, static_cast<float>(static_cast<int>(controller.waitTime)));
  // Brackets the pause: with a wait of 12 s the second wiggle must not come in the next 11.8 s but
  // must have come after 12.1 s.
  s.Run(controller.waitTime - 0.2f);
  EXPECT_EQ(wiggles, 1);
  s.Run(0.3f);
  EXPECT_EQ(wiggles, 2);
}

}  // namespace
