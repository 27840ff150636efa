#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/web/WebStorageBackend.h"

namespace engine {
class KeyValueStore;
class ProgressTransfer;
}  // namespace engine

namespace platform {

// The game's store over one item of a browser storage, and the backend under it (which the
// progress transfer needs for an import). Never fails: whatever the storage does, the store
// opens, in memory when it must (see WebStorageBackend).
struct WebStoreParts {
  std::unique_ptr<engine::KeyValueStore> store{};
  std::shared_ptr<WebStorageBackend> backend{};
};
WebStoreParts OpenWebStoreOn(std::shared_ptr<WebStorage> storage, std::string key,
                             WebStorageBackend::Warning warn);

// The storage item of an edition's progress: each edition is its own game, as on the desktop,
// where each has its own data folder.
std::string WebStoreKey(std::string_view edition);

// Browser build only. The game's store over the page's localStorage, read once now: in memory
// with one visible warning (a line on the page and the engine log) when the browser refuses.
std::unique_ptr<engine::KeyValueStore> OpenWebStore(std::string_view edition = "lumenta");

// Browser build only. The store as OpenWebStore makes it, with the export and import of progress
// for the options dialog over the same storage (hand `transfer` to the GameSession before Open).
// Installs the page's hook window.mergegame.importProgress(text): takes a store's JSON (the form
// of --dump-store), returns "" and reloads the page on it, or returns why it refused and changes
// nothing.
struct WebProgress {
  std::unique_ptr<engine::KeyValueStore> store{};
  std::unique_ptr<engine::ProgressTransfer> transfer{};
};
WebProgress OpenWebProgress(std::string_view edition = "lumenta");

}  // namespace platform
