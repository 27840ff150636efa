#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/KeyValueBackend.h"

namespace app_test {

// What a device keeps between two runs of the game: only what a commit wrote.
using DeviceValues = std::map<std::string, engine::StoreValue, std::less<>>;

// The device's store between runs: each run opens its own store on it, reads everything once
// and writes its flushes back. A copy of the values at any moment is what a kill would leave.
class DeviceBackend final : public engine::KeyValueBackend {
 public:
  explicit DeviceBackend(std::shared_ptr<DeviceValues> device) : device_(std::move(device)) {}
  bool LoadAll(std::vector<std::pair<std::string, engine::StoreValue>>& out,
               std::string&) override {
    out.assign(device_->begin(), device_->end());
    return true;
  }
  bool WriteBatch(std::span<const engine::KeyValueChange> changes, std::string&) override {
    for (const engine::KeyValueChange& change : changes) {
      if (change.value == nullptr) {
        device_->erase(std::string(change.key));
      } else {
        (*device_)[std::string(change.key)] = *change.value;
      }
    }
    return true;
  }
  bool IsPersistent() const override { return true; }

 private:
  std::shared_ptr<DeviceValues> device_;
};

}  // namespace app_test
