/*
 * Checks when a registered scene is built and when it replaces the active one: at once, in the
 * next step, or spread over two steps with progress reported. The fixture registers two scenes by
 * build index and starts on the menu; plain counters show how often the second one was built and
 * whether the first was torn down.
 */
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"

namespace {

using engine::App;

// Counts through a pointer that the scene builder sets right after AddComponent; OnDestroy follows
// it without a null test.
struct Marker : engine::Component {
  int* destroyed = nullptr;
  void OnDestroy() override { ++*destroyed; }
};

struct SceneManagerFixture : ::testing::Test {
  App app;
  int menuDestroyed = 0;
  int builds = 0;

  void SetUp() override {
    app.scenes().Register(0, "menu", [this](engine::Scene& s) {
      s.CreateObject("menu").AddComponent<Marker>().destroyed = &menuDestroyed;
    });
    app.scenes().Register(1, "game", [this](engine::Scene& s) {
      ++builds;
      s.CreateObject("game");
    });
    app.scenes().LoadSceneNow(0);
  }
};

TEST_F(SceneManagerFixture, AsyncLoadReportsProgressAndSwapsScenesBetweenFrames) {
  auto op = app.scenes().LoadSceneAsync(1);
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  EXPECT_EQ(app.scenes().active()->buildIndex(), 0);
  app.Step(1.0f / 60);
  EXPECT_GT(op->progress, 0.0f);
  EXPECT_LT(op->progress, 1.0f);
  EXPECT_FALSE(op->isDone);
  // The first step builds the new scene while the menu stays active; the second one swaps them and
  // destroys the menu.
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(app.scenes().active()->buildIndex(), 0);
  app.Step(1.0f / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(app.scenes().active()->buildIndex(), 1);
  EXPECT_EQ(menuDestroyed, 1);
  EXPECT_FALSE(app.scenes().loading());
}

TEST_F(SceneManagerFixture, PlainLoadHappensAtTheStartOfTheNextFrame) {
  app.scenes().LoadScene(1);
  EXPECT_EQ(app.scenes().active()->buildIndex(), 0);
  app.Step(1.0f / 60);
  EXPECT_EQ(app.scenes().active()->buildIndex(), 1);
}

TEST_F(SceneManagerFixture, SceneContainerSeesProjectBindings) {
  struct Config {
    int v = 7;
  } config;
  app.projectContainer().BindInstance<Config>(config);
  app.scenes().LoadSceneNow(1);
  // The same address shows that the lookup reached the project container and that the bound object
  // was not copied.
  EXPECT_EQ(app.scenes().active()->container().Resolve<Config>(), &config);
}

}  // namespace
