#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FieldDataTestSupport.h"
#include "IdleGameScene.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FieldData.h"

using namespace game;

namespace {

// Steps small enough to see each column's turn, and exact in binary so times compare exactly.
constexpr float kStep = 0.125f;

struct Transition {
  double time;
  int32_t column;
  friend bool operator==(const Transition&, const Transition&) = default;
};

std::ostream& operator<<(std::ostream& os, const Transition& t) {
  return os << "(" << t.time << "s: " << t.column << ")";
}

struct IncomeClockTest : FieldFixtureBase, ::testing::Test {
  // Runs frames until the game clock reaches until, noting each change of the column the next
  // payout serves.
  std::vector<Transition> RunUntil(double until, double realTimeLimit = 60.0) {
    std::vector<Transition> out;
    int32_t last = field.currentProfitColumn;
    while (app.time().time < until && app.time().unscaledTime < realTimeLimit) {
      app.Step(kStep);
      if (field.currentProfitColumn != last) {
        last = field.currentProfitColumn;
        out.push_back({app.time().time, last});
      }
    }
    return out;
  }
};

TEST_F(IncomeClockTest, EveryPeriodTheColumnsPayFromLeftToRightWithinASecond) {
  field.BuildEmpty(4, 4);
  field.Init();
  EXPECT_EQ(
      RunUntil(11.0),
      (std::vector<Transition>{
          {5.0, 1}, {5.25, 2}, {5.5, 3}, {5.75, 4}, {10.0, 1}, {10.25, 2}, {10.5, 3}, {10.75, 4}}));
}

TEST_F(IncomeClockTest, TheClockRunsOnGameTime) {
  field.BuildEmpty(2, 2);
  app.time().timeScale = 0.5f;
  field.Init();
  const std::vector<Transition> seen = RunUntil(5.6);
  ASSERT_EQ(seen, (std::vector<Transition>{{5.0, 1}, {5.5, 2}}));
  EXPECT_DOUBLE_EQ(app.time().unscaledTime, 11.25);  // 5.6 game seconds, in steps of 1/16
}

TEST_F(IncomeClockTest, TheSweepFollowsTheWidthTheFieldHasWhenTheTickComes) {
  field.BuildEmpty(2, 2);
  field.Init();
  RunUntil(1.0);
  field.NewCell(false);  // the field is 3 wide by the first tick
  EXPECT_EQ(RunUntil(5.9), (std::vector<Transition>{{5.0, 1}, {5.375, 2}, {5.75, 3}}));
}

TEST_F(IncomeClockTest, InitAgainRestartsTheOneClockInsteadOfAddingASecond) {
  field.BuildEmpty(1, 1);
  field.Init();
  RunUntil(3.0);
  field.Init();
  EXPECT_EQ(RunUntil(9.0), (std::vector<Transition>{{8.0, 1}}));
}

TEST_F(IncomeClockTest, AFieldThatGoesTakesItsClockAndPendingPayoutsWithIt) {
  auto doomed = std::make_unique<FieldData>(bus, config, nullptr, app.random(), app.tweens());
  doomed->BuildEmpty(8, 1);
  doomed->Init();
  while (app.time().time < 5.2) {
    app.Step(kStep);
  }
  EXPECT_GT(doomed->currentProfitColumn, 0);
  doomed.reset();
  while (app.time().time < 12.0) {
    app.Step(kStep);  // under the sanitizers a stray call into the dead field would show
  }
  EXPECT_EQ(app.tweens().ActiveCount(), 0u);
}

// Real elements paying into a real resource manager: every payment is one balance change, and
// each element's rank makes its amount tell which one paid.
struct ColumnPayoutTest : ::testing::Test {
  struct Payment {
    double time;
    double amount;
  };

  ColumnPayoutTest() {
    bus->StartListening(GameEvent::RESOURCE_VALUE_CHANGED, this, &ColumnPayoutTest::OnChanged);
  }
  ~ColumnPayoutTest() override {
    bus->StopListening(GameEvent::RESOURCE_VALUE_CHANGED, this, &ColumnPayoutTest::OnChanged);
  }
  void OnChanged() {
    const double balance = resources->GetResourceValue(ElementType::Inanimate);
    payments.push_back({game.app.time().time, balance - lastBalance});
    lastBalance = balance;
  }
  Element* Put(int32_t x, int32_t y, ElementType type, int32_t index, BoxType box = BoxType::NONE) {
    return &game.Put(x, y, type, index, box);
  }

  field_test::IdleGameScene game{5.0f};
  engine::App& app = game.app;
  engine::Scene& scene = game.scene;
  EventManager* bus = game.bus;
  FieldData* field = game.field;
  ResourceManager* resources = game.resources;
  std::vector<Payment> payments;
  double lastBalance = 0.0;
};

TEST_F(ColumnPayoutTest, EachColumnPaysItsUnpackedLandedElementsOnItsTurn) {
  field->BuildEmpty(3, 3);
  field->NewCell(false);
  field->NewCell(false);  // rows 4, 4, 3: column 3 is two cells high
  Put(0, 0, ElementType::Inanimate, 0);
  Put(1, 0, ElementType::Inanimate, 5, BoxType::BOX);  // packed: earns nothing
  Put(1, 1, ElementType::Inanimate, 1);
  Put(2, 0, ElementType::Inanimate, 6)->isFalling = true;  // not landed yet
  Put(2, 2, ElementType::Inanimate, 2);
  Put(3, 0, ElementType::Inanimate, 3);
  Put(3, 1, ElementType::Inanimate, 4);
  scene.Start();
  field->Init();
  while (app.time().time < 6.0) {
    app.Step(kStep);
  }
  auto p = [](int32_t rank) { return Element::ProfitOf({ElementType::Inanimate, rank}); };
  const Payment expected[] = {{5.0, p(0)}, {5.25, p(1)}, {5.5, p(2)}, {5.75, p(3)}, {5.75, p(4)}};
  ASSERT_EQ(payments.size(), std::size(expected));
  for (size_t i = 0; i < payments.size(); ++i) {
    EXPECT_DOUBLE_EQ(payments[i].time, expected[i].time) << i;
    EXPECT_DOUBLE_EQ(payments[i].amount, expected[i].amount) << i;
  }
}

}  // namespace
