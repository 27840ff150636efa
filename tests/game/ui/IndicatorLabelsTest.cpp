// The balance and income labels of the HUD: coins, crystals and income per second.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/CoinsManager.h"
#include "game/ui/CoinsIndicator.h"
#include "game/ui/ProfitRateIndicator.h"
#include "game/ui/ResourceLabel.h"

using namespace game;

namespace {

using ui_test::HudFixture;

struct Shown {
  double value;
  const char* text;
};
// What a balance reads as on the HUD (the shortened number format).
const Shown kBalances[] = {
    {0.0, "0"}, {9.95, "10"}, {1234.0, "1234"}, {12345.0, "12.35k"}, {2500000.0, "2.5m"},
};

TEST(IndicatorLabelsTest, TheCoinLabelShowsTheBalanceAtStartAndAfterEveryChange) {
  HudFixture f;
  auto& coins = f.scene->container().Get<CoinsManager>();
  coins.SetCoins(7.0);
  auto o = HudFixture::UiObject("CoinsIndicator");
  engine::Text& label = HudFixture::LabelOn(*o);
  o->AddComponent<CoinsIndicator>();
  f.Add<CoinsIndicator>(std::move(o));
  f.Frame();
  EXPECT_EQ(label.text(), "7");
  for (const Shown& s : kBalances) {
    coins.SetCoins(s.value);
    EXPECT_EQ(label.text(), s.text) << s.value;
  }
}

TEST(IndicatorLabelsTest, ACrystalLabelFollowsItsOwnFamilysBalanceOnly) {
  HudFixture f;
  f.resources->SetResourceValue(ElementType::Life, 42.0);
  f.app.frameEnd().Run();  // stored, so the first frame's loading reads it back
  auto o = HudFixture::UiObject("ResourceLabelLife");
  engine::Text& label = HudFixture::LabelOn(*o);
  o->AddComponent<ResourceLabel>().value = f.resources->resources[1].get();
  f.Add<ResourceLabel>(std::move(o));
  f.Frame();
  EXPECT_EQ(label.text(), "42");

  for (const Shown& s : kBalances) {
    // Loading sets balances without a bus event; the label still follows, by the frame's end.
    f.resources->SetResourceValue(ElementType::Life, s.value);
    f.app.frameEnd().Run();
    EXPECT_EQ(label.text(), s.text) << s.value;
  }
  f.resources->AddResourceValue(ElementType::Life, 1.0);
  f.app.frameEnd().Run();
  EXPECT_EQ(label.text(), "2.5m");  // 2500001 still shortens to 2.5m
  f.resources->SetResourceValue(ElementType::Life, 3.0);
  f.resources->AddResourceValue(ElementType::Inanimate, 500.0);
  f.Frame();
  EXPECT_EQ(label.text(), "3");
  // Many payouts in one frame: the text is rebuilt once, at its end, with the last balance.
  for (int i = 1; i <= 1000; ++i) {
    f.resources->AddResourceValue(ElementType::Life, 1.0);
  }
  EXPECT_EQ(label.text(), "3");
  f.Frame();
  EXPECT_EQ(label.text(), "1003");
}

TEST(IndicatorLabelsTest, ARemovedCrystalLabelIsNoLongerCalledByItsRecord) {
  HudFixture f;
  auto o = HudFixture::UiObject("ResourceLabelInanimate");
  HudFixture::LabelOn(*o);
  o->AddComponent<ResourceLabel>().value = f.resources->resources[0].get();
  ResourceLabel& label = f.Add<ResourceLabel>(std::move(o));
  f.Frame();
  f.scene->Destroy(label.gameObject());
  f.Frame();
  // Under the sanitizers a call into the destroyed label would fail here.
  f.resources->AddResourceValue(ElementType::Inanimate, 5.0);
  EXPECT_DOUBLE_EQ(f.resources->GetResourceValue(ElementType::Inanimate), 5.0);
}

struct RateFixture {
  HudFixture f;
  engine::Text* label = nullptr;

  RateFixture() {
    auto o = HudFixture::UiObject("ProfitRateIndicatorInanimate");
    label = &HudFixture::LabelOn(*o);
    label->SetText("scene text");
    o->AddComponent<ProfitRateIndicator>().type = ElementType::Inanimate;
    f.Add<ProfitRateIndicator>(std::move(o));
    f.Frame();
  }
};

TEST(IndicatorLabelsTest, TheIncomeLabelHearsTheLoadOfTheGameItStartsWith) {
  // The game manager starts after the HUD, so its loading reaches the label.
  RateFixture r;
  EXPECT_EQ(r.label->text(), "0/s");
  r.label->SetText("scene text");
  r.f.bus->TriggerEvent(GameEvent::LOADNIG_COMPLETED);
  EXPECT_EQ(r.label->text(), "0/s");
}

TEST(IndicatorLabelsTest, TheIncomeLabelShowsTheFamilysBaseIncomeTimesTheMultiplier) {
  RateFixture r;
  r.f.Place(0, 0, ElementType::Inanimate, 3);
  r.f.Place(1, 0, ElementType::Inanimate, 5);
  r.f.Place(2, 0, ElementType::Life, 7);  // another family's income does not count
  r.f.Place(0, 1, ElementType::Inanimate, 9, BoxType::CHEST);  // nor does a packed element
  const double base = r.f.field->GetProfitPerSecond(ElementType::Inanimate);
  ASSERT_GT(base, 0.0);

  struct Case {
    GameEvent event;
    int32_t constant;
    int32_t temporary;
    double factor;
  };
  const Case cases[] = {
      {GameEvent::MERGE, 0, 0, 1.0},
      {GameEvent::ELEMENT_UNBOXED, 2, 0, 2.0},
      {GameEvent::ELEMENT_DESTROYED, 2, 3, 5.0},
  };
  for (const Case& c : cases) {
    r.f.boosts->SetConstantMultiplier(c.constant);
    r.f.boosts->SetTemporaryMultiplier(c.temporary);
    r.f.bus->TriggerEvent(c.event);
    EXPECT_EQ(r.label->text(), DoubleExtension::ToShortenedString(base * c.factor) + "/s")
        << c.factor;
  }
  // A change of the multiplier alone refreshes it too.
  r.f.boosts->SetConstantMultiplier(0);
  r.f.boosts->SetTemporaryMultiplier(0);
  EXPECT_EQ(r.label->text(), DoubleExtension::ToShortenedString(base) + "/s");
}

}  // namespace
