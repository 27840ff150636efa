/*
 * Runs the command-line dump and import of the progress store and reports the result as an exit
 * status. RunStoreCommand checks its input first, then locks the data folder, opens the store, and
 * hands it to DumpStoreCommand or ImportStoreCommand. Checks that can fail without touching the
 * disk come before the folder is created. CopyStore stands apart and copies one open store into
 * another.
 */
#include "app/StoreCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"

int DumpStoreCommand(const engine::KeyValueStore& store) {
  const std::string json = engine::DumpStoreJson(store);
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputc('\n', stdout);
  // Standard output is buffered, so a write error may show only at the flush; it turns into status
  // 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

namespace {

bool ReadFile(const std::string& file, std::string& text) {
  std::error_code ec;
  std::ifstream in;
  // A folder can open as a stream on some platforms, so anything but a regular file stays unopened
  // and is refused below.
  if (std::filesystem::is_regular_file(file, ec)) {
    in.open(file, std::ios::binary);
  }
  std::ostringstream buffer;
  if (in) {
    buffer << in.rdbuf();
  }
  // An empty file passes: reading nothing marks only the buffer as failed, not the input, and text
  // becomes empty.
  if (!in.is_open() || in.bad()) {
    return false;
  }
  text = buffer.str();
  return true;
}

int Refuse(const std::string& line) {
  engine::Log::Error(line);
  return 2;
}

}  // namespace

int RunStoreCommand(const std::string& dataDir, const std::string* importFile) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (importFile != nullptr) {
    std::string text;
    std::string error;
    if (!ReadFile(*importFile, text)) {
      return Refuse("mergegame: cannot read " + *importFile);
    }
    // Checked before create_directories, so a bad import file leaves no new folder behind.
    if (!engine::CheckStoreJson(text, error)) {
      return Refuse(error);
    }
    fs::create_directories(dataDir, ec);
  } else if (!fs::exists(fs::path(dataDir) / "progress.db", ec) &&
             !fs::exists(fs::path(dataDir) / "progress.db-wal", ec)) {
    // A path that exists but is a plain file is an error, not an empty store.
    if (fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec)) {
      return Refuse("mergegame: cannot read the store: the data folder " + dataDir +
                    " is not a folder");
    }
    // Nothing stored yet; asking must not make the folder or the file.
    return DumpStoreCommand(*engine::KeyValueStore::InMemory());
  }
  // Declared before the store, so on return the store is destroyed first and the lock after it.
  DataFolderLock lock;
  std::string error;
  if (!lock.Take(dataDir, error)) {
    return Refuse(error);
  }
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::OpenFile(dataDir);
  if (importFile == nullptr) {
    // A read-only copy is good enough for a dump; the import below insists on a persistent store.
    if (!store->IsPersistent() && !store->IsReadOnlyCopy()) {
      return Refuse("mergegame: cannot read the store in " + dataDir);
    }
    return DumpStoreCommand(*store);
  }
  if (!store->IsPersistent()) {
    return Refuse("mergegame: cannot import: the store in " + dataDir + " cannot be written");
  }
  return ImportStoreCommand(*store, *importFile);
}

int ImportStoreCommand(engine::KeyValueStore& store, const std::string& file) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(file, ec)) {
    in.open(file, std::ios::binary);
  }
  std::ostringstream text;
  if (in) {
    text << in.rdbuf();
  }
  if (!in.is_open() || in.bad()) {
    engine::Log::Error("mergegame: cannot read " + file);
    return 2;
  }
  std::string error;
  if (!engine::ImportStoreJson(store, text.str(), error)) {
    // ImportStoreJson logs the reason itself.
    return 2;
  }
  return 0;
}

// Empties `to` before copying, so the two must be different stores.
void CopyStore(const engine::KeyValueStore& from, engine::KeyValueStore& to) {
  to.DeleteAll();
  for (const std::string& key : from.Keys()) {
    // The key comes from the store's own list, so the value is dereferenced without a check.
    const std::optional<engine::StoreValue> value = from.Get(key);
    if (const auto* number = std::get_if<int32_t>(&*value)) {
      to.SetInt(key, *number);
    } else {
      to.SetString(key, std::get<std::string>(*value));
    }
  }
}
