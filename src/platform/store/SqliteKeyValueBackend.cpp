#include "platform/store/SqliteKeyValueBackend.h"

#include <sqlite3.h>

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/Log.h"

namespace platform {
namespace {

// Exactly one value column is set per row; the check keeps a hand-edited or half-migrated file
// from holding rows the loader would have to guess about.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, str_value TEXT, "
    "CHECK ((int_value IS NULL) <> (str_value IS NULL))) WITHOUT ROWID";
// The checksum of each row of kv (ValueChecksum), written in the same transaction, so a value
// damaged on the disk (a file cut by a byte reads "100" as "10\0") is told from a real one. A
// table of its own keeps kv as every earlier version wrote it; rows without a checksum (files of
// earlier versions, rows written by other programs) are read unchecked.
constexpr const char* kCreateSums =
    "CREATE TABLE IF NOT EXISTS kv_sum(key TEXT PRIMARY KEY NOT NULL, sum INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kSelectWithSums =
    "SELECT kv.key, kv.int_value, kv.str_value, kv_sum.sum FROM kv "
    "LEFT JOIN kv_sum ON kv_sum.key = kv.key";
constexpr const char* kSelectWithoutSums = "SELECT key, int_value, str_value, NULL FROM kv";

// A statement runs at about the same cost for one row as for a few dozen, so a large flush is
// written this many rows per statement; it is what makes a big batch cheap per key.
constexpr size_t kRowsPerStatement = 64;

// "head" followed by count copies of row separated by commas, then tail.
std::string RepeatRows(const char* head, const char* row, size_t count, const char* tail) {
  std::string sql = head;
  for (size_t i = 0; i < count; ++i) {
    sql += i ? ", " : "";
    sql += row;
  }
  return sql + tail;
}

constexpr const char* kUpsertHead = "INSERT INTO kv(key, int_value, str_value) VALUES ";
constexpr const char* kUpsertTail =
    " ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, "
    "str_value = excluded.str_value";
constexpr const char* kSumHead = "INSERT INTO kv_sum(key, sum) VALUES ";
constexpr const char* kSumTail = " ON CONFLICT(key) DO UPDATE SET sum = excluded.sum";

bool MeansUnreadable(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// Runs one statement to completion and hands back the first column of its first row, if any.
// Returns the SQLite result code of the failing call, or SQLITE_OK.
int Query(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_finalize(statement);
    return code;
  }
  bool first = true;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    if (first && firstValue) {
      *firstValue = ColumnText(statement, 0);
    }
    first = false;
  }
  sqlite3_finalize(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Our tables, when the file has them, must have our layout: kv keyed by its key (without that
// key every save would fail) with the two value columns, and kv_sum keyed by the key. Other
// tables are another program's business and are left alone.
constexpr const char* kOurLayout =
    "SELECT (SELECT count(*) = 0 OR (count(*) = 3 AND "
    "sum(name IN ('key', 'int_value', 'str_value')) = 3 AND sum(name = 'key' AND pk = 1) = 1 "
    "AND sum(pk > 0) = 1) FROM pragma_table_info('kv')) AND "
    "(SELECT count(*) = 0 OR (count(*) = 2 AND sum(name = 'key' AND pk = 1) = 1 AND "
    "sum(name = 'sum' AND pk = 0) = 1) FROM pragma_table_info('kv_sum'))";

// Checks a freshly opened connection before anything is written: every page (quick_check) and
// the layout. kNone when the file can be used.
SqliteKeyValueBackend::OpenFailure CheckFile(sqlite3* db, std::string& message) {
  std::string verdict;
  int code = Query(db, "PRAGMA quick_check(1)", &verdict);
  if (code == SQLITE_OK && verdict != "ok") {
    // The verdict comes in several lines ("*** in database main ***\nPage 2: ...").
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    message = "damaged: " + verdict;
    return SqliteKeyValueBackend::OpenFailure::kUnreadable;
  }
  std::string ours;
  if (code == SQLITE_OK) {
    code = Query(db, kOurLayout, &ours);
  }
  if (code != SQLITE_OK) {
    message = sqlite3_errmsg(db);
    return MeansUnreadable(code) ? SqliteKeyValueBackend::OpenFailure::kUnreadable
                                 : SqliteKeyValueBackend::OpenFailure::kCannotOpen;
  }
  if (ours != "1") {
    message = "its table kv or kv_sum has a layout of another program";
    return SqliteKeyValueBackend::OpenFailure::kUnreadable;
  }
  return SqliteKeyValueBackend::OpenFailure::kNone;
}

bool HasTable(sqlite3* db, const char* name) {
  std::string count;
  const std::string sql = std::string("SELECT count(*) FROM pragma_table_info('") + name + "')";
  return Query(db, sql.c_str(), &count) == SQLITE_OK && count != "0";
}

// A URI names the file for the read-only modes; the characters a URI gives meaning to are
// written as escapes.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri.push_back(c);
    }
  }
  return uri + query;
}

}  // namespace

int64_t SqliteKeyValueBackend::ValueChecksum(std::string_view key,
                                             const engine::StoreValue& value) {
  // FNV-1a over the key, the kind and the value: cheap, and any cut or flipped byte changes it.
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::string_view bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
  };
  mix(key);
  if (const auto* number = std::get_if<int32_t>(&value)) {
    const auto bits = static_cast<uint32_t>(*number);
    const char bytes[] = {'\x01', static_cast<char>(bits), static_cast<char>(bits >> 8),
                          static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
    mix(std::string_view(bytes, sizeof bytes));
  } else {
    mix(std::string_view("\x02", 1));
    mix(std::get<std::string>(value));
  }
  return static_cast<int64_t>(hash);
}

bool SqliteKeyValueBackend::ReadRows(sqlite3* db, sqlite3_stmt* select, const std::string& path,
                                     std::vector<std::pair<std::string, engine::StoreValue>>& out,
                                     std::string& error) {
  int skipped = 0;
  int damaged = 0;
  int code = SQLITE_OK;
  while ((code = sqlite3_step(select)) == SQLITE_ROW) {
    const int intType = sqlite3_column_type(select, 1);
    const int strType = sqlite3_column_type(select, 2);
    std::optional<engine::StoreValue> value;
    if (intType == SQLITE_INTEGER && strType == SQLITE_NULL) {
      const sqlite3_int64 number = sqlite3_column_int64(select, 1);
      if (number >= std::numeric_limits<int32_t>::min() &&
          number <= std::numeric_limits<int32_t>::max()) {
        value = engine::StoreValue(static_cast<int32_t>(number));
      }
    } else if (intType == SQLITE_NULL && strType == SQLITE_TEXT) {
      value = engine::StoreValue(ColumnText(select, 2));
    }
    if (!value) {
      ++skipped;
      continue;
    }
    std::string key = ColumnText(select, 0);
    if (sqlite3_column_type(select, 3) != SQLITE_NULL &&
        sqlite3_column_int64(select, 3) != ValueChecksum(key, *value)) {
      ++damaged;  // counts as missing; the next write of the key replaces it
      continue;
    }
    out.emplace_back(std::move(key), std::move(*value));
  }
  const bool ok = code == SQLITE_DONE;
  if (!ok) {
    error = "cannot read " + path + ": " + sqlite3_errmsg(db);
  }
  sqlite3_reset(select);
  if (ok && skipped > 0) {
    engine::Log::Error("store: ignored " + std::to_string(skipped) + " rows of " + path +
                       " that hold neither a 32-bit integer nor a text");
  }
  if (ok && damaged > 0) {
    engine::Log::Error("store: ignored " + std::to_string(damaged) + " damaged values of " + path +
                       " (their checksums do not match); they count as missing");
  }
  return ok;
}

bool SqliteKeyValueBackend::ReadChecked(
    sqlite3* db, const std::string& path,
    std::vector<std::pair<std::string, engine::StoreValue>>& out, std::string& error) {
  if (CheckFile(db, error) != OpenFailure::kNone) {
    return false;
  }
  if (!HasTable(db, "kv")) {
    return true;  // a file with nothing stored yet
  }
  const char* sql = HasTable(db, "kv_sum") ? kSelectWithSums : kSelectWithoutSums;
  sqlite3_stmt* select = nullptr;
  bool read = sqlite3_prepare_v2(db, sql, -1, &select, nullptr) == SQLITE_OK;
  if (!read) {
    error = sqlite3_errmsg(db);
  } else {
    read = ReadRows(db, select, path, out, error);
  }
  sqlite3_finalize(select);
  if (!read) {
    out.clear();
  }
  return read;
}

bool SqliteKeyValueBackend::LoadReadOnly(
    const std::string& path, std::vector<std::pair<std::string, engine::StoreValue>>& out,
    std::string& error) {
  // Read-only first through SQLite's locks (a log left by a crash is still read); where even
  // that needs a write (no -shm file beside it in a read-only folder), the file alone.
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    const std::string uri = FileUri(path, query);
    const int code =
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    bool read = false;
    if (code == SQLITE_OK) {
      read = ReadChecked(db, path, out, error);
    } else {
      error = db ? sqlite3_errmsg(db) : "out of memory";
    }
    sqlite3_close_v2(db);
    if (read) {
      return true;
    }
  }
  return false;
}

namespace {

// A folder of this process's own under the temporary folder, removed with what it holds when
// this goes out of scope.
class PrivateFolder {
 public:
  PrivateFolder() = default;
  ~PrivateFolder() {
    if (!path_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool Make(std::string& error) {
    std::error_code code;
    const std::filesystem::path base = std::filesystem::temp_directory_path(code);
    if (code) {
      error = "no temporary folder for a copy: " + code.message();
      return false;
    }
    // Only the owner may read it: the copy holds the player's progress.
    std::string pattern = (base / "mergegame-read-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      error = "cannot make a temporary folder for a copy in " + base.string() + ": " +
              std::strerror(errno);
      return false;
    }
    path_ = std::move(pattern);
    return true;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_{};
};

}  // namespace

bool SqliteKeyValueBackend::LoadWithoutWriting(
    const std::string& path, std::vector<std::pair<std::string, engine::StoreValue>>& out,
    std::string& error) {
  namespace fs = std::filesystem;
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (code || !fs::is_regular_file(status)) {
    error = code                       ? code.message()
            : fs::is_directory(status) ? std::string("it is a folder, not a file")
            : fs::exists(status)       ? std::string("it is not a regular file")
                                       : std::string("it does not exist");
    return false;
  }
  std::vector<std::string> companions;
  for (const char* suffix : {"-wal", "-journal"}) {
    if (fs::exists(path + suffix, code)) {
      companions.push_back(suffix);
    }
  }

  std::string readPath = path;
  PrivateFolder copy;
  if (!companions.empty()) {
    if (!copy.Make(error)) {
      return false;
    }
    readPath = (fs::path(copy.Path()) / fs::path(path).filename()).string();
    companions.insert(companions.begin(), "");
    for (const std::string& suffix : companions) {
      if (!fs::copy_file(path + suffix, readPath + suffix, code)) {
        error = "cannot copy " + path + suffix + " to read it: " + code.message();
        return false;
      }
    }
  }

  sqlite3* db = nullptr;
  // The copy is this process's own, so SQLite may recover the commits of its log in it.
  const std::string uri = FileUri(readPath, companions.empty() ? "?immutable=1" : "");
  const int flags =
      SQLITE_OPEN_URI | (companions.empty() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
  bool read = false;
  if (sqlite3_open_v2(uri.c_str(), &db, flags, nullptr) == SQLITE_OK) {
    read = ReadChecked(db, path, out, error);
  } else {
    error = db ? sqlite3_errmsg(db) : "out of memory";
  }
  sqlite3_close_v2(db);
  return read;
}

SqliteKeyValueBackend::OpenResult SqliteKeyValueBackend::Open(const std::string& path) {
  std::unique_ptr<SqliteKeyValueBackend> backend(new SqliteKeyValueBackend());
  backend->path_ = path;

  auto fail = [](OpenFailure failure, std::string what) {
    OpenResult failed;
    failed.failure = failure;
    failed.message = std::move(what);
    return failed;
  };
  auto failWithCode = [&](int code, const std::string& what) {
    return fail(MeansUnreadable(code) ? OpenFailure::kUnreadable : OpenFailure::kCannotOpen,
                what.empty() ? std::string(sqlite3_errmsg(backend->db_))
                             : what + ": " + sqlite3_errmsg(backend->db_));
  };

  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int code = sqlite3_open_v2(path.c_str(), &backend->db_, flags, nullptr);
  if (code != SQLITE_OK) {
    return failWithCode(code, "");
  }
  sqlite3* db = backend->db_;
  sqlite3_extended_result_codes(db, 1);
  // The last connection to close normally copies the log into the main file. Until the file has
  // passed the check below it must not be written at all, or a damaged file moved aside would no
  // longer hold the bytes that were found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // SQLite opens a write-protected file read-only without complaint; saving would then fail on
  // every frame.
  if (sqlite3_db_readonly(db, "main") == 1) {
    return fail(OpenFailure::kCannotOpen, "the file is read-only");
  }

  // A header that looks right is not enough: quick_check walks every page of every table, and
  // the layout is checked before the first write below for the same reason.
  std::string problem;
  if (const OpenFailure failure = CheckFile(db, problem); failure != OpenFailure::kNone) {
    return fail(failure, problem);
  }

  std::string journalMode;
  code = Query(db, "PRAGMA journal_mode=WAL", &journalMode);
  if (code != SQLITE_OK) {
    return failWithCode(code, "cannot switch to write-ahead logging");
  }
  backend->wal_ = journalMode == "wal";
  if (journalMode != "wal") {
    // Some file systems cannot share the log index. A rollback journal still keeps each commit
    // whole, only slower, which beats not saving at all.
    engine::Log::Error("store: " + path + " runs with journal mode " + journalMode +
                       " because write-ahead logging is not available");
  }
  code = Query(db, "PRAGMA synchronous=FULL", nullptr);
  if (code != SQLITE_OK) {
    return failWithCode(code, "cannot set the sync mode");
  }
  code = Query(db, kCreateTable, nullptr);
  if (code != SQLITE_OK) {
    return failWithCode(code, "cannot create the table");
  }
  code = Query(db, kCreateSums, nullptr);
  if (code != SQLITE_OK) {
    return failWithCode(code, "cannot create the checksum table");
  }

  struct Statement {
    sqlite3_stmt** target = nullptr;
    std::string sql{};
  };
  const Statement statements[] = {
      {&backend->begin_, "BEGIN IMMEDIATE"},
      {&backend->commit_, "COMMIT"},
      {&backend->rollback_, "ROLLBACK"},
      {&backend->upsertOne_, RepeatRows(kUpsertHead, "(?, ?, ?)", 1, kUpsertTail)},
      {&backend->upsertMany_, RepeatRows(kUpsertHead, "(?, ?, ?)", kRowsPerStatement, kUpsertTail)},
      {&backend->sumOne_, RepeatRows(kSumHead, "(?, ?)", 1, kSumTail)},
      {&backend->sumMany_, RepeatRows(kSumHead, "(?, ?)", kRowsPerStatement, kSumTail)},
      {&backend->deleteSumOne_, "DELETE FROM kv_sum WHERE key = ?"},
      {&backend->deleteSumMany_,
       RepeatRows("DELETE FROM kv_sum WHERE key IN (", "?", kRowsPerStatement, ")")},
      {&backend->deleteOne_, "DELETE FROM kv WHERE key = ?"},
      {&backend->deleteMany_,
       RepeatRows("DELETE FROM kv WHERE key IN (", "?", kRowsPerStatement, ")")},
      {&backend->selectAll_, kSelectWithSums},
  };
  for (const Statement& statement : statements) {
    code = sqlite3_prepare_v3(db, statement.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                              statement.target, nullptr);
    if (code != SQLITE_OK) {
      return failWithCode(code, "cannot prepare its statements");
    }
  }

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  OpenResult opened;
  opened.backend = std::move(backend);
  return opened;
}

SqliteKeyValueBackend::~SqliteKeyValueBackend() {
  for (sqlite3_stmt* statement :
       {begin_, commit_, rollback_, upsertOne_, upsertMany_, deleteOne_, deleteMany_, selectAll_,
        sumOne_, sumMany_, deleteSumOne_, deleteSumMany_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db_);
}

bool SqliteKeyValueBackend::Run(sqlite3_stmt* statement, std::string& error) {
  const int code = sqlite3_step(statement);
  const bool ok = code == SQLITE_DONE || code == SQLITE_ROW;
  if (!ok) {
    error = "cannot write " + path_ + ": " + sqlite3_errmsg(db_);
  }
  sqlite3_reset(statement);
  return ok;
}

void SqliteKeyValueBackend::RollBackIfOpen() {
  // SQLite rolls back by itself after some errors (full disk, I/O) and not after others (a
  // failed COMMIT stays open); an open transaction must not swallow the next batch.
  if (sqlite3_get_autocommit(db_) == 0) {
    std::string ignored;
    Run(rollback_, ignored);
  }
}

bool SqliteKeyValueBackend::LoadAll(std::vector<std::pair<std::string, engine::StoreValue>>& out,
                                    std::string& error) {
  return ReadRows(db_, selectAll_, path_, out, error);
}

bool SqliteKeyValueBackend::WriteRows(const std::vector<const engine::KeyValueChange*>& rows,
                                      sqlite3_stmt* many, sqlite3_stmt* one, bool sums,
                                      std::string& error) {
  for (size_t done = 0; done < rows.size();) {
    const bool full = rows.size() - done >= kRowsPerStatement;
    sqlite3_stmt* statement = full ? many : one;
    const size_t count = full ? kRowsPerStatement : 1;
    for (size_t row = 0; row < count; ++row) {
      const engine::KeyValueChange& change = *rows[done + row];
      // The key and text outlive the step, so SQLite may read them in place instead of copying.
      const int perRow = !change.value ? 1 : sums ? 2 : 3;
      const int first = static_cast<int>(row) * perRow + 1;
      sqlite3_bind_text(statement, first, change.key.data(), static_cast<int>(change.key.size()),
                        SQLITE_STATIC);
      if (!change.value) {
        continue;
      }
      if (sums) {
        sqlite3_bind_int64(statement, first + 1, ValueChecksum(change.key, *change.value));
        continue;
      }
      if (const auto* number = std::get_if<int32_t>(change.value)) {
        sqlite3_bind_int(statement, first + 1, *number);
        sqlite3_bind_null(statement, first + 2);
      } else {
        const std::string& text = std::get<std::string>(*change.value);
        sqlite3_bind_null(statement, first + 1);
        sqlite3_bind_text(statement, first + 2, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
      }
    }
    if (!Run(statement, error)) {
      return false;
    }
    done += count;
  }
  return true;
}

bool SqliteKeyValueBackend::WriteBatch(std::span<const engine::KeyValueChange> changes,
                                       std::string& error) {
  return Write(changes, true, error);
}

bool SqliteKeyValueBackend::WriteBatchUnsynced(std::span<const engine::KeyValueChange> changes,
                                               std::string& error) {
  return Write(changes, !wal_, error);
}

bool SqliteKeyValueBackend::Write(std::span<const engine::KeyValueChange> changes, bool synced,
                                  std::string& error) {
  if (changes.empty()) {
    return true;
  }
  if (synced != syncedMode_) {
    // Takes effect from the next commit on; a synced commit also syncs the unsynced ones
    // before it, since they sit earlier in the same log file.
    const int code =
        sqlite3_exec(db_, synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr,
                     nullptr, nullptr);
    if (code != SQLITE_OK) {
      error = "cannot set the sync mode of " + path_ + ": " + sqlite3_errmsg(db_);
      return false;
    }
    syncedMode_ = synced;
  }
  // Each key appears once in a batch, so the order between sets and deletions does not matter.
  upserts_.clear();
  deletes_.clear();
  for (const engine::KeyValueChange& change : changes) {
    (change.value ? upserts_ : deletes_).push_back(&change);
  }
  if (!Run(begin_, error)) {
    return false;
  }
  if (!WriteRows(upserts_, upsertMany_, upsertOne_, false, error) ||
      !WriteRows(upserts_, sumMany_, sumOne_, true, error) ||
      !WriteRows(deletes_, deleteMany_, deleteOne_, false, error) ||
      !WriteRows(deletes_, deleteSumMany_, deleteSumOne_, false, error) || !Run(commit_, error)) {
    RollBackIfOpen();
    return false;
  }
  return true;
}

}  // namespace platform
