/*
 * Serves reads from a sorted in-memory map and gathers writes until Flush hands them to the
 * backend as one batch. Setters and deletions change the map entry at once and go through
 * MarkDirty, which queues the entry's iterator in dirty_. A deleted key stays in the map with
 * present off, since Flush needs the entry to report the deletion. A successful flush clears the
 * dirty marks and erases the deleted entries; a failed one leaves both as they are, so the next
 * call sends those keys again with their newest values.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueBackend.h"

namespace engine {

KeyValueStore::KeyValueStore(std::unique_ptr<KeyValueBackend> backend)
    : backend_(std::move(backend)) {}

// Flush leaves dirty_ untouched when it fails, so its size here is the number of keys that were
// not saved.
KeyValueStore::~KeyValueStore() {
  if (IsDirty() && !Flush()) {
    // Earlier failures promised a retry; this was the last one, and the reader must know.
    Log::Error("store: gave up saving " + std::to_string(dirty_.size()) +
               " changed keys at exit; the changes since the last save are lost");
  }
}

// Entries come in as present and clean, so a freshly loaded store has nothing to flush. If a
// backend delivers a key twice, the later value wins. After a failed read the partial list is
// dropped and the backend is destroyed.
std::unique_ptr<KeyValueStore> KeyValueStore::Load(std::unique_ptr<KeyValueBackend> backend,
                                                   std::string& error) {
  assert(backend && "a store needs a backend");
  std::vector<std::pair<std::string, StoreValue>> loaded;
  if (!backend->LoadAll(loaded, error)) {
    return nullptr;
  }
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(std::move(backend)));
  for (auto& [key, value] : loaded) {
    store->entries_.insert_or_assign(std::move(key), Entry{std::move(value), true, false});
  }
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(std::unique_ptr<KeyValueBackend> backend) {
  std::string error;
  auto store = Load(std::move(backend), error);
  if (!store) {
    Log::Error("store: " + error);
  }
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  auto store = Open(std::make_unique<MemoryKeyValueBackend>());
  assert(store && "the memory backend cannot fail to load");
  return store;
}

// The given keys go straight into the map as clean entries, not through the backend, so Flush
// sends only what changes afterwards.
std::unique_ptr<KeyValueStore> KeyValueStore::InMemoryHolding(
    std::vector<std::pair<std::string, StoreValue>> loaded, bool readOnlyCopy) {
  auto store = InMemory();
  for (auto& [key, value] : loaded) {
    store->entries_.insert_or_assign(std::move(key), Entry{std::move(value), true, false});
  }
  store->readOnlyCopy_ = readOnlyCopy;
  return store;
}

// Hides keys whose deletion still waits for a flush, so lookups built on it treat them as missing.
const KeyValueStore::Entry* KeyValueStore::Find(const std::string& key) const {
  auto found = entries_.find(key);
  return found != entries_.end() && found->second.present ? &found->second : nullptr;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  return Find(key) != nullptr;
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
  const Entry* entry = Find(key);
  const auto* number = entry ? std::get_if<int32_t>(&entry->value) : nullptr;
  return number ? *number : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  const Entry* entry = Find(key);
  const auto* text = entry ? std::get_if<std::string>(&entry->value) : nullptr;
  return text ? *text : defaultValue;
}

const std::string* KeyValueStore::FindString(const std::string& key) const {
  const Entry* entry = Find(key);
  return entry ? std::get_if<std::string>(&entry->value) : nullptr;
}

std::optional<StoreValue> KeyValueStore::Get(const std::string& key) const {
  const Entry* entry = Find(key);
  return entry ? std::optional<StoreValue>(entry->value) : std::nullopt;
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) {
    if (entry.present) {
      keys.push_back(key);
    }
  }
  return keys;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
  Write(key, StoreValue(value));
}

void KeyValueStore::SetString(const std::string& key, std::string value) {
  Write(key, StoreValue(std::move(value)));
}

// Overwrites in place only when the key is present and holds a string. A missing, deleted or
// integer key goes through SetString, which builds a new value and can change the kind.
void KeyValueStore::AssignString(const std::string& key, std::string_view value) {
  const auto found = entries_.find(key);
  if (found != entries_.end() && found->second.present) {
    if (auto* held = std::get_if<std::string>(&found->second.value)) {
      if (*held != value) {
        held->assign(value);
        MarkDirty(found);
      }
      return;
    }
  }
  SetString(key, std::string(value));
}

// The comparison covers the kind too: a key holding the integer 5 differs from the text "5" and is
// rewritten. A key deleted but not yet flushed is revived in its old entry even when the value is
// the same, because the pending deletion has to become a set.
void KeyValueStore::Write(const std::string& key, StoreValue&& value) {
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    MarkDirty(entries_.emplace(key, Entry{std::move(value), true, false}).first);
    return;
  }
  Entry& entry = found->second;
  // Progress code tends to store everything it owns on every change; unchanged keys cost nothing.
  if (entry.present && entry.value == value) {
    return;
  }
  entry.value = std::move(value);
  entry.present = true;
  MarkDirty(found);
}

void KeyValueStore::DeleteKey(const std::string& key) {
  auto found = entries_.find(key);
  if (found == entries_.end() || !found->second.present) {
    return;
  }
  found->second.present = false;
  MarkDirty(found);
}

void KeyValueStore::DeleteAll() {
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    if (entry->second.present) {
      entry->second.present = false;
      MarkDirty(entry);
    }
  }
}

// The flag keeps an entry from being queued twice, which the backend's rule of one change per key
// depends on. Holding iterators works because std::map keeps them valid while other elements are
// inserted or erased.
void KeyValueStore::MarkDirty(Entries::iterator entry) {
  if (!entry->second.dirty) {
    entry->second.dirty = true;
    dirty_.push_back(entry);
  }
}

void KeyValueStore::SetDeferrable(std::string key) {
  if (std::find(deferrable_.begin(), deferrable_.end(), key) == deferrable_.end()) {
    deferrable_.push_back(std::move(key));
  }
}

bool KeyValueStore::OnlyDeferrableDirty() const {
  // An empty list would pass the loop below and wrongly count as deferrable changes waiting.
  if (dirty_.empty()) {
    return false;
  }
  for (Entries::iterator entry : dirty_) {
    if (std::find(deferrable_.begin(), deferrable_.end(), entry->first) == deferrable_.end()) {
      return false;
    }
  }
  return true;
}

bool KeyValueStore::Flush(bool unsyncedWhenDeferrable) {
  if (dirty_.empty()) {
    return true;
  }
  const bool unsynced = unsyncedWhenDeferrable && OnlyDeferrableDirty();
  // In key order, SQLite finds each row next to the one before, which makes big flushes
  // noticeably cheaper. When much is dirty, walking the sorted map beats sorting the list.
  batch_.clear();
  // The batch borrows keys and values from the map, so no entry may be erased before the backend
  // has returned.
  auto add = [this](Entries::iterator entry) {
    batch_.push_back({entry->first, entry->second.present ? &entry->second.value : nullptr});
  };
  // With 100 entries, 25 dirty ones give 25 * 4 = 100 and take the walk over the whole map; 24
  // give 96 and are sorted instead.
  if (dirty_.size() * 4 >= entries_.size()) {
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if (entry->second.dirty) {
        add(entry);
      }
    }
  } else {
    std::sort(dirty_.begin(), dirty_.end(),
              [](Entries::iterator a, Entries::iterator b) { return a->first < b->first; });
    for (Entries::iterator entry : dirty_) {
      add(entry);
    }
  }
  std::string error;
  if (!(unsynced ? backend_->WriteBatchUnsynced(batch_, error)
                 : backend_->WriteBatch(batch_, error))) {
    // Flush runs every frame while keys stay dirty; one line per outage is enough.
    if (failedFlushes_ == 0) {
      Log::Error("store: cannot save " + std::to_string(batch_.size()) + " changed keys: " + error +
                 "; will retry");
    }
    ++failedFlushes_;
    return false;
  }
  if (failedFlushes_ > 0) {
    Log::Info("store: saved again after " + std::to_string(failedFlushes_) + " failed attempts");
    failedFlushes_ = 0;
  }
  // Reached only once the backend has accepted the batch. Erasing an entry leaves a dead iterator
  // in dirty_ while the others stay valid, and the clear after the loop drops it before anything
  // can use it.
  for (Entries::iterator entry : dirty_) {
    entry->second.dirty = false;
    if (!entry->second.present) {
      entries_.erase(entry);
    }
  }
  dirty_.clear();
  return true;
}

}  // namespace engine
