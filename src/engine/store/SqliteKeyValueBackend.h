#pragma once

#include <memory>
#include <string>

#include "engine/store/KeyValueBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Keeps the keys in one SQLite file, table kv(key, int_value, str_value): exactly one of the two
// value columns is set, which is how a value keeps its kind.
//
// Durability: the file runs in write-ahead-log mode with synchronous=FULL. A committed batch is
// in the -wal file and synced to the disk before WriteBatch returns, so neither a SIGKILL of the
// game nor a power cut can lose or tear it, and reopening replays the log. The price is one sync
// per flush; flushes are batched per frame, so that is at most one sync a frame, and frames that
// change nothing pay nothing.
class SqliteKeyValueBackend final : public KeyValueBackend {
 public:
  enum class OpenFailure {
    kNone,
    // The file exists but is not a readable database of ours (garbage, truncated, damaged, or
    // another table layout). It has not been written to; the caller may move it aside.
    kUnreadable,
    // The file cannot be created, opened or written (missing rights, read-only medium ...).
    kCannotOpen,
  };

  struct OpenResult {
    std::unique_ptr<SqliteKeyValueBackend> backend{};
    OpenFailure failure = OpenFailure::kNone;
    // Why it failed, without the path (the caller names the file); empty on success.
    std::string message{};
  };

  // Opens or creates the database at path and checks it with a real read before changing
  // anything in it, so a damaged file is left byte for byte as it was.
  static OpenResult Open(const std::string& path);

  ~SqliteKeyValueBackend() override;
  SqliteKeyValueBackend(const SqliteKeyValueBackend&) = delete;
  SqliteKeyValueBackend& operator=(const SqliteKeyValueBackend&) = delete;

  // Rows that hold neither a 32-bit integer nor a text (edited by hand, written by a future
  // version) are skipped, left in the file, and counted in one log line.
  bool LoadAll(std::vector<std::pair<std::string, StoreValue>>& out, std::string& error) override;
  // One transaction; rolled back completely when any statement fails.
  bool WriteBatch(std::span<const KeyValueChange> changes, std::string& error) override;
  bool IsPersistent() const override { return true; }

  const std::string& Path() const { return path_; }

 private:
  SqliteKeyValueBackend() = default;

  bool Run(sqlite3_stmt* statement, std::string& error);
  void RollBackIfOpen();
  // Writes rows with the statement for many rows while enough are left, then one by one.
  bool WriteRows(const std::vector<const KeyValueChange*>& rows, sqlite3_stmt* many,
                 sqlite3_stmt* one, std::string& error);

  std::string path_{};
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsertOne_ = nullptr;
  sqlite3_stmt* upsertMany_ = nullptr;
  sqlite3_stmt* deleteOne_ = nullptr;
  sqlite3_stmt* deleteMany_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  // The batch split by kind of change; kept so a steady frame does not allocate.
  std::vector<const KeyValueChange*> upserts_{};
  std::vector<const KeyValueChange*> deletes_{};
};

}  // namespace engine
