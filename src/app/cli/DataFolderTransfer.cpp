/*
 * Moves progress between the game and a JSON file in the data folder. Export writes that file;
 * RequestImport reads it and hands the text to its callback without checking the content.
 * ReplaceProgress checks a text, parks it in pending_ and asks for the game scene, and
 * BeforeSceneBuild then writes it into the store.
 */
#include "app/cli/DataFolderTransfer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/store/StoreJson.h"

namespace app {

namespace {

constexpr int kGameScene = 1;

}  // namespace

DataFolderTransfer::DataFolderTransfer(std::string dataDir, engine::App& app)
    : dataDir_(std::move(dataDir)), app_(&app) {}

std::string DataFolderTransfer::path() const {
  return (std::filesystem::path(dataDir_) / kFileName).string();
}

bool DataFolderTransfer::Export(std::string_view json, std::string& where, std::string& error) {
  namespace fs = std::filesystem;
  const std::string target = path();
  const std::string partial = target + ".partial";
  std::error_code code;
  fs::create_directories(dataDir_, code);
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(json.data(), static_cast<std::streamsize>(json.size()));
    out.put('\n');
    // Flushed before the check, so a write error still held in the buffer is seen. A folder that
    // could not be made also ends here, as a failed open.
    out.flush();
    if (!out) {
      fs::remove(partial, code);
      error = "cannot write " + partial;
      return false;
    }
  }
  fs::rename(partial, target, code);
  if (code) {
    fs::remove(partial, code);
    error = "cannot write " + target + ": " + code.message();
    return false;
  }
  where = target;
  return true;
}

void DataFolderTransfer::RequestImport(std::function<void(engine::ImportedProgress)> done) {
  namespace fs = std::filesystem;
  const std::string source = path();
  engine::ImportedProgress file;
  std::error_code code;
  if (!fs::is_regular_file(source, code)) {
    file.error = "there is no file " + source;
    done(std::move(file));
    return;
  }
  const auto size = fs::file_size(source, code);
  // A file of exactly kMaxImportBytes still passes. tooLarge stays false when the size query
  // itself failed.
  if (code || size > kMaxImportBytes) {
    file.tooLarge = !code;
    file.error = code ? "cannot read " + source + ": " + code.message()
                      : source + " is " + std::to_string(size) + " bytes";
    done(std::move(file));
    return;
  }
  std::ifstream in(source, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file passes: it sets failbit on text, not on in, so it is handed over as read with
  // empty text.
  if (!in.is_open() || in.bad()) {
    file.error = "cannot read " + source;
  } else {
    file.read = true;
    file.text = text.str();
  }
  done(std::move(file));
}

bool DataFolderTransfer::ReplaceProgress(std::string_view json, std::string& error) {
  // A refused text leaves pending_ and the running scene untouched.
  if (!engine::CheckStoreJson(json, error)) {
    return false;
  }
  // Written in BeforeSceneBuild: the running scene may still store its state in this frame.
  pending_ = std::string(json);
  app_->scenes().LoadScene(kGameScene);
  return true;
}

void DataFolderTransfer::BeforeSceneBuild(engine::KeyValueStore& store) {
  if (!pending_) {
    return;
  }
  std::string error;
  if (!engine::ImportStoreJson(store, *pending_, error)) {
    // Checked before, so only the flush can have failed; the store retries it and has said why.
    engine::Log::Error("progress import: " + error);
  } else {
    engine::Log::Info("progress import: the progress of " + path() + " replaced the old one");
  }
  // Cleared after a failure too, so a later scene build does not import it again.
  pending_.reset();
}

}  // namespace app
