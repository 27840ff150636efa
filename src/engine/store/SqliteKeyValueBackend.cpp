#include "engine/store/SqliteKeyValueBackend.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Exactly one value column is set per row; the check keeps a hand-edited or half-migrated file
// from holding rows the loader would have to guess about.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, str_value TEXT, "
    "CHECK ((int_value IS NULL) <> (str_value IS NULL))) WITHOUT ROWID";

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

}  // namespace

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

  // A header that looks right is not enough: quick_check walks every page of every table.
  std::string verdict;
  code = Query(db, "PRAGMA quick_check(1)", &verdict);
  if (code != SQLITE_OK) {
    return failWithCode(code, "");
  }
  if (verdict != "ok") {
    // The verdict comes in several lines ("*** in database main ***\nPage 2: ...").
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    return fail(OpenFailure::kUnreadable, "damaged: " + verdict);
  }

  // Checked before the first write below, for the same reason as the page check.
  std::string ourLayout;
  code = Query(db,
               "SELECT count(*) = 0 OR (count(*) = 3 AND "
               "sum(name IN ('key', 'int_value', 'str_value')) = 3) "
               "FROM pragma_table_info('kv')",
               &ourLayout);
  if (code != SQLITE_OK) {
    return failWithCode(code, "");
  }
  if (ourLayout != "1") {
    return fail(OpenFailure::kUnreadable, "its table kv has columns of another program");
  }

  std::string journalMode;
  code = Query(db, "PRAGMA journal_mode=WAL", &journalMode);
  if (code != SQLITE_OK) {
    return failWithCode(code, "cannot switch to write-ahead logging");
  }
  if (journalMode != "wal") {
    // Some file systems cannot share the log index. A rollback journal still keeps each commit
    // whole, only slower, which beats not saving at all.
    Log::Error("store: " + path + " runs with journal mode " + journalMode +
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
      {&backend->deleteOne_, "DELETE FROM kv WHERE key = ?"},
      {&backend->deleteMany_,
       RepeatRows("DELETE FROM kv WHERE key IN (", "?", kRowsPerStatement, ")")},
      {&backend->selectAll_, "SELECT key, int_value, str_value FROM kv"},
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
       {begin_, commit_, rollback_, upsertOne_, upsertMany_, deleteOne_, deleteMany_, selectAll_}) {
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

bool SqliteKeyValueBackend::LoadAll(std::vector<std::pair<std::string, StoreValue>>& out,
                                    std::string& error) {
  int skipped = 0;
  int code = SQLITE_OK;
  while ((code = sqlite3_step(selectAll_)) == SQLITE_ROW) {
    const int intType = sqlite3_column_type(selectAll_, 1);
    const int strType = sqlite3_column_type(selectAll_, 2);
    if (intType == SQLITE_INTEGER && strType == SQLITE_NULL) {
      const sqlite3_int64 value = sqlite3_column_int64(selectAll_, 1);
      if (value >= std::numeric_limits<int32_t>::min() &&
          value <= std::numeric_limits<int32_t>::max()) {
        out.emplace_back(ColumnText(selectAll_, 0), static_cast<int32_t>(value));
        continue;
      }
    } else if (intType == SQLITE_NULL && strType == SQLITE_TEXT) {
      out.emplace_back(ColumnText(selectAll_, 0), ColumnText(selectAll_, 2));
      continue;
    }
    ++skipped;
  }
  const bool ok = code == SQLITE_DONE;
  if (!ok) {
    error = "cannot read " + path_ + ": " + sqlite3_errmsg(db_);
  }
  sqlite3_reset(selectAll_);
  if (ok && skipped > 0) {
    Log::Error("store: ignored " + std::to_string(skipped) + " rows of " + path_ +
               " that hold neither a 32-bit integer nor a text");
  }
  return ok;
}

bool SqliteKeyValueBackend::WriteRows(const std::vector<const KeyValueChange*>& rows,
                                      sqlite3_stmt* many, sqlite3_stmt* one, std::string& error) {
  for (size_t done = 0; done < rows.size();) {
    const bool full = rows.size() - done >= kRowsPerStatement;
    sqlite3_stmt* statement = full ? many : one;
    const size_t count = full ? kRowsPerStatement : 1;
    for (size_t row = 0; row < count; ++row) {
      const KeyValueChange& change = *rows[done + row];
      // The key and text outlive the step, so SQLite may read them in place instead of copying.
      const int first = static_cast<int>(row) * (change.value ? 3 : 1) + 1;
      sqlite3_bind_text(statement, first, change.key.data(), static_cast<int>(change.key.size()),
                        SQLITE_STATIC);
      if (!change.value) {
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

bool SqliteKeyValueBackend::WriteBatch(std::span<const KeyValueChange> changes,
                                       std::string& error) {
  if (changes.empty()) {
    return true;
  }
  // Each key appears once in a batch, so the order between sets and deletions does not matter.
  upserts_.clear();
  deletes_.clear();
  for (const KeyValueChange& change : changes) {
    (change.value ? upserts_ : deletes_).push_back(&change);
  }
  if (!Run(begin_, error)) {
    return false;
  }
  if (!WriteRows(upserts_, upsertMany_, upsertOne_, error) ||
      !WriteRows(deletes_, deleteMany_, deleteOne_, error) || !Run(commit_, error)) {
    RollBackIfOpen();
    return false;
  }
  return true;
}

}  // namespace engine
