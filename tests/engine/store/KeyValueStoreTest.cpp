/*
 * Runs the key-value store through its public calls, either purely in memory or opened over a fake
 * backend. The fake notes every load and batch in a FakeBackendLog that the test owns, so a test
 * can seed content before opening, switch failures on or off midway and inspect the batches
 * afterwards. Writes change memory at once and reach the backend on Flush or when the store is
 * destroyed. The log must be declared before the store, because the store's destructor may still
 * write through it.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace engine {
namespace {

using store_test::FakeBackend;
using store_test::FakeBackendLog;
using store_test::LogCapture;
using Batch = std::map<std::string, std::optional<StoreValue>>;

// The backend holds a plain pointer to log, so log must outlive the returned store. EXPECT is used
// because gtest's ASSERT macros only compile in functions returning void; a null store is
// therefore still handed to the caller.
std::unique_ptr<KeyValueStore> OpenFake(FakeBackendLog& log) {
  auto store = KeyValueStore::Open(std::make_unique<FakeBackend>(log));
  EXPECT_NE(store, nullptr);
  return store;
}

TEST(KeyValueStore, ReadsGiveTheValueOnlyForTheKindThatWasWritten) {
  auto store = KeyValueStore::InMemory();
  store->SetInt("coins", 42);
  store->SetString("name", "17");

  EXPECT_TRUE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("coins"), 42);
  // Asking for the wrong kind behaves like asking for a missing key: the int 42 is not turned into
  // text, the fallback comes back.
  EXPECT_EQ(store->GetString("coins", "none"), "none");
  EXPECT_EQ(store->Get("coins"), std::optional<StoreValue>(int32_t{42}));

  // Text that looks like a number is still text.
  EXPECT_EQ(store->GetString("name"), "17");
  EXPECT_EQ(store->GetInt("name", -1), -1);
  EXPECT_EQ(store->Get("name"), std::optional<StoreValue>(std::string("17")));

  EXPECT_FALSE(store->HasKey("missing"));
  // Without a fallback an absent key reads as 0 or as empty text, so only HasKey or Get can tell
  // it from a stored 0 or empty text.
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetString("missing", "x"), "x");
  EXPECT_EQ(store->Get("missing"), std::nullopt);
}

TEST(KeyValueStore, WritingAnotherKindReplacesTheKind) {
  auto store = KeyValueStore::InMemory();
  store->SetInt("k", 5);
  store->SetString("k", "five");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k"), "five");
  store->SetInt("k", 6);
  // The earlier text must not survive beneath the new int, so the fallback is returned and not
  // "five".
  EXPECT_EQ(store->GetString("k", "gone"), "gone");
  EXPECT_EQ(store->GetInt("k"), 6);
}

TEST(KeyValueStore, KeysAreSortedAndLeaveOutDeletedKeys) {
  auto store = KeyValueStore::InMemory();
  for (const char* key : {"b", "a", "c", "B", ""}) {
    store->SetInt(key, 1);
  }
  store->DeleteKey("c");
  // Keys sort by byte value, so the empty key, which is a valid one, comes first and "B" (66)
  // precedes "a" (97).
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"", "B", "a", "b"}));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->Get("c"), std::nullopt);

  store->DeleteAll();
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_FALSE(store->HasKey("a"));
  // A key wiped by DeleteAll can be written again and is then listed as usual.
  store->SetString("a", "back");
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a"}));
}

TEST(KeyValueStore, LoadsTheBackendOnceAndServesReadsFromMemory) {
  FakeBackendLog log;
  // The content has to be seeded before opening, since Open is what triggers the single load.
  log.stored = {{"level", int32_t{3}}, {"field", std::string("[1,2]")}};
  auto store = OpenFake(log);
  EXPECT_EQ(log.loads, 1);
  EXPECT_FALSE(store->IsDirty());
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_EQ(store->GetString("field"), "[1,2]");
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"field", "level"}));

  // The backend is not asked again, so what it holds now does not show.
  log.stored["level"] = int32_t{99};
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_EQ(log.loads, 1);
}

TEST(KeyValueStore, OpenReportsABackendThatCannotBeRead) {
  FakeBackendLog log;
  log.failLoad = true;
  // The capture must be in place before Open, or the line logged by the failed load would be
  // missed.
  LogCapture capture;
  EXPECT_EQ(KeyValueStore::Open(std::make_unique<FakeBackend>(log)), nullptr);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"store: fake load failure"}));
}

TEST(KeyValueStore, OnlyRealChangesMakeTheStoreDirty) {
  FakeBackendLog log;
  log.stored = {{"n", int32_t{1}}, {"s", std::string("a")}};
  auto store = OpenFake(log);

  struct Case {
    const char* name = nullptr;
    void (*write)(KeyValueStore&) = nullptr;
    bool dirty = false;
  };
  // Kind counts as part of the value: the text "1" over the int 1 is a change. So is a new key
  // holding 0 or empty text, although reading the missing key would have given the same result.
  const Case cases[] = {
      {"same int", [](KeyValueStore& s) { s.SetInt("n", 1); }, false},
      {"same string", [](KeyValueStore& s) { s.SetString("s", "a"); }, false},
      {"delete missing key", [](KeyValueStore& s) { s.DeleteKey("nope"); }, false},
      {"other int", [](KeyValueStore& s) { s.SetInt("n", 2); }, true},
      {"int as string", [](KeyValueStore& s) { s.SetString("n", "1"); }, true},
      {"string as int", [](KeyValueStore& s) { s.SetInt("s", 0); }, true},
      {"new key", [](KeyValueStore& s) { s.SetInt("new", 0); }, true},
      {"delete key", [](KeyValueStore& s) { s.DeleteKey("n"); }, true},
      {"delete all", [](KeyValueStore& s) { s.DeleteAll(); }, true},
      {"same string assigned", [](KeyValueStore& s) { s.AssignString("s", "a"); }, false},
      {"other string assigned", [](KeyValueStore& s) { s.AssignString("s", "ab"); }, true},
      {"string assigned over an int", [](KeyValueStore& s) { s.AssignString("n", "1"); }, true},
      {"string assigned to a new key", [](KeyValueStore& s) { s.AssignString("t", ""); }, true},
  };
  for (const Case& c : cases) {
    // Settles anything left from the previous round, so that the reset below starts from a clean
    // store.
    ASSERT_TRUE(store->Flush());
    ASSERT_FALSE(store->IsDirty());
    // Put the starting content back so every case starts from it.
    store->DeleteAll();
    store->SetInt("n", 1);
    store->SetString("s", "a");
    ASSERT_TRUE(store->Flush());
    // Counted after the reset has been flushed, so the batches the reset caused do not blur the
    // result.
    const size_t batchesBefore = log.batches.size();
    c.write(*store);
    EXPECT_EQ(store->IsDirty(), c.dirty) << c.name;
    EXPECT_TRUE(store->Flush()) << c.name;
    // A clean store must not touch the backend at all, while a dirty one writes exactly one batch.
    // "delete all" also adds just one, although it removes both "n" and "s".
    EXPECT_EQ(log.batches.size(), batchesBefore + (c.dirty ? 1 : 0)) << c.name;
  }
  // An assigned text reads back as the string it is, whatever the key held before.
  store->AssignString("n", "12.5");
  // The last case left "n" as the int 1 and "s" as the text "a", so these two assignments cover a
  // change of kind and a text that grows.
  store->AssignString("s", "a much longer text than the one before");
  EXPECT_EQ(store->GetString("n", ""), "12.5");
  EXPECT_EQ(store->GetInt("n", -1), -1);
  EXPECT_EQ(store->GetString("s", ""), "a much longer text than the one before");
}

TEST(KeyValueStore, FlushWritesEveryDirtyKeyInOneBatchWithItsLastState) {
  FakeBackendLog log;
  log.stored = {{"old", int32_t{1}}, {"kept", int32_t{2}}, {"reborn", std::string("x")}};
  auto store = OpenFake(log);

  store->SetInt("a", 1);
  store->SetInt("a", 2);
  store->SetString("b", "text");
  store->DeleteKey("old");
  // A key created and deleted between two flushes still goes out as a deletion, even though the
  // backend never held it.
  store->SetInt("temp", 5);
  store->DeleteKey("temp");
  store->DeleteKey("reborn");
  store->SetInt("reborn", 7);
  EXPECT_TRUE(store->IsDirty());
  ASSERT_TRUE(store->Flush());

  // Eight calls on five keys shrink to one batch with one entry per key. The fake itself fails the
  // test if a key turns up twice in a batch.
  ASSERT_EQ(log.batches.size(), 1u);
  // "kept" is absent because it was never touched, and "reborn" carries only its final int, with
  // no trace of the deletion before it. The map sorts its entries, so the order in which the store
  // sends them is not checked.
  const Batch expected = {{"a", int32_t{2}},
                          {"b", std::string("text")},
                          {"old", std::nullopt},
                          {"reborn", int32_t{7}},
                          {"temp", std::nullopt}};
  EXPECT_EQ(log.batches[0], expected);
  EXPECT_EQ(log.stored, (std::map<std::string, StoreValue>{{"a", int32_t{2}},
                                                           {"b", std::string("text")},
                                                           {"kept", int32_t{2}},
                                                           {"reborn", int32_t{7}}}));
  EXPECT_FALSE(store->IsDirty());

  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(log.batches.size(), 1u) << "nothing dirty, nothing written";

  // A flushed deletion is forgotten: deleting again is no change.
  store->DeleteKey("old");
  EXPECT_FALSE(store->IsDirty());
}

TEST(KeyValueStore, DeleteAllFlushesADeletionForEveryKey) {
  FakeBackendLog log;
  log.stored = {{"x", int32_t{1}}, {"y", std::string("2")}};
  auto store = OpenFake(log);
  store->SetInt("z", 3);
  store->DeleteAll();
  ASSERT_TRUE(store->Flush());
  ASSERT_EQ(log.batches.size(), 1u);
  // "z" was never saved, yet it is listed as deleted next to the two loaded keys; erasing a key
  // the backend lacks does nothing.
  EXPECT_EQ(log.batches[0], (Batch{{"x", std::nullopt}, {"y", std::nullopt}, {"z", std::nullopt}}));
  EXPECT_TRUE(log.stored.empty());
}

TEST(KeyValueStore, FailedFlushKeepsKeysDirtyAndRetriesThemWithLaterChanges) {
  FakeBackendLog log;
  log.stored = {{"gone", int32_t{1}}};
  auto store = OpenFake(log);
  LogCapture capture;

  log.failWrites = true;
  store->SetInt("a", 1);
  store->DeleteKey("gone");
  EXPECT_FALSE(store->Flush());
  // A failed flush must not forget what it tried to write, deletions included, or the next attempt
  // would leave the backend behind memory.
  EXPECT_TRUE(store->IsDirty());
  store->SetString("b", "later");
  EXPECT_FALSE(store->Flush());
  // The memory content stands while the disk is behind.
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_FALSE(store->HasKey("gone"));

  log.failWrites = false;
  ASSERT_TRUE(store->Flush());
  EXPECT_FALSE(store->IsDirty());
  // The fake records a batch before it reports failure, so the two failed attempts count along
  // with the successful third.
  ASSERT_EQ(log.batches.size(), 3u);
  EXPECT_EQ(log.batches[2],
            (Batch{{"a", int32_t{1}}, {"b", std::string("later")}, {"gone", std::nullopt}}));
  EXPECT_EQ(log.stored,
            (std::map<std::string, StoreValue>{{"a", int32_t{1}}, {"b", std::string("later")}}));

  // Two failures in a row are one outage: one error line, then one line when saving works again.
  const std::vector<std::string> lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The count comes from the first failure, when only "a" and "gone" were dirty. The second
  // failure, by then with "b" as well, adds no line of its own.
  EXPECT_EQ(lines[0], "store: cannot save 2 changed keys: fake write failure; will retry");
  EXPECT_EQ(lines[1], "store: saved again after 2 failed attempts");
}

TEST(KeyValueStore, DestroyingTheStoreFlushesWhatIsDirty) {
  FakeBackendLog log;
  {
    // The inner scope ends the store's life while log still exists, so the write made by its
    // destructor can be checked. No Flush is called here.
    auto store = OpenFake(log);
    store->SetInt("last", 9);
  }
  EXPECT_EQ(log.stored, (std::map<std::string, StoreValue>{{"last", int32_t{9}}}));
}

TEST(KeyValueStore, InMemoryStoreIsNotPersistent) {
  auto store = KeyValueStore::InMemory();
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("a", 1);
  // With nowhere to save to, flushing still succeeds and the content stays readable.
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->GetInt("a"), 1);
}

}  // namespace
}  // namespace engine
