// The end-of-frame commit: income alone at most once a second and without waiting for the disk;
// anything else at the end of its frame, waiting for the disk.
#include <gtest/gtest.h>

#include "../store/StoreTestSupport.h"
#include "engine/core/App.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

using store_test::FakeBackend;
using store_test::FakeBackendLog;

struct AppCommit : ::testing::Test {
  FakeBackendLog log;
  App app;
  KeyValueStore* store = nullptr;

  AppCommit() {
    app.SetStore(KeyValueStore::Open(std::make_unique<FakeBackend>(log)));
    store = &app.store();
    store->SetDeferrable("income");
  }
  // Frames of a tenth of a second.
  void Frames(int count, bool income, bool event = false) {
    for (int i = 0; i < count; ++i) {
      if (income) {
        store->SetInt("income", store->GetInt("income") + 1);
      }
      if (event) {
        store->SetInt("event", store->GetInt("event") + 1);
      }
      app.Step(0.1f);
    }
  }
};

TEST_F(AppCommit, IncomeAloneCommitsOnceASecondWithoutTheSync) {
  Frames(1, true);  // the first commit is due at once
  Frames(25, true);
  // Commits at 0, 1.0, 2.0 s (float steps may land the due frame one late, never early).
  ASSERT_EQ(log.batches.size(), 3u);
  EXPECT_EQ(log.unsynced, (std::vector<bool>{true, true, true}));
  EXPECT_LT(std::get<int32_t>(log.stored.at("income")), store->GetInt("income"));
}

TEST_F(AppCommit, AnEventCommitsAtTheEndOfItsFrameWithTheSyncAndTakesTheIncomeAlong) {
  Frames(1, true);
  Frames(3, true);
  Frames(1, true, true);
  ASSERT_EQ(log.batches.size(), 2u);
  EXPECT_EQ(log.unsynced, (std::vector<bool>{true, false}));
  EXPECT_EQ(log.batches[1].size(), 2u);
  EXPECT_EQ(std::get<int32_t>(log.stored.at("income")), 5);
  Frames(1, false, true);  // an event alone, right after: at once too
  EXPECT_EQ(log.unsynced, (std::vector<bool>{true, false, false}));
}

TEST_F(AppCommit, FocusLossPauseAndQuitCommitAtOnceWithTheSync) {
  Frames(1, true);
  Frames(1, true);
  app.SetFocus(false);
  Frames(1, true);
  app.SetPause(true);
  Frames(1, true);
  app.Quit();
  EXPECT_EQ(log.unsynced, (std::vector<bool>{true, false, false, false}));
  EXPECT_FALSE(store->IsDirty());
}

}  // namespace
}  // namespace engine
