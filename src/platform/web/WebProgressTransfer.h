#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/ProgressTransfer.h"
#include "platform/web/WebStorageBackend.h"

namespace platform {

// What the transfer needs of the page: a download, a file chooser and a reload. The browser's is
// BrowserTransferPage; tests use a stand-in.
class TransferPage {
 public:
  virtual ~TransferPage() = default;
  // Offers text to the player as a downloaded file named fileName.
  virtual bool Download(std::string_view fileName, std::string_view text, std::string& error) = 0;
  // Opens the browser's file chooser; done gets the chosen file's text, or why it was not read
  // (a file larger than maxBytes is not read at all). Never called when the player cancels.
  virtual void ChooseFile(size_t maxBytes, std::function<void(engine::ImportedProgress)> done) = 0;
  // Reloads the page soon (after the current call has returned).
  virtual void Reload() = 0;
  // The browser's answer to the page's request to keep its storage (navigator.storage.persist),
  // nullopt until it has answered.
  virtual std::optional<bool> StoragePersisted() const { return std::nullopt; }
};

// Export and import of progress in the browser: the export is a download of the store's JSON
// ("mergegame-progress.json"); the import reads a file the player chooses, and a checked one is
// written to the browser's storage in one write, the store sealed so the running game cannot
// write its old state over it, and the page reloaded on it.
class WebProgressTransfer final : public engine::ProgressTransfer {
 public:
  WebProgressTransfer(std::shared_ptr<WebStorageBackend> backend,
                      std::unique_ptr<TransferPage> page);

  bool Export(std::string_view json, std::string& where, std::string& error) override;
  void RequestImport(std::function<void(engine::ImportedProgress)> done) override;
  bool ReplaceProgress(std::string_view json, std::string& error) override;
  std::optional<bool> ProgressKept() const override;

  // An import without the options dialog (the page's hook for tests and tools): the same checks
  // as the dialog's (size, then CheckStoreJson), then ReplaceProgress. False with the reason and
  // nothing changed when refused.
  bool ImportText(std::string_view json, std::string& error);

 private:
  std::shared_ptr<WebStorageBackend> backend_;
  std::unique_ptr<TransferPage> page_;
  // Shared with the chooser's callback, which a later request replaces.
  std::shared_ptr<std::function<void(engine::ImportedProgress)>> pending_{};
};

}  // namespace platform
