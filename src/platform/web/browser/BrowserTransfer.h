#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/WebProgressTransfer.h"

namespace platform {

// Browser build only: the page's side of the progress transfer. A download goes through a Blob
// and a link; the chooser is a hidden <input type="file"> whose file is read by the browser and
// handed to C++ whole, unless it is larger than the limit. While it lives the page has the hook
// window.mergegame.importProgress(text), which returns "" (and reloads the page on the new
// progress) or why it refused.
class BrowserTransferPage final : public TransferPage {
 public:
  using ImportHook = std::function<bool(std::string_view json, std::string& error)>;

  BrowserTransferPage();
  ~BrowserTransferPage() override;
  BrowserTransferPage(const BrowserTransferPage&) = delete;
  BrowserTransferPage& operator=(const BrowserTransferPage&) = delete;

  bool Download(std::string_view fileName, std::string_view text, std::string& error) override;
  void ChooseFile(size_t maxBytes, std::function<void(engine::ImportedProgress)> done) override;
  void Reload() override;
  std::optional<bool> StoragePersisted() const override;

  void SetImportHook(ImportHook hook) { hook_ = std::move(hook); }

  // Called from the page's JavaScript.
  void FileArrived(int status);
  void ImportFromHook();

 private:
  std::function<void(engine::ImportedProgress)> chosen_{};
  ImportHook hook_{};
};

}  // namespace platform
