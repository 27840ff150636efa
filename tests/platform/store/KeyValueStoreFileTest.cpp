/*
 * Checks the store against real SQLite files: values survive a reopen, batches land whole or not
 * at all, unreadable files are moved aside, and unwritable places fall back to memory. Most tests
 * write through one store, close it by ending its scope, and look at the result through a second
 * store, a separate SQLite connection or the raw bytes. Two parameterized suites run one test body
 * over many kinds of broken file and blocked folder. LogCapture is created just before the step
 * under test, so the number of lines can be checked exactly.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <random>
#include <regex>

#include "../../engine/store/StoreTestSupport.h"
#include "engine/store/KeyValueStore.h"
#include "platform/store/StoreFile.h"

namespace engine {
namespace {

using store_test::ListDir;
using store_test::LogCapture;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;

// Runs SQL on a file with a connection of its own, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  // SQLite allocates the message on failure and leaves it null on success; sqlite3_free accepts
  // both.
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(code, SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// Returns -1 when the table cannot be read, so a failure is not mistaken for an empty table's 0.
// Finalizing and closing accept null, so each path can share the cleanup.
int CountRows(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  int rows = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    rows = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Compares file contents without printing kilobytes of binary on a mismatch.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) {
    return testing::AssertionSuccess();
  }
  size_t at = 0;
  // When one text is the start of the other, the loop stops at the shorter length: "abc" against
  // "abcd" reports byte 3.
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
    ++at;
  }
  return testing::AssertionFailure() << actual.size() << " bytes instead of " << expected.size()
                                     << ", first difference at byte " << at;
}

// The generator's sequence is fixed by the standard, so a seed gives the same bytes on every run
// and a failure can be repeated.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random() & 0xff);
  }
  return bytes;
}

// A real store file of several dozen pages, closed cleanly so everything is in the main file.
std::string MakeDatabaseBytes(const TempDir& scratch) {
  {
    // 2000 values of 200 bytes are 400,000 bytes of text alone, close to 98 pages of 4096. That
    // leaves enough pages for the cuts made further down. The store must be closed before the
    // bytes are read, or part of them would still be in the log file.
    auto store = platform::OpenStoreFile(scratch.Path());
    for (int i = 0; i < 2000; ++i) {
      store->SetString("key" + std::to_string(i),
                       std::string(200, static_cast<char>('a' + i % 26)));
    }
    EXPECT_TRUE(store->Flush());
  }
  return ReadBytes(scratch / "progress.db");
}

TEST(KeyValueStoreFile, ReopeningGivesBackEveryValueWithItsKind) {
  TempDir dir;
  // The pairs are picked to be confused easily: the number 42 and the text "42", zero and an empty
  // text, the ends of the 32-bit range, and an empty key. Comparing variants also compares the
  // kind, so a number that came back as text would fail.
  const std::map<std::string, StoreValue> values = {
      {"int", int32_t{42}},
      {"zero", int32_t{0}},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"digits", std::string("42")},
      {"empty", std::string()},
      {"unicode", std::string("\xF0\x9F\x92\x8E crystal \xC3\xA9")},
      {"long", std::string(100000, 'z')},
      {"", std::string("empty key")},
  };
  {
    auto store = platform::OpenStoreFile(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    for (const auto& [key, value] : values) {
      if (const auto* number = std::get_if<int32_t>(&value)) {
        store->SetInt(key, *number);
      } else {
        store->SetString(key, std::get<std::string>(value));
      }
    }
    store->SetInt("deleted", 1);
    // Flushed before the delete so that a stored row has to be removed, not merely a pending
    // change dropped.
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("deleted");
    ASSERT_TRUE(store->Flush());
  }
  auto reopened = platform::OpenStoreFile(dir.Path());
  ASSERT_TRUE(reopened->IsPersistent());
  // Loading must not count as changing, or every start would write the whole file again.
  EXPECT_FALSE(reopened->IsDirty());
  std::map<std::string, StoreValue> loaded;
  for (const std::string& key : reopened->Keys()) {
    loaded[key] = *reopened->Get(key);
  }
  EXPECT_EQ(loaded, values);
}

// Large batches go out many rows per statement; counts around that size must all land.
TEST(KeyValueStoreFile, BatchesOfEverySizeAreWrittenWhole) {
  // 63, 64 and 65 lie on both sides of one full statement, 128 is exactly two, and 200 is 3 × 64 +
  // 8, which leaves a remainder.
  for (const int count : {1, 63, 64, 65, 128, 200}) {
    SCOPED_TRACE(count);
    TempDir dir;
    std::map<std::string, StoreValue> expected;
    {
      auto store = platform::OpenStoreFile(dir.Path());
      // Five more rows than will be deleted, so a delete that reaches too far shows up. For a
      // count of 64, gone0 to gone68 are stored, gone0 to gone63 are deleted, and gone64 to gone68
      // must remain.
      for (int i = 0; i < count + 5; ++i) {
        store->SetInt("gone" + std::to_string(i), i);
      }
      ASSERT_TRUE(store->Flush());
      for (int i = 0; i < count; ++i) {
        const std::string key = "key" + std::to_string(i);
        // Numbers and texts alternate, so one batch has to fill both value columns correctly, and
        // the deletes join the same flush.
        if (i % 2) {
          store->SetInt(key, -i);
          expected[key] = int32_t{-i};
        } else {
          store->SetString(key, std::to_string(i));
          expected[key] = std::to_string(i);
        }
        store->DeleteKey("gone" + std::to_string(i));
      }
      for (int i = count; i < count + 5; ++i) {
        expected["gone" + std::to_string(i)] = int32_t{i};
      }
      ASSERT_TRUE(store->Flush());
    }
    auto reopened = platform::OpenStoreFile(dir.Path());
    std::map<std::string, StoreValue> loaded;
    for (const std::string& key : reopened->Keys()) {
      loaded[key] = *reopened->Get(key);
    }
    EXPECT_EQ(loaded, expected);
  }
}

TEST(KeyValueStoreFile, RowsThatAreNeitherInt32NorTextAreSkippedAndKept) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  { platform::OpenStoreFile(dir.Path())->SetInt("good", 1); }
  // The store above is a temporary, closed at once, and has already created the table. 4294967296
  // is 2^32, one past the largest unsigned 32-bit value; the other two rows are a fraction and a
  // blob.
  RunSql(path,
         "INSERT INTO kv VALUES ('wide', 4294967296, NULL), ('real', 1.5, NULL), "
         "('blob', NULL, x'00ff')");
  {
    LogCapture capture;
    auto store = platform::OpenStoreFile(dir.Path());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"good"}));
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"store: ignored 3 rows of " + path +
                                        " that hold neither a 32-bit integer nor a text"}));
  }
  // The good row plus the three ignored ones.
  EXPECT_EQ(CountRows(path), 4) << "skipped rows stay for whoever can make sense of them";
}

TEST(KeyValueStoreFile, CreatesTheDataFolderWithItsParents) {
  TempDir dir;
  const std::string nested = dir / "a/b/c";
  {
    auto store = platform::OpenStoreFile(nested);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("x", 1);
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(nested + "/progress.db"));
  EXPECT_EQ(platform::OpenStoreFile(nested)->GetInt("x"), 1);
}

TEST(KeyValueStoreFile, FileRunsWithWriteAheadLog) {
  TempDir dir;
  auto store = platform::OpenStoreFile(dir.Path());
  store->SetInt("x", 1);
  ASSERT_TRUE(store->Flush());
  // WAL mode is recorded in the database file, so a fresh connection that sets nothing reports the
  // mode the store chose.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "progress.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// An unsynced commit is in the file for any other reader at once (a killed game keeps it), and
// a synced commit after it keeps both.
TEST(KeyValueStoreFile, UnsyncedCommitsAreInTheFileAtOnce) {
  TempDir dir;
  auto store = platform::OpenStoreFile(dir.Path());
  store->SetDeferrable("income");
  for (int i = 1; i <= 3; ++i) {
    store->SetString("income", std::to_string(i));
    ASSERT_TRUE(store->Flush(true));
    // Opened while the first store is still running, so the value can come only from what Flush
    // has already put in the file, not from a save on closing.
    EXPECT_EQ(platform::OpenStoreFile(dir.Path())->GetString("income"), std::to_string(i));
  }
  store->SetString("income", "4");
  // This key was not marked deferrable, and it shares a flush with one that was; both have to be
  // there after the reopen.
  store->SetInt("merge", 1);
  ASSERT_TRUE(store->Flush(true));
  store.reset();
  auto reopened = platform::OpenStoreFile(dir.Path());
  EXPECT_EQ(reopened->GetString("income"), "4");
  EXPECT_EQ(reopened->GetInt("merge"), 1);
}

// The file refuses one particular value, so a statement of the batch fails after others have
// already run inside the transaction: once inside a statement of many rows, once in the last
// row statement of the batch.
TEST(KeyValueStoreFile, AFailingBatchLeavesTheFileAsItWasAndIsRetried) {
  for (const int poisonAt : {5, 69}) {
    SCOPED_TRACE(poisonAt);
    TempDir dir;
    const std::string path = dir / "progress.db";
    {
      auto store = platform::OpenStoreFile(dir.Path());
      store->SetInt("before", 1);
      store->SetInt("doomed", 1);
    }
    // Just one row of the batch carries -1, so the trigger refuses that one alone. RAISE(ABORT)
    // undoes the failing statement but leaves earlier ones in the open transaction, so the store
    // has to roll those back itself.
    RunSql(path,
           "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.int_value = -1 "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto keyAt = [](int i) {
      char key[16] = {};
      // Two digits make text order match number order, new05 before new10, so poisonAt is also the
      // key's place among the new ones.
      std::snprintf(key, sizeof key, "new%02d", i);
      return std::string(key);
    };
    {
      LogCapture capture;
      auto store = platform::OpenStoreFile(dir.Path());
      store->SetInt("before", 2);
      store->DeleteKey("doomed");
      for (int i = 0; i < 70; ++i) {
        store->SetInt(keyAt(i), i == poisonAt ? -1 : i);
      }
      EXPECT_FALSE(store->Flush());
      EXPECT_TRUE(store->IsDirty());
      {
        // A second store sees the file as committed, while the first still holds the refused
        // changes in memory.
        auto other = platform::OpenStoreFile(dir.Path() + "/");
        EXPECT_EQ(other->Keys(), (std::vector<std::string>{"before", "doomed"}))
            << "the batch must not be half applied";
        EXPECT_EQ(other->GetInt("before"), 1);
      }
      // With the trigger gone, the same pending changes must go through without being set again.
      RunSql(path, "DROP TRIGGER refuse");
      EXPECT_TRUE(store->Flush());
      const std::vector<std::string> lines = capture.Lines();
      ASSERT_EQ(lines.size(), 2u);
      // 72 is the changed "before", the deleted "doomed" and the 70 new keys.
      EXPECT_TRUE(lines[0].starts_with("store: cannot save 72 changed keys: cannot write " + path))
          << lines[0];
      EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
    }
    auto reopened = platform::OpenStoreFile(dir.Path());
    EXPECT_EQ(reopened->GetInt("before"), 2);
    EXPECT_EQ(reopened->GetInt(keyAt(poisonAt)), -1);
    EXPECT_FALSE(reopened->HasKey("doomed"));
    // "before" and the 70 new keys; "doomed" is gone.
    EXPECT_EQ(reopened->Keys().size(), 71u);
  }
}

// One way for the file to be unusable. The bytes are built by a plain function pointer, so the
// lambdas below cannot capture anything and get their working folder as an argument.
struct UnreadableCase {
  const char* name = nullptr;
  std::string (*bytes)(const TempDir& scratch) = nullptr;
};

// GoogleTest finds this through the type's namespace and prints the name in messages instead of
// the raw bytes of the struct.
void PrintTo(const UnreadableCase& c, std::ostream* out) {
  *out << c.name;
}

class UnreadableFile : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFile, IsMovedAsideIntactAndAFreshFileIsUsed) {
  TempDir dir;
  // Separate from the folder under test, so databases built while preparing a case do not show up
  // in its listing.
  TempDir scratch;
  const std::string original = GetParam().bytes(scratch);
  ASSERT_FALSE(original.empty());
  const std::string path = dir / "progress.db";
  WriteBytes(path, original);

  LogCapture capture;
  {
    auto store = platform::OpenStoreFile(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Keys().empty());
    store->SetString("fresh", "start");
    EXPECT_TRUE(store->Flush());
  }

  const std::vector<std::string> lines = capture.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The reason in parentheses is left open because it differs from case to case; the time stamp
  // must be eight digits, a dash and six digits.
  const std::regex expectedLine("store: " + path +
                                R"( is not a readable database \(.+\); moved aside to )" + path +
                                R"(\.corrupt-\d{8}-\d{6}; starting with empty progress)");
  EXPECT_TRUE(std::regex_match(lines[0], expectedLine)) << lines[0];

  // Log files SQLite made while reading the old file went along with it.
  std::vector<std::string> aside;
  for (const std::string& name : ListDir(dir.Path())) {
    if (name.starts_with("progress.db.corrupt-")) {
      aside.push_back(name);
    }
  }
  // The first entry has to be the database itself: its name is the start of the -shm and -wal
  // names, so it comes first in a sorted listing. The later checks build on it.
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6})")));
  for (size_t i = 1; i < aside.size(); ++i) {
    EXPECT_TRUE(aside[i] == aside[0] + "-wal" || aside[i] == aside[0] + "-shm") << aside[i];
  }
  EXPECT_TRUE(SameBytes(ReadBytes(dir / aside[0]), original))
      << "the moved file must keep its bytes";

  // The fresh file is a working store and does not get moved aside in its turn.
  auto reopened = platform::OpenStoreFile(dir.Path());
  // Just the new key: nothing of the old file was carried over.
  EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"fresh"}));
  EXPECT_EQ(reopened->GetString("fresh"), "start");
  // Still the one line from the first open, so reopening moved nothing and reported nothing.
  EXPECT_EQ(capture.Lines().size(), 1u);
}

// The cases run from files that are not databases at all to valid ones whose table does not fit.
// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStoreFile, UnreadableFile,
    testing::Values(
        UnreadableCase{"text", [](const TempDir&) { return std::string("my progress, honest\n"); }},
        UnreadableCase{"random_bytes", [](const TempDir&) { return RandomBytes(8192, 7); }},
        UnreadableCase{"header_then_noise",
                       [](const TempDir&) {
                         // The literal has 15 characters, and the length of 16 takes in its
                         // closing zero byte, which belongs to SQLite's header. With 4080 bytes of
                         // noise this makes exactly 4096.
                         return std::string("SQLite format 3", 16) + RandomBytes(4080, 11);
                       }},
        UnreadableCase{"truncated_on_a_page",
                       [](const TempDir& scratch) {
                         const std::string bytes = MakeDatabaseBytes(scratch);
                         // Integer division rounds half the file down to a whole page. With 111
                         // pages, 454656 bytes, half is 227328 and the cut falls at 225280, the
                         // end of page 55.
                         return bytes.substr(0, bytes.size() / 2 / 4096 * 4096);
                       }},
        UnreadableCase{"truncated_mid_page",
                       [](const TempDir& scratch) {
                         const std::string bytes = MakeDatabaseBytes(scratch);
                         // The file is a whole number of 4096-byte pages, so a third of it plus
                         // 1000 ends 1000, 2365 or 3730 bytes into a page and never on a boundary.
                         return bytes.substr(0, bytes.size() / 3 + 1000);
                       }},
        UnreadableCase{"zeroed_pages",
                       [](const TempDir& scratch) {
                         // Page 1 with the header stays whole and pages 2 to 4 are blanked, so the
                         // file still looks like a database and the damage shows only when the
                         // table is read.
                         std::string bytes = MakeDatabaseBytes(scratch);
                         // Page 2 onwards holds the table's tree; blank a stretch of it.
                         std::fill(bytes.begin() + 4096, bytes.begin() + 4 * 4096, '\0');
                         return bytes;
                       }},
        UnreadableCase{"foreign_table_layout",
                       [](const TempDir& scratch) {
                         // A sound database whose kv table has other columns. Having no kv table
                         // at all is a different matter: such a file is kept, as a later test
                         // checks.
                         RunSql(scratch / "other.db", "CREATE TABLE kv(name TEXT, data BLOB)");
                         return ReadBytes(scratch / "other.db");
                       }},
        // Our columns without the key as primary key: every save would fail on its conflict
        // clause, so it is as unusable as a foreign layout.
        UnreadableCase{"kv_without_primary_key",
                       [](const TempDir& scratch) {
                         RunSql(scratch / "other.db",
                                "CREATE TABLE kv(key TEXT, int_value INTEGER, str_value TEXT);"
                                "INSERT INTO kv VALUES ('coins', NULL, '5')");
                         return ReadBytes(scratch / "other.db");
                       }}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST(KeyValueStoreFile, LogFilesOfAnUnreadableFileMoveAlongWithIt) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  const std::string garbage = RandomBytes(4096, 3);
  // Each file gets its own seed, so the byte comparisons below would notice the log and the
  // database changing places.
  const std::string log = RandomBytes(1000, 4);
  WriteBytes(path, garbage);
  WriteBytes(path + "-wal", log);
  WriteBytes(path + "-shm", RandomBytes(100, 5));
  LogCapture capture;
  auto store = platform::OpenStoreFile(dir.Path());
  ASSERT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->Keys().empty());

  std::string aside;
  for (const std::string& name : ListDir(dir.Path())) {
    if (std::regex_match(name, std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6})"))) {
      aside = dir / name;
    }
  }
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(SameBytes(ReadBytes(aside), garbage));
  EXPECT_TRUE(SameBytes(ReadBytes(aside + "-wal"), log));
  // Checked for existence alone, since SQLite may rebuild this index from the log and its bytes
  // need not last.
  EXPECT_TRUE(std::filesystem::exists(aside + "-shm"));
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(KeyValueStoreFile, AnotherSqliteFileWithoutOurTableIsKept) {
  TempDir dir;
  // A missing table is not damage: the store has to work inside this file, leaving the other table
  // alone and logging nothing.
  RunSql(dir / "progress.db", "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('hi')");
  LogCapture capture;
  auto store = platform::OpenStoreFile(dir.Path());
  ASSERT_TRUE(store->IsPersistent());
  store->SetInt("a", 1);
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(capture.Lines().empty());
  for (const std::string& name : ListDir(dir.Path())) {
    EXPECT_FALSE(name.starts_with("progress.db.corrupt")) << name;
  }
  // The query fails inside RunSql if the notes table is gone, so running it is the check.
  RunSql(dir / "progress.db", "SELECT text FROM notes");
}

struct UnwritableCase {
  const char* name = nullptr;
  // Prepares the folder under root and returns the data folder to open.
  std::string (*prepare)(const std::string& root) = nullptr;
  // Permission bits do not stop root, so those cases mean nothing when the tests run as root.
  bool needsNonRoot = false;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
  *out << c.name;
}

class UnwritableFolder : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableFolder, FallsBackToMemoryWithOneError) {
  // Root writes regardless of permission bits, so the store would be persistent and the test would
  // fail for no good reason.
  if (GetParam().needsNonRoot && geteuid() == 0) {
    GTEST_SKIP() << "permission bits do not bind root";
  }
  TempDir dir;
  // Runs before the capture starts, because some cases open a store of their own and its output
  // must not count towards the single line expected below.
  const std::string dataDir = GetParam().prepare(dir.Path());
  LogCapture capture;
  auto store = platform::OpenStoreFile(dataDir);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("coins", 5);
  // In memory a flush still succeeds, so the game can go on saving as usual; the log line is the
  // only sign of trouble.
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->GetInt("coins"), 5);

  const std::vector<std::string> lines = capture.Lines();
  // Still one line after a write and a flush: the fallback is reported once, not on every save.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("store: cannot ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("; progress will not be saved this session")) << lines[0];
}

// Two cases block the path with a regular file, which stops root as well. The other four rely on
// permission bits and set needsNonRoot.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStoreFile, UnwritableFolder,
    testing::Values(UnwritableCase{"under_a_regular_file",
                                   [](const std::string& root) {
                                     // A regular file stands where a parent folder is needed, so
                                     // creating the data folder under it fails.
                                     WriteBytes(root + "/file", "x");
                                     return root + "/file/data";
                                   },
                                   false},
                    UnwritableCase{"the_folder_is_a_regular_file",
                                   [](const std::string& root) {
                                     WriteBytes(root + "/file", "x");
                                     return root + "/file";
                                   },
                                   false},
                    UnwritableCase{"read_only_folder",
                                   [](const std::string& root) {
                                     // 0555 allows listing and entering but no new entries, so the
                                     // database file cannot be created.
                                     chmod(root.c_str(), 0555);
                                     return root;
                                   },
                                   true},
                    UnwritableCase{"read_only_parent",
                                   [](const std::string& root) {
                                     // The data folder does not exist yet, and creating it needs
                                     // write permission on its parent.
                                     chmod(root.c_str(), 0555);
                                     return root + "/data";
                                   },
                                   true},
                    UnwritableCase{"file_in_read_only_folder",
                                   [](const std::string& root) {
                                     { platform::OpenStoreFile(root)->SetInt("a", 1); }
                                     // The permissions change after the inner store has closed, so
                                     // a complete file exists. The file itself stays writable, but
                                     // SQLite cannot create its log files beside it.
                                     chmod(root.c_str(), 0555);
                                     return root;
                                   },
                                   true},
                    UnwritableCase{"read_only_file",
                                   [](const std::string& root) {
                                     { platform::OpenStoreFile(root)->SetInt("a", 1); }
                                     // The reverse of the case above: the folder accepts new
                                     // files, but the database itself can only be read.
                                     chmod((root + "/progress.db").c_str(), 0444);
                                     return root;
                                   },
                                   true}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
