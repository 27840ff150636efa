#include "platform/web/WebStore.h"

#include <cassert>

#include "engine/store/KeyValueStore.h"

namespace platform {
namespace {

// The store owns its backend; the transfer needs the same one. This forwards to the shared one.
class SharedWebBackend final : public engine::KeyValueBackend {
 public:
  explicit SharedWebBackend(std::shared_ptr<WebStorageBackend> backend)
      : backend_(std::move(backend)) {}

  bool LoadAll(std::vector<std::pair<std::string, engine::StoreValue>>& out,
               std::string& error) override {
    return backend_->LoadAll(out, error);
  }
  bool WriteBatch(std::span<const engine::KeyValueChange> changes, std::string& error) override {
    return backend_->WriteBatch(changes, error);
  }
  bool IsPersistent() const override { return backend_->IsPersistent(); }

 private:
  std::shared_ptr<WebStorageBackend> backend_;
};

}  // namespace

std::string WebStoreKey(std::string_view edition) {
  return "mergegame." + std::string(edition) + ".progress";
}

WebStoreParts OpenWebStoreOn(std::shared_ptr<WebStorage> storage, std::string key,
                             WebStorageBackend::Warning warn) {
  WebStoreParts parts;
  parts.backend =
      std::make_shared<WebStorageBackend>(std::move(storage), std::move(key), std::move(warn));
  parts.store = engine::KeyValueStore::Open(std::make_unique<SharedWebBackend>(parts.backend));
  // The backend takes every refusal as a reason to play in memory, never as a failure to load.
  assert(parts.store && "a web storage backend always loads");
  if (!parts.store) {
    parts.store = engine::KeyValueStore::InMemory();
  }
  return parts;
}

}  // namespace platform
