#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A stored value keeps its kind: a key written as an integer reads back as an integer.
using StoreValue = std::variant<int32_t, std::string>;

// One key of a flush: the new value, or a deletion when value is null. The pointers stay valid
// only for the duration of the WriteBatch call that receives them.
struct KeyValueChange {
  std::string_view key{};
  const StoreValue* value = nullptr;
};

// Where the key-value store keeps its keys between runs. The store reads everything once when it
// opens and afterwards only writes batches, so a backend never has to answer single lookups.
// Backends are used from the main thread only.
class KeyValueBackend {
 public:
  virtual ~KeyValueBackend() = default;

  // Appends every stored key and value to out. On failure returns false and describes the
  // failure in error (one line, no module prefix); out may then hold a partial read.
  virtual bool LoadAll(std::vector<std::pair<std::string, StoreValue>>& out,
                       std::string& error) = 0;

  // Applies all changes or none of them. Each key appears at most once. On failure returns
  // false with a one-line description in error, and the stored state is as before the call.
  virtual bool WriteBatch(std::span<const KeyValueChange> changes, std::string& error) = 0;
  // As WriteBatch, for a batch the caller can afford to lose to a power cut or a system crash
  // (income paid in the last seconds): the backend may return before the batch reaches the disk,
  // as long as it survives the process being killed and a lost batch never damages the rest.
  // Backends without a cheaper way simply write it as WriteBatch does.
  virtual bool WriteBatchUnsynced(std::span<const KeyValueChange> changes, std::string& error) {
    return WriteBatch(changes, error);
  }

  // True when what is written outlives the process.
  virtual bool IsPersistent() const = 0;
};

}  // namespace engine
