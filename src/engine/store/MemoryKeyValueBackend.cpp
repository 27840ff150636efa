/*
 * Keeps the values in one sorted map that a batch edits in place and a load appends to the
 * caller's list in key order; neither reports a failure.
 */
#include "engine/store/MemoryKeyValueBackend.h"

namespace engine {

bool MemoryKeyValueBackend::LoadAll(std::vector<std::pair<std::string, StoreValue>>& out,
                                    std::string& /*error*/) {
  out.insert(out.end(), values_.begin(), values_.end());
  return true;
}

bool MemoryKeyValueBackend::WriteBatch(std::span<const KeyValueChange> changes,
                                       std::string& /*error*/) {
  for (const KeyValueChange& change : changes) {
    // A change without a value deletes its key, and deleting an absent key does nothing.
    if (change.value) {
      values_.insert_or_assign(std::string(change.key), *change.value);
    } else if (auto found = values_.find(change.key); found != values_.end()) {
      values_.erase(found);
    }
  }
  return true;
}

}  // namespace engine
