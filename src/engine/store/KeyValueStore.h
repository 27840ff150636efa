#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueBackend.h"

namespace engine {

// The one place progress lives: strings and 32-bit integers by key.
//
// Every key is held in memory; the backend is read once when the store opens and afterwards
// only written to. Writes change the memory at once and mark the key dirty; Flush() writes all
// dirty keys (set or deleted) in one backend transaction. The app calls Flush() at the end of
// every frame that changed something, and at focus loss, pause and quit, so a crash loses at most
// the changes of the frame it happened in; only changes of deferrable keys alone wait, at most
// a second (App::kDeferredCommitSeconds). Main thread only.
class KeyValueStore {
 public:
  // An empty store that keeps nothing after the process ends.
  static std::unique_ptr<KeyValueStore> InMemory();
  // Loads every key from backend. Returns null and logs one line when the backend cannot be read.
  static std::unique_ptr<KeyValueStore> Open(std::unique_ptr<KeyValueBackend> backend);
  // Open without the log line: null with the reason in error, for a caller that words the
  // failure itself (the store file's opening in platform/store/StoreFile.h).
  static std::unique_ptr<KeyValueStore> Load(std::unique_ptr<KeyValueBackend> backend,
                                             std::string& error);
  // A store that keeps nothing after the process ends, starting with the keys of loaded.
  // readOnlyCopy: they are a file's that could be read but not written (IsReadOnlyCopy).
  static std::unique_ptr<KeyValueStore> InMemoryHolding(
      std::vector<std::pair<std::string, StoreValue>> loaded, bool readOnlyCopy);

  // Flushes what is still dirty; the app should not rely on this and flush at quit itself.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(const std::string& key) const;
  // The value of an integer key; defaultValue when the key is missing or holds a string.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  // The value of a string key; defaultValue when the key is missing or holds an integer.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  // The text of a string key without copying it, for code that reads it often; null when the
  // key is missing or holds an integer. Valid until the key is next written.
  const std::string* FindString(const std::string& key) const;
  // The value with its kind, or nullopt when the key is missing.
  std::optional<StoreValue> Get(const std::string& key) const;
  // All keys, sorted.
  std::vector<std::string> Keys() const;

  // A write replaces the value and its kind. Writing the value a key already holds changes
  // nothing and does not make the store dirty.
  void SetInt(const std::string& key, int32_t value);
  void SetString(const std::string& key, std::string value);
  // SetString for text the caller keeps: a key that holds a string takes the new text into the
  // storage it has, so a value rewritten every frame (a balance) allocates nothing.
  void AssignString(const std::string& key, std::string_view value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // True when some write has not been flushed successfully yet.
  bool IsDirty() const { return !dirty_.empty(); }
  // Writes every dirty key in one transaction. True when nothing was dirty. On failure returns
  // false, logs (once per run of consecutive failures) and keeps the keys dirty, so the next
  // Flush retries them together with whatever changed since.
  // With unsyncedWhenDeferrable, a batch of deferrable keys alone may skip waiting for the disk
  // (KeyValueBackend::WriteBatchUnsynced): it survives the game being killed, and only a power cut
  // can lose it; any other dirty key makes the whole batch wait for the disk as usual.
  bool Flush(bool unsyncedWhenDeferrable = false);

  // Marks a key whose changes alone may wait for a later commit (a balance that changes with
  // every payout): see App's commit rule. Any other dirty key makes the next commit due at once.
  void SetDeferrable(std::string key);
  // True when something is dirty and every dirty key is deferrable.
  bool OnlyDeferrableDirty() const;

  // False when the store runs on memory only, so progress ends with the process.
  bool IsPersistent() const { return backend_->IsPersistent(); }
  // True for a store in memory filled from a file that could be read but not written.
  bool IsReadOnlyCopy() const { return readOnlyCopy_; }

 private:
  struct Entry {
    StoreValue value{};
    // False for a deleted key that stays here until its deletion has been flushed.
    bool present = false;
    bool dirty = false;
  };
  using Entries = std::map<std::string, Entry, std::less<>>;

  explicit KeyValueStore(std::unique_ptr<KeyValueBackend> backend);

  const Entry* Find(const std::string& key) const;
  void Write(const std::string& key, StoreValue&& value);
  void MarkDirty(Entries::iterator entry);

  std::unique_ptr<KeyValueBackend> backend_{};
  Entries entries_{};
  // Kept between flushes so a steady frame does not allocate.
  std::vector<Entries::iterator> dirty_{};
  std::vector<KeyValueChange> batch_{};
  int failedFlushes_ = 0;
  bool readOnlyCopy_ = false;
  std::vector<std::string> deferrable_{};
};

}  // namespace engine
