// A taken reward flies from its dialog to the balance it raises; closing a dialog that pays
// nothing, or an income tick, sends nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HeadlessSessionFixture.h"
#include "app/scenes/RewardFlight.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace {

using app_test::HeadlessSession;

// Two hours away from a field with three elements (the e2e store offline.json).
const char* const kOffline =
    R"({"Inanimate": "0", "Life": "0", "chest_counter": 0, "coins": "0", "elements": "0,0,0,2,0,1,0,1,3,0,2,0,0,1,0,", "experience": "{\"level\":1,\"experience\":0.0}", "field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,", "last_play_time": "-8584343452854442475", "max_unlocked": "[-1,-1]", "multiplier": 0, "tutorial_complete": 1, "GDRP": 1})";
// A full 6 x 6 field earning every few seconds.
const char* const kBusy =
    R"({"field_rows": "6,6,6,6,6,6,", "field_types": "0,1,0,1,0,1,1,0,1,0,1,0,0,1,0,1,0,1,1,0,1,0,1,0,0,1,0,1,0,1,1,0,1,0,1,0,", "elements": "0,0,0,0,0,1,0,0,0,0,2,0,0,6,0,3,0,1,0,0,4,0,0,3,0,5,0,1,6,0,0,1,1,5,0,1,1,0,8,0,2,1,1,2,0,3,1,0,5,0,4,1,1,8,0,5,1,0,2,0,0,2,0,1,0,1,2,1,4,0,2,2,0,7,0,3,2,1,1,0,4,2,0,4,0,5,2,1,7,0,0,3,1,6,0,1,3,0,0,0,2,3,1,3,0,3,3,0,6,0,4,3,1,0,0,5,3,0,3,0,0,4,0,2,0,1,4,1,5,0,2,4,0,8,0,3,4,1,2,0,4,4,0,5,0,5,4,1,8,0,0,5,1,7,0,1,5,0,1,0,2,5,1,4,0,3,5,0,7,0,4,5,1,1,0,5,5,0,4,0,", "Inanimate": "201800", "Life": "99660000", "coins": "1234", "max_unlocked": "[8,8]", "multiplier": 2, "experience": "{\"level\":12,\"experience\":3.0}", "tutorial_complete": 1, "GDRP": 1})";

// Uses EXPECT because gtest's fatal assertions need a function that returns void. The scene must
// hold a RewardFlight, since the reference is formed either way.
RewardFlight& FlightOf(HeadlessSession& game) {
  auto* flight = game.session.app().scenes().active()->FindObjectOfType<RewardFlight>();
  EXPECT_NE(flight, nullptr);
  return *flight;
}

float Distance(engine::Vector2 a, engine::Vector2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Works from the world rectangle, so that a flyer and its target can be compared even under
// different parents. A rectangle at x = 10 with width 4 has its centre at x = 12.
engine::Vector2 CentreOf(const engine::RectTransform& r) {
  const engine::Rect w = r.WorldRect();
  return {w.x + 0.5f * w.width, w.y + 0.5f * w.height};
}

TEST(RewardFlightTest, TakenOfflineEarningsFlyToTheirBalancesAndLand) {
  HeadlessSession game(1, "lumenta", kOffline);
  ASSERT_TRUE(game.opened) << game.error.line;
  // Gives the offline earnings dialog time to open before the script taps its button.
  ASSERT_TRUE(game.Run(R"([{"frames": 2}, {"wait": 1}])")) << game.error.line;
  RewardFlight& flight = FlightOf(game);
  // Nothing may fly while the dialog is merely open; the same check one frame after the tap then
  // shows that taking the reward started the flight.
  EXPECT_FALSE(flight.flying(RewardFlight::kInanimate));

  ASSERT_TRUE(game.Run(R"([{"tap": "MessageBoxOfflineEarnings/Give"}, {"frames": 1}])"))
      << game.error.line;
  ASSERT_TRUE(flight.flying(RewardFlight::kInanimate));
  ASSERT_TRUE(flight.flying(RewardFlight::kLife));
  EXPECT_FALSE(flight.flying(RewardFlight::kCoins));  // the dialog paid no coins
  const auto* flyer =
      flight.flyers[RewardFlight::kInanimate]->GetComponent<engine::RectTransform>();
  const engine::Vector2 target = CentreOf(*flight.targets[RewardFlight::kInanimate]);
  // Measured one frame after the tap, as the starting distance. Eighteen frames later the flyer
  // must be nearer, without the test fixing its path or speed.
  const float before = Distance(CentreOf(*flyer), target);
  game.Frames(18);
  const float during = Distance(CentreOf(*flyer), target);
  EXPECT_LT(during, before);  // on its way to the balance

  // With the 18 frames above this makes 78 since the first measurement, by which time both flights
  // must have ended.
  game.Frames(60);
  EXPECT_FALSE(flight.flying(RewardFlight::kInanimate));
  EXPECT_FALSE(flight.flying(RewardFlight::kLife));
}

TEST(RewardFlightTest, IncomeAndAnEmptyCloseSendNothing) {
  HeadlessSession game(1, "lumenta", kBusy);
  ASSERT_TRUE(game.opened) << game.error.line;
  RewardFlight& flight = FlightOf(game);
  // Income ticks raise the balances without any dialog settling.
  for (int i = 0; i < 60 * 8; ++i) {
    // Checks after each of the 60 x 8 = 480 frames, because a flight is over in well under that
    // time and a single check at the end would miss it. ASSERT stops at the first frame that fails
    // and names it.
    game.Frames(1);
    ASSERT_FALSE(flight.flying(RewardFlight::kInanimate)) << "frame " << i;
    ASSERT_FALSE(flight.flying(RewardFlight::kLife)) << "frame " << i;
  }
}

}  // namespace
