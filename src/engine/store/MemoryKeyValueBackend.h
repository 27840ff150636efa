#pragma once

#include <map>
#include <string>

#include "engine/store/KeyValueBackend.h"

namespace engine {

// Keeps the keys in process memory only. Used by tests and as the fallback when the data folder
// cannot be written, so the game still runs (without keeping progress) instead of stopping.
class MemoryKeyValueBackend final : public KeyValueBackend {
 public:
  bool LoadAll(std::vector<std::pair<std::string, StoreValue>>& out, std::string& error) override;
  bool WriteBatch(std::span<const KeyValueChange> changes, std::string& error) override;
  bool IsPersistent() const override { return false; }

 private:
  std::map<std::string, StoreValue, std::less<>> values_{};
};

}  // namespace engine
