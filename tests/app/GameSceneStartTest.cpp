#include <gtest/gtest.h>

#include "../game/economy/EventLog.h"
#include "HeadlessSessionFixture.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/field/FieldData.h"

using namespace game;
using namespace app;

namespace {

// The full game scene as the front ends build it (HUD, art, every view), on a fresh store.
TEST(GameSceneStartTest, AFreshInstallationBuildsItsFieldOnceWhenLoading) {
  app_test::HeadlessSession s(1);
  ASSERT_TRUE(s.opened) << s.error.line;
  engine::Scene* scene = s.session.app().scenes().active();
  ASSERT_NE(scene, nullptr);
  // The bus exists from the composition on, before any component has started.
  auto& bus = scene->container().Get<EventManager>();
  economy_test::EventLog log(bus, {GameEvent::EMPTY_LEVEL_BUILT, GameEvent::LOADNIG_COMPLETED});

  s.Frames(3);

  ASSERT_EQ(log.Count(GameEvent::EMPTY_LEVEL_BUILT), 1);
  // The field is built by loading, not before it: anything that hears the event may rely on the
  // rest of the progress being in place right after.
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[0], GameEvent::EMPTY_LEVEL_BUILT);
  EXPECT_EQ(log.events[1], GameEvent::LOADNIG_COMPLETED);
  EXPECT_EQ(scene->container().Get<FieldData>().GetNumberOfCells(), 9);
}

}  // namespace
