/*
 * Checks what the key-value store does when its file is damaged, has an older layout or cannot be
 * written. The file tests first prepare progress.db, through a store that is closed again or
 * through plain SQL, then reopen it and compare the values and the log lines. The last test swaps
 * the file for a fake backend that refuses writes. Scopes matter throughout, because closing a
 * store is what saves its pending changes and completes the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>

#include "../../engine/store/StoreTestSupport.h"
#include "engine/store/KeyValueStore.h"
#include "platform/store/SqliteKeyValueBackend.h"
#include "platform/store/StoreFile.h"

namespace engine {
namespace {

using store_test::FakeBackend;
using store_test::FakeBackendLog;
using store_test::LogCapture;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;

// The ASSERT leaves this helper alone, and the calling test runs on after a failed open.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(KeyValueStoreDamage, AFileCutByOneByteNeverReadsAWrongValue) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  const std::map<std::string, std::string> written = {
      {"Inanimate", "100"}, {"Life", "100"}, {"coins", "100"}, {"a", "100"}, {"b", "100"}};
  {
    auto store = platform::OpenStoreFile(dir.Path());
    for (const auto& [key, value] : written) {
      store->SetString(key, value);
    }
    ASSERT_TRUE(store->Flush());
  }  // the last connection copies the log into the file
  const std::string bytes = ReadBytes(path);
  // Cut only after the store has closed; with the connection still open, recent commits could sit
  // in the write-ahead log instead of this file.
  WriteBytes(path, bytes.substr(0, bytes.size() - 1));

  LogCapture capture;
  auto store = platform::OpenStoreFile(dir.Path());
  ASSERT_TRUE(store->IsPersistent());
  int missing = 0;
  for (const auto& [key, value] : written) {
    // A key may be lost to the damage, but one that is still present must carry exactly what was
    // written.
    if (!store->HasKey(key)) {
      ++missing;
      continue;
    }
    EXPECT_EQ(store->GetString(key), value) << key;
  }
  EXPECT_GE(missing, 1) << "the cut byte held part of a value or of its checksum";
  EXPECT_TRUE(AnyLineHas(capture.Lines(), "damaged values of " + path));
}

TEST(KeyValueStoreDamage, AStoreOfAnEarlierVersionLoadsAndGainsChecksums) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  // This layout has no checksums. Its CHECK lets a row hold either an integer or a text, not both
  // and not neither.
  RunSql(path,
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, str_value TEXT, "
         "CHECK ((int_value IS NULL) <> (str_value IS NULL))) WITHOUT ROWID;"
         "INSERT INTO kv VALUES ('coins', NULL, '12.5'), ('chest_counter', 3, NULL)");
  {
    auto store = platform::OpenStoreFile(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetString("coins"), "12.5");
    EXPECT_EQ(store->GetInt("chest_counter"), 3);
    // No Flush here: closing the store at the end of the block has to save it. The untouched
    // chest_counter row must still load next to the rewritten one.
    store->SetString("coins", "13");
  }
  auto reopened = platform::OpenStoreFile(dir.Path());
  EXPECT_EQ(reopened->GetString("coins"), "13");
  EXPECT_EQ(reopened->GetInt("chest_counter"), 3);
}

TEST(KeyValueStoreDamage, AReadableFileThatCannotBeWrittenIsLoadedIntoMemory) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  {
    auto store = platform::OpenStoreFile(dir.Path());
    store->SetString("coins", "42");
    store->SetInt("chest_counter", 7);
  }
  // Another connection in the middle of a write: no one else may write now.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The journal mode is changed first because in WAL mode BEGIN EXCLUSIVE still lets others read,
  // while with a rollback journal it locks out readers as well as writers. The store below must
  // get the values even so.
  ASSERT_EQ(
      sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
      SQLITE_OK);
  {
    LogCapture capture;
    auto store = platform::OpenStoreFile(dir.Path());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->IsReadOnlyCopy());
    EXPECT_EQ(store->GetString("coins"), "42");
    EXPECT_EQ(store->GetInt("chest_counter"), 7);
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("progress will not be saved"), std::string::npos) << lines[0];
    store->SetString("coins", "0");
    EXPECT_TRUE(store->Flush());  // into memory only
  }
  // The lock has to go before the file is opened again. Reading 42 there shows that the "0" set on
  // the in-memory copy did not reach the file.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(platform::OpenStoreFile(dir.Path())->GetString("coins"), "42");
}

TEST(KeyValueStoreDamage, ALastSaveThatFailsAtExitSaysSo) {
  FakeBackendLog log;
  log.failWrites = true;
  LogCapture capture;
  {
    auto store = KeyValueStore::Open(std::make_unique<FakeBackend>(log));
    store->SetInt("a", 1);
    EXPECT_FALSE(store->Flush());
  }
  // Read after the block, so the store's destructor has logged too: the first line comes from the
  // failed Flush, the second from the last attempt on closing.
  const std::vector<std::string> lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("will retry"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("gave up saving 1 changed keys at exit"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace engine
