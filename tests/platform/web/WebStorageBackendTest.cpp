/*
 * Follows saved progress through the store, its backend and a fake browser storage. Values are
 * held in memory and written together as one encoded item, which is read back when a store is
 * opened. If the storage refuses, the game plays on in memory with a single warning; a replacement
 * seals the backend, so the running game can no longer write. Tests play a reload by opening a
 * second store on the same storage, and switch the refusal flags between steps to choose which
 * operation fails.
 */
#include "platform/web/WebStorageBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeWebStorage.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "platform/web/StorageSnapshot.h"
#include "platform/web/WebStore.h"

namespace {

using platform::StoredValues;
using web_test::FakeWebStorage;

constexpr const char* kKey = "mergegame.lumenta.progress";

class WebStorageBackendTest : public ::testing::Test {
 protected:
  // A store as the page opens it, over the shared fake storage.
  platform::WebStoreParts Open() {
    // The callback writes into the fixture, which outlives a test's local stores, so a warning
    // raised while a store is being destroyed still has somewhere to go.
    return platform::OpenWebStoreOn(storage, kKey,
                                    [this](const std::string& line) { warnings.push_back(line); });
  }
  // Decodes the raw item without asking a store, so it shows what was written and not what a game
  // holds in memory. The item must exist, or at() throws.
  StoredValues Held(const std::string& key = kKey) {
    StoredValues values;
    std::string error;
    EXPECT_TRUE(platform::DecodeStorageSnapshot(storage->items.at(key), values, error)) << error;
    return values;
  }
  // Puts the item straight into the map, so it neither counts as a write nor meets the refusal
  // flags.
  void Keep(const StoredValues& values) {
    storage->items[kKey] = platform::EncodeStorageSnapshot(values);
  }

  std::shared_ptr<FakeWebStorage> storage = std::make_shared<FakeWebStorage>();
  std::vector<std::string> warnings;
};

TEST_F(WebStorageBackendTest, EachFlushIsOneWriteOfEveryKeyAndAReloadReadsTheirKinds) {
  {
    // The inner scope ends before the second Open, so the final flush is in storage by the time it
    // is read.
    auto parts = Open();
    engine::KeyValueStore& store = *parts.store;
    EXPECT_TRUE(store.IsPersistent());
    store.SetString("coins", "12");
    store.SetInt("multiplier", 3);
    store.SetString("elements", "1,1,0,2,0,");
    ASSERT_TRUE(store.Flush());
    // Three sets cost one write, because changes gather in memory until the flush.
    EXPECT_EQ(storage->writes, 1);
    store.SetInt("multiplier", 4);
    store.DeleteKey("elements");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(storage->writes, 2);
    // The item is rewritten whole, so the deleted key is gone from it, and 4 is kept as a number,
    // not as text.
    EXPECT_EQ(Held(), (StoredValues{{"coins", std::string("12")}, {"multiplier", int32_t{4}}}));
    store.SetString("coins", "13");  // flushed when the store goes, as at quit
  }
  auto parts = Open();
  EXPECT_EQ(engine::DumpStoreJson(*parts.store), R"({"coins":"13","multiplier":4})");
  // One read for each Open: setting and flushing never read the item back.
  EXPECT_EQ(storage->reads, 2);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(WebStorageBackendTest, RefusedStoragePlaysInMemoryWithOneWarningAndNeverWrites) {
  Keep({{"coins", std::string("900")}});
  // Set before opening, so the refusal is met at the first read: the 900 stays in storage but the
  // game starts with no keys.
  storage->refuseAll = true;
  auto parts = Open();
  engine::KeyValueStore& store = *parts.store;
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(store.Keys().empty());
  // Every flush reports success, yet none reaches the storage or adds a warning to the one from
  // opening. The last value, 4, lives in memory only.
  for (int frame = 0; frame < 5; ++frame) {
    store.SetInt("chest_counter", frame);
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_EQ(store.GetInt("chest_counter"), 4);
  EXPECT_EQ(storage->writes, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("SecurityError"), std::string::npos) << warnings[0];
  storage->refuseAll = false;
  EXPECT_EQ(Held(), (StoredValues{{"coins", std::string("900")}}));
}

TEST_F(WebStorageBackendTest,
       AFullStorageKeepsTheLastSaveWarnsOnceAndSavesEverythingOnceThereIsRoom) {
  Keep({{"coins", std::string("900")}, {"multiplier", int32_t{2}}});
  auto parts = Open();
  engine::KeyValueStore& store = *parts.store;
  storage->refuseWrites = true;
  store.SetString("coins", "901");
  // Flush returns true even though the storage refused. IsPersistent is what tells that the value
  // is only in memory, and the store is not left dirty, since the backend holds the change for a
  // later write.
  EXPECT_TRUE(store.Flush());
  store.SetInt("chest_counter", 3);
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_FALSE(store.IsDirty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("QuotaExceededError"), std::string::npos) << warnings[0];
  EXPECT_EQ(Held(), (StoredValues{{"coins", std::string("900")}, {"multiplier", int32_t{2}}}));

  storage->refuseWrites = false;
  store.SetInt("multiplier", 5);
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.IsPersistent());
  // Only multiplier was set after room came back, but the write carries every value, so coins 901
  // and chest_counter 3 from the refused flushes are saved with it.
  EXPECT_EQ(Held(), (StoredValues{{"chest_counter", int32_t{3}},
                                  {"coins", std::string("901")},
                                  {"multiplier", int32_t{5}}}));
  storage->refuseWrites = true;
  store.SetInt("multiplier", 6);
  EXPECT_TRUE(store.Flush());
  // A recovery in between does not earn a second warning: the count stays at one for this backend.
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(WebStorageBackendTest, AnUnreadableItemIsKeptAsideAndANewGameStarts) {
  // Valid up to the point where it breaks off, as a value cut short would be.
  const std::string damaged = R"({"format":"mergegame-store","version":1,"values":{"coins":)";
  storage->items[kKey] = damaged;
  auto parts = Open();
  EXPECT_TRUE(parts.store->Keys().empty());
  EXPECT_TRUE(parts.store->IsPersistent());
  // The copy has to be made while opening: the new game's first flush goes to the original key and
  // would replace the only one.
  EXPECT_EQ(storage->items.at(parts.backend->asideKey()), damaged);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(parts.backend->asideKey()), std::string::npos) << warnings[0];
  parts.store->SetInt("chest_counter", 1);
  ASSERT_TRUE(parts.store->Flush());
  EXPECT_EQ(Held(), (StoredValues{{"chest_counter", int32_t{1}}}));
  EXPECT_EQ(storage->items.at(parts.backend->asideKey()), damaged);
}

TEST_F(WebStorageBackendTest, AnUnreadableItemThatCannotBeCopiedAsideIsLeftAlone) {
  storage->items[kKey] = "a value of another page";
  storage->refuseWrites = true;
  auto parts = Open();
  EXPECT_FALSE(parts.store->IsPersistent());
  // Counted after opening, since the failed attempt to copy may itself have been counted.
  const int writes = storage->writes;
  storage->refuseWrites = false;
  parts.store->SetInt("chest_counter", 1);
  EXPECT_TRUE(parts.store->Flush());
  // Room has come back, but this backend still does not write, because a save would destroy the
  // value it could not copy aside.
  EXPECT_EQ(storage->writes, writes);
  EXPECT_EQ(storage->items.at(kKey), "a value of another page");
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(WebStorageBackendTest, AReplacementIsOneWriteAndTheRunningGameCannotWriteOverIt) {
  Keep({{"coins", std::string("1")}});
  auto parts = Open();
  const StoredValues imported{{"coins", std::string("5000")}, {"multiplier", int32_t{7}}};
  std::string error;
  const int before = storage->writes;
  ASSERT_TRUE(parts.backend->ReplaceAndSeal(imported, error)) << error;
  EXPECT_EQ(storage->writes, before + 1);
  EXPECT_TRUE(parts.backend->sealed());
  // The old game stores its state once more as the page goes.
  parts.store->SetString("coins", "2");
  parts.store->SetString("field_rows", "3,3,3,");
  // A sealed backend accepts the flush and drops the values, so the old game notices no failure
  // while the import stays as it was.
  EXPECT_TRUE(parts.store->Flush());
  EXPECT_EQ(Held(), imported);
  // Sealing is final: a second replacement is refused too, so it cannot undo the first.
  EXPECT_FALSE(parts.backend->ReplaceAndSeal({}, error));

  auto reloaded = Open();
  EXPECT_EQ(engine::DumpStoreJson(*reloaded.store), R"({"coins":"5000","multiplier":7})");
}

TEST_F(WebStorageBackendTest, AReplacementTheStorageRefusesChangesNothing) {
  Keep({{"coins", std::string("1")}});
  auto parts = Open();
  storage->refuseWrites = true;
  std::string error;
  EXPECT_FALSE(parts.backend->ReplaceAndSeal({{"coins", std::string("5000")}}, error));
  EXPECT_NE(error.find("QuotaExceededError"), std::string::npos) << error;
  // The seal comes only with a successful write. Had it been set here, the save of coins 2 below
  // would be lost.
  EXPECT_FALSE(parts.backend->sealed());
  EXPECT_EQ(Held(), (StoredValues{{"coins", std::string("1")}}));
  storage->refuseWrites = false;
  parts.store->SetString("coins", "2");
  EXPECT_TRUE(parts.store->Flush());
  EXPECT_EQ(Held(), (StoredValues{{"coins", std::string("2")}}));

  storage->refuseAll = true;
  // A backend refused at opening reports failure for a replacement as well, so the caller knows
  // that nothing was stored.
  auto refused = Open();
  EXPECT_FALSE(refused.backend->ReplaceAndSeal({{"coins", std::string("5000")}}, error));
}

TEST(WebStoreKeyTest, EachEditionKeepsItsOwnProgress) {
  EXPECT_EQ(platform::WebStoreKey("lumenta"), "mergegame.lumenta.progress");
  // Browser storage is shared by all pages of one origin, so two editions served from the same
  // site would overwrite each other under a common key.
  EXPECT_NE(platform::WebStoreKey("lumenta"), platform::WebStoreKey("brimvale"));
}

}  // namespace
