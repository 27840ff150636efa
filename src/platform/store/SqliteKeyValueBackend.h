#pragma once

#include <memory>
#include <string>

#include "engine/store/KeyValueBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Keeps the keys in one SQLite file, table kv(key, int_value, str_value): exactly one of the two
// value columns is set, which is how a value keeps its kind. Table kv_sum(key, sum) holds each
// row's checksum; a row without one (a file of an earlier version) is read unchecked.
//
// Durability: the file runs in write-ahead-log mode with synchronous=FULL. A committed batch is
// in the -wal file and synced to the disk before WriteBatch returns, so neither a SIGKILL of the
// game nor a power cut can lose or tear it, and reopening replays the log. The price is one sync
// per flush; flushes are batched per frame, so that is at most one sync a frame, and frames that
// change nothing pay nothing.
//
// WriteBatchUnsynced (the once-a-second commit of income alone) runs with synchronous=NORMAL:
// the commit is in the -wal file, so a killed game keeps it, but it reaches the disk only with
// the next synced commit or checkpoint, so a power cut may lose it, whole, and nothing else
// (the log's frames are checksummed and replayed only up to the last complete commit). Only in
// write-ahead-log mode: with a rollback journal NORMAL could damage the file, so every batch
// is synced there.
class SqliteKeyValueBackend final : public engine::KeyValueBackend {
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

  // Reads every key of the file at path without writing anything, for a file that cannot be
  // opened for writing (read-only file or folder, full disk). The same checks as Open; false
  // with one line in error when the file cannot be read or is not ours.
  static bool LoadReadOnly(const std::string& path,
                           std::vector<std::pair<std::string, engine::StoreValue>>& out,
                           std::string& error);

  // Reads every key of the file at path for a command that only reads (--dump-store), and
  // writes nothing at all beside it: no table, no journal mode, no -wal or -shm file, no move
  // aside. A file alone is read in place, opened immutable. Commits still in a -wal (a game that
  // was killed) or a -journal beside it can only be read through SQLite's recovery, which writes,
  // so then the file and its companions are read from a private copy in the temporary folder.
  // The same checks as Open; false with one line in error when the file cannot be read or is not
  // ours. A file of ours or another program's without our table reads as empty.
  static bool LoadWithoutWriting(const std::string& path,
                                 std::vector<std::pair<std::string, engine::StoreValue>>& out,
                                 std::string& error);

  // The checksum stored beside each value.
  static int64_t ValueChecksum(std::string_view key, const engine::StoreValue& value);

  ~SqliteKeyValueBackend() override;
  SqliteKeyValueBackend(const SqliteKeyValueBackend&) = delete;
  SqliteKeyValueBackend& operator=(const SqliteKeyValueBackend&) = delete;

  // Rows that hold neither a 32-bit integer nor a text (edited by hand, written by a future
  // version) are skipped, left in the file, and counted in one log line.
  bool LoadAll(std::vector<std::pair<std::string, engine::StoreValue>>& out,
               std::string& error) override;
  // One transaction; rolled back completely when any statement fails.
  bool WriteBatch(std::span<const engine::KeyValueChange> changes, std::string& error) override;
  bool WriteBatchUnsynced(std::span<const engine::KeyValueChange> changes,
                          std::string& error) override;
  bool IsPersistent() const override { return true; }

  const std::string& Path() const { return path_; }

 private:
  SqliteKeyValueBackend() = default;

  // Rows of select (key, int_value, str_value, checksum) into out; rows of another kind and values
  // whose checksum does not match are left out, each kind counted in one log line.
  static bool ReadRows(sqlite3* db, sqlite3_stmt* select, const std::string& path,
                       std::vector<std::pair<std::string, engine::StoreValue>>& out,
                       std::string& error);
  // Checks a connection opened for reading and reads every row of it into out; path names the
  // file in messages. False with one line in error, and out then cleared.
  static bool ReadChecked(sqlite3* db, const std::string& path,
                          std::vector<std::pair<std::string, engine::StoreValue>>& out,
                          std::string& error);
  bool Run(sqlite3_stmt* statement, std::string& error);
  void RollBackIfOpen();
  // Writes rows with the statement for many rows while enough are left, then one by one.
  // sums: the statements write kv_sum, binding each key's checksum instead of its value.
  bool WriteRows(const std::vector<const engine::KeyValueChange*>& rows, sqlite3_stmt* many,
                 sqlite3_stmt* one, bool sums, std::string& error);
  // The batch in one transaction, committed with the disk sync or without it.
  bool Write(std::span<const engine::KeyValueChange> changes, bool synced, std::string& error);

  std::string path_{};
  sqlite3* db_ = nullptr;
  bool wal_ = false;        // the file runs in write-ahead-log mode
  bool syncedMode_ = true;  // the connection's synchronous setting is FULL (else NORMAL)
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsertOne_ = nullptr;
  sqlite3_stmt* upsertMany_ = nullptr;
  sqlite3_stmt* deleteOne_ = nullptr;
  sqlite3_stmt* deleteMany_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* sumOne_ = nullptr;
  sqlite3_stmt* sumMany_ = nullptr;
  sqlite3_stmt* deleteSumOne_ = nullptr;
  sqlite3_stmt* deleteSumMany_ = nullptr;
  // The batch split by kind of change; kept so a steady frame does not allocate.
  std::vector<const engine::KeyValueChange*> upserts_{};
  std::vector<const engine::KeyValueChange*> deletes_{};
};

}  // namespace platform
