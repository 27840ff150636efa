// ReadStoreFile, the read of a command that only reads: whatever the folder holds, it is
// left byte for byte as it was, and what a game would load is what is read.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>

#include "../../engine/store/StoreTestSupport.h"
#include "engine/store/KeyValueStore.h"
#include "platform/store/StoreFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_test::ListDir;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : ListDir(dir)) {
    const std::string path = dir + "/" + name;
    files[name] = fs::is_directory(path) ? "<folder>" : ReadBytes(path);
  }
  return files;
}

void RunSql(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
}

void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  RunSql(db, sql);
  sqlite3_close(db);
}

// Copies every file of one folder into another, as they are at this moment.
void CopyFolder(const std::string& from, const std::string& to) {
  for (const std::string& name : ListDir(from)) {
    fs::copy_file(from + "/" + name, to + "/" + name);
  }
}

// The store's temporary copies go to a folder of the test's own, so it can see them cleaned up.
class KeyValueStoreRead : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("TMPDIR");
    oldTmp_ = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TMPDIR", tmp_.Path().c_str(), 1);
  }
  void TearDown() override {
    EXPECT_TRUE(ListDir(tmp_.Path()).empty()) << "a temporary copy was left behind";
    if (oldTmp_) {
      setenv("TMPDIR", oldTmp_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  // Reads dir and checks that nothing in it changed.
  std::unique_ptr<KeyValueStore> ReadUnchanged(const TempDir& dir, std::string& error) {
    const auto before = Contents(dir.Path());
    auto store = platform::ReadStoreFile(dir.Path(), error);
    EXPECT_EQ(ListDir(dir.Path()), [&] {
      std::vector<std::string> names;
      for (const auto& [name, bytes] : before) {
        names.push_back(name);
      }
      return names;
    }());
    EXPECT_TRUE(Contents(dir.Path()) == before) << "a file of the folder changed";
    return store;
  }

 private:
  TempDir tmp_{};
  std::optional<std::string> oldTmp_{};
};

TEST_F(KeyValueStoreRead, AStoreTheGameClosedReadsWhole) {
  TempDir dir;
  {
    auto store = platform::OpenStoreFile(dir.Path());
    store->SetString("coins", "42");
    store->SetInt("chest_counter", 7);
  }
  ASSERT_EQ(ListDir(dir.Path()), std::vector<std::string>{"progress.db"});
  std::string error;
  auto read = ReadUnchanged(dir, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->Keys(), (std::vector<std::string>{"chest_counter", "coins"}));
  EXPECT_EQ(read->GetString("coins"), "42");
  EXPECT_EQ(read->GetInt("chest_counter"), 7);
  EXPECT_FALSE(read->IsPersistent());
}

// A game killed after its last commit leaves that commit in the log; a game opening the folder
// replays it, and so must the read, without touching the log or its index.
TEST_F(KeyValueStoreRead, CommitsOfAKilledGameInItsLogAreRead) {
  TempDir live;
  TempDir dir;
  auto store = platform::OpenStoreFile(live.Path());
  store->SetString("coins", "1");
  ASSERT_TRUE(store->Flush());
  store->SetString("coins", "2");
  store->SetInt("late", 9);
  ASSERT_TRUE(store->Flush());
  CopyFolder(live.Path(), dir.Path());
  store.reset();
  ASSERT_GT(fs::file_size(dir / "progress.db-wal"), 0u);
  ASSERT_TRUE(fs::exists(dir / "progress.db-shm"));

  std::string error;
  auto read = ReadUnchanged(dir, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->GetString("coins"), "2");
  EXPECT_EQ(read->GetInt("late"), 9);
}

// The same for a file in rollback-journal mode caught in the middle of a write: the file holds
// pages the transaction changed, the journal the pages as they were, and only what was
// committed is read.
TEST_F(KeyValueStoreRead, AHalfWrittenTransactionIsRolledBackInTheCopyOnly) {
  TempDir live;
  TempDir dir;
  constexpr int kKeys = 1000;
  const std::string old(300, 'o');
  {
    auto store = platform::OpenStoreFile(live.Path());
    for (int i = 0; i < kKeys; ++i) {
      store->SetString("k" + std::to_string(i), old);
    }
  }
  const std::string path = live / "progress.db";
  RunSql(path, "PRAGMA journal_mode=DELETE");
  const std::string committed = ReadBytes(path);
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
  // A tiny page cache spills the changed pages into the file before the transaction commits.
  RunSql(writer, "PRAGMA cache_size=1; BEGIN; UPDATE kv SET str_value = printf('%.300c', 'n')");
  ASSERT_TRUE(fs::exists(live / "progress.db-journal"));
  ASSERT_NE(ReadBytes(path), committed) << "the transaction did not reach the file";
  CopyFolder(live.Path(), dir.Path());
  RunSql(writer, "ROLLBACK");
  sqlite3_close(writer);

  std::string error;
  auto read = ReadUnchanged(dir, error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->Keys().size(), static_cast<size_t>(kKeys));
  for (const std::string& key : read->Keys()) {
    ASSERT_EQ(read->GetString(key), old) << key;
  }
}

// The game's own open would move these aside, or take the file over; the read leaves them.
TEST_F(KeyValueStoreRead, FilesTheGameCannotUseAreRefusedAndLeftAsTheyAre) {
  struct Case {
    const char* name;
    void (*make)(const TempDir& dir);
    const char* reason;  // expected in the error; null when the file reads as empty
  };
  const Case cases[] = {
      {"text", [](const TempDir& d) { WriteBytes(d / "progress.db", "my progress, honest\n"); },
       "file is not a database"},
      {"a header and noise",
       [](const TempDir& d) {
         WriteBytes(d / "progress.db", std::string("SQLite format 3", 16) + std::string(4080, 'x'));
       },
       "progress.db: "},
      {"a store cut in the middle",
       [](const TempDir& d) {
         {
           auto store = platform::OpenStoreFile(d.Path());
           for (int i = 0; i < 500; ++i) {
             store->SetString("key" + std::to_string(i), std::string(300, 'a'));
           }
         }
         const std::string bytes = ReadBytes(d / "progress.db");
         WriteBytes(d / "progress.db", bytes.substr(0, bytes.size() / 3 + 1000));
       },
       "progress.db: "},
      {"our table with another layout",
       [](const TempDir& d) { RunSql(d / "progress.db", "CREATE TABLE kv(name TEXT, data BLOB)"); },
       "layout of another program"},
      {"a folder where the file belongs",
       [](const TempDir& d) { fs::create_directory(d / "progress.db"); }, "it is a folder"},
      // Another program's database without our table: a game would add its tables and switch
      // the file to its log mode; the read finds nothing stored and changes neither.
      {"another program's database",
       [](const TempDir& d) {
         RunSql(d / "progress.db", "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('hi')");
       },
       nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.make(dir);
    std::string error;
    auto read = ReadUnchanged(dir, error);
    if (c.reason == nullptr) {
      ASSERT_TRUE(read) << c.name << ": " << error;
      EXPECT_TRUE(read->Keys().empty()) << c.name;
      continue;
    }
    EXPECT_FALSE(read) << c.name;
    EXPECT_TRUE(error.starts_with("cannot read " + (dir / "progress.db")))
        << c.name << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

TEST_F(KeyValueStoreRead, AFolderWithoutAStoreReadsAsEmptyAndIsNotMade) {
  TempDir dir;
  std::string error;
  auto read = platform::ReadStoreFile(dir / "not/yet", error);
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(read->Keys().empty());
  EXPECT_FALSE(fs::exists(dir / "not"));
}

}  // namespace
}  // namespace engine
