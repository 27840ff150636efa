/*
 * Opens an edition's key-value store over the browser's LocalStorage, either alone or paired with
 * a transfer that works on the backend returned with that store and takes imported text from the
 * page.
 */
#include <memory>

#include "engine/store/KeyValueStore.h"
#include "platform/web/WebProgressTransfer.h"
#include "platform/web/WebStore.h"
#include "platform/web/browser/BrowserTransfer.h"
#include "platform/web/browser/LocalStorage.h"

namespace platform {

std::unique_ptr<engine::KeyValueStore> OpenWebStore(std::string_view edition) {
  return OpenWebStoreOn(std::make_shared<LocalStorage>(), WebStoreKey(edition),
                        ShowStorageWarningOnPage)
      .store;
}

WebProgress OpenWebProgress(std::string_view edition) {
  WebStoreParts parts = OpenWebStoreOn(std::make_shared<LocalStorage>(), WebStoreKey(edition),
                                       ShowStorageWarningOnPage);
  auto page = std::make_unique<BrowserTransferPage>();
  // Taken before the move below empties `page`; the object itself stays where it is, so the hook
  // can still be set through it.
  BrowserTransferPage* hookPage = page.get();
  auto transfer = std::make_unique<WebProgressTransfer>(parts.backend, std::move(page));
  WebProgressTransfer* target = transfer.get();
  // The page is owned by the transfer and takes the hook away when it goes.
  hookPage->SetImportHook([target](std::string_view json, std::string& error) {
    return target->ImportText(json, error);
  });
  WebProgress progress;
  progress.store = std::move(parts.store);
  // Moving the unique_ptr leaves the transfer at its address, so the pointer the hook captured
  // still holds.
  progress.transfer = std::move(transfer);
  return progress;
}

}  // namespace platform
