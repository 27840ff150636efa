#include "game/field/Pool.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"

using namespace game;

namespace {

// Remembers what the container handed it, to tell an injected copy from a bare one.
class Pooled : public engine::Component {
 public:
  void Inject(engine::Container& c) override { injectedFrom = &c; }
  engine::Container* injectedFrom = nullptr;
};

struct PoolTest : ::testing::Test {
  PoolTest() {
    engine::GameObject& object = scene.CreateObject("Pool");
    pool = &object.AddComponent<Pool>();
    pool->prefab = [] {
      auto o = std::make_unique<engine::GameObject>("Pooled");
      o->AddComponent<Pooled>();
      return o;
    };
    for (int i = 0; i < 3; ++i) {
      object.AddChild(pool->prefab());
    }
    scene.Start();
  }

  engine::App app;
  engine::Scene scene{app, 1, "pool"};
  Pool* pool = nullptr;
};

TEST_F(PoolTest, TakesItsChildrenAndSwitchesThemOff) {
  ASSERT_EQ(pool->objects.size(), 3u);
  for (engine::GameObject* o : pool->objects) {
    EXPECT_FALSE(o->activeSelf());
  }
}

TEST_F(PoolTest, HandsOutTheLastInactiveEntry) {
  pool->objects[0]->SetActive(true);
  engine::GameObject& first = pool->GetObject();
  EXPECT_EQ(&first, pool->objects[2]);
  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(&pool->GetObject(), pool->objects[1]);
  pool->objects[2]->SetActive(false);  // back in the pool
  EXPECT_EQ(&pool->GetObject(), pool->objects[2]);
  EXPECT_EQ(pool->objects.size(), 3u);
}

TEST_F(PoolTest, GrowsByOneInjectedCopyWhenEverythingIsInUse) {
  for (int i = 0; i < 3; ++i) {
    pool->GetObject();
  }
  engine::GameObject& grown = pool->GetObject();
  ASSERT_EQ(pool->objects.size(), 4u);
  EXPECT_EQ(pool->objects.back(), &grown);
  EXPECT_EQ(grown.parent(), &pool->gameObject());
  EXPECT_TRUE(grown.activeSelf());
  EXPECT_EQ(grown.GetComponent<Pooled>()->injectedFrom, &scene.container());
}

// The pool's free list against the rule it keeps: the last inactive entry in list order, else a
// new copy. Entries go back (and are taken) from outside the pool in any order, twice over,
// or while their pool object is switched off.
TEST_F(PoolTest, HandsOutWhatAScanForTheLastInactiveEntryWouldFind) {
  std::mt19937 random(14);
  for (int step = 0; step < 2000; ++step) {
    const int roll = static_cast<int>(random() % 10);
    auto& objects = pool->objects;
    engine::GameObject* some = objects[random() % objects.size()];
    if (roll < 4) {
      engine::GameObject* expected = nullptr;
      for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (!(*it)->activeSelf()) {
          expected = *it;
          break;
        }
      }
      const size_t before = objects.size();
      engine::GameObject& got = pool->GetObject();
      if (expected != nullptr) {
        ASSERT_EQ(&got, expected) << "step " << step;
        ASSERT_EQ(objects.size(), before);
      } else {
        ASSERT_EQ(objects.size(), before + 1) << "step " << step;
        ASSERT_EQ(&got, objects.back());
      }
      ASSERT_TRUE(got.activeSelf());
    } else if (roll < 8) {
      some->SetActive(false);  // back in the pool, perhaps again
    } else if (roll < 9) {
      some->SetActive(true);  // taken without asking the pool
    } else {
      pool->gameObject().SetActive(false);
      some->SetActive(!some->activeSelf());
      pool->gameObject().SetActive(true);
    }
  }
  EXPECT_GT(pool->objects.size(), 3u);
}

}  // namespace
