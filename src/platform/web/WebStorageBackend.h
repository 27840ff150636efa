#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/KeyValueBackend.h"
#include "platform/web/StorageSnapshot.h"
#include "platform/web/WebStorage.h"

namespace platform {

// The key-value store's keys kept in one item of the browser's storage, as a snapshot
// (StorageSnapshot.h) rewritten whole by every flush: a single write of one item is atomic, so
// what the browser holds is always one complete flush.
//
// The storage is outside the game's control, and its failures never stop the game:
//   - refused when the progress is read (storage disabled, private mode, SecurityError): the game
//     plays in memory and never writes, so progress the browser may hold is never replaced;
//   - an item that is not a snapshot (damaged, foreign, of another version): it is copied aside
//     to "<key>.unreadable" and a new game starts; when even the copy is refused, the game plays
//     in memory and leaves the item alone;
//   - a refused write (quota exceeded): the item keeps the last complete flush, the game goes on
//     in memory, and every later flush tries again to write everything, so saving resumes by
//     itself once there is room.
// Each of these costs one warning for the player (the warn callback, at most once per backend)
// and one line in the engine log.
//
// Shared (std::shared_ptr) between the store, which writes through WebStore's adapter, and the
// progress transfer, which replaces everything on an import.
class WebStorageBackend {
 public:
  using Warning = std::function<void(const std::string& line)>;

  // key: the storage item that holds the progress. warn: shows a line to the player.
  WebStorageBackend(std::shared_ptr<WebStorage> storage, std::string key, Warning warn);

  // What engine::KeyValueBackend asks for.
  bool LoadAll(std::vector<std::pair<std::string, engine::StoreValue>>& out, std::string& error);
  bool WriteBatch(std::span<const engine::KeyValueChange> changes, std::string& error);
  // True while flushes reach the browser's storage.
  bool IsPersistent() const { return mode_ == Mode::kStored || mode_ == Mode::kSealed; }

  // Writes values as the whole progress in one write and seals the backend: the flushes of the
  // game that is still running are dropped from then on, so they cannot write its old state over
  // the new one before the page reloads. False with one line in error (nothing changed, not
  // sealed) when the storage refuses.
  bool ReplaceAndSeal(const StoredValues& values, std::string& error);

  bool sealed() const { return mode_ == Mode::kSealed; }
  // True once the player was warned.
  bool warned() const { return warned_; }
  // The storage item of values copied aside because they could not be read.
  std::string asideKey() const { return key_ + ".unreadable"; }

 private:
  enum class Mode {
    kUnread,      // before LoadAll: nothing is written
    kStored,      // flushes reach the storage
    kRetrying,    // the last write was refused: in memory, every flush tries again
    kMemoryOnly,  // the storage could not be read: never written
    kSealed,      // replaced by an import: later flushes are dropped
  };

  void WarnOnce(const std::string& line);
  bool Write(const StoredValues& values, std::string& error);

  std::shared_ptr<WebStorage> storage_;
  std::string key_;
  Warning warn_;
  Mode mode_ = Mode::kUnread;
  StoredValues values_{};
  bool warned_ = false;
};

}  // namespace platform
