/*
 * Carries progress out of the browser as a download and back in from a text. RequestImport only
 * hands the chosen file to its caller; the stored progress changes in ReplaceProgress, which
 * parses the text, writes it through the backend and reloads the page. ImportText puts its checks
 * in front of that same path.
 */
#include "platform/web/WebProgressTransfer.h"

#include <variant>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"

namespace platform {

WebProgressTransfer::WebProgressTransfer(std::shared_ptr<WebStorageBackend> backend,
                                         std::unique_ptr<TransferPage> page)
    : backend_(std::move(backend)), page_(std::move(page)) {}

bool WebProgressTransfer::Export(std::string_view json, std::string& where, std::string& error) {
  // The browser shows the download itself.
  where.clear();
  return page_->Download(kFileName, json, error);
}

void WebProgressTransfer::RequestImport(std::function<void(engine::ImportedProgress)> done) {
  // Only the latest request answers: a chooser opened earlier and answered late is dropped.
  auto pending = std::make_shared<std::function<void(engine::ImportedProgress)>>(std::move(done));
  pending_ = pending;
  // pending_ holds the only lasting reference, so a newer request, or the end of this object,
  // makes lock() fail in the older chooser's answer.
  std::weak_ptr<std::function<void(engine::ImportedProgress)>> latest = pending;
  page_->ChooseFile(kMaxImportBytes, [latest](engine::ImportedProgress file) {
    const auto callback = latest.lock();
    if (!callback || !*callback) {
      return;
    }
    if (file.read && file.text.size() > kMaxImportBytes) {
      file = {
          false, {}, "the file is larger than " + std::to_string(kMaxImportBytes) + " bytes", true};
    }
    // Moved out and emptied before it runs, so the callback answers once even if it opens another
    // import itself.
    const auto run = std::move(*callback);
    *callback = nullptr;
    run(std::move(file));
  });
}

std::optional<bool> WebProgressTransfer::ProgressKept() const {
  return page_ != nullptr ? page_->StoragePersisted() : std::nullopt;
}

bool WebProgressTransfer::ReplaceProgress(std::string_view json, std::string& error) {
  // Read through the store's own import, so exactly what --import-store takes is taken.
  auto parsed = engine::KeyValueStore::InMemory();
  // The text goes into a store in memory first, so a refused one never reaches the backend.
  if (!engine::ImportStoreJson(*parsed, json, error)) {
    return false;
  }
  StoredValues values;
  for (const std::string& key : parsed->Keys()) {
    values.emplace(key, *parsed->Get(key));
  }
  if (!backend_->ReplaceAndSeal(values, error)) {
    return false;
  }
  // Reached only after the write succeeded; on failure the page stays as it is and the caller gets
  // the reason.
  page_->Reload();
  return true;
}

bool WebProgressTransfer::ImportText(std::string_view json, std::string& error) {
  if (json.size() > kMaxImportBytes) {
    error = "the progress is larger than " + std::to_string(kMaxImportBytes) + " bytes";
    return false;
  }
  // ReplaceProgress tests neither the size nor CheckStoreJson itself, so both must pass here
  // first.
  if (!engine::CheckStoreJson(json, error)) {
    return false;
  }
  return ReplaceProgress(json, error);
}

}  // namespace platform
