#include "app/cli/StoreCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/cli/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "platform/store/StoreFile.h"

namespace app {

int DumpStoreCommand(const engine::KeyValueStore& store) {
  const std::string json = engine::DumpStoreJson(store);
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputc('\n', stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

namespace {

int Refuse(const std::string& line) {
  engine::Log::Error(line);
  return 2;
}

// A folder to read from: dataDir itself when it exists, or else its nearest existing parent,
// must be a folder. A file in the way ("afile/sub" where afile is a file) means no folder can
// ever be there, which is an error rather than a store with nothing in it yet.
bool CheckFolderToRead(const std::string& dataDir, std::string& error) {
  namespace fs = std::filesystem;
  for (fs::path at = dataDir; !at.empty(); at = at.parent_path()) {
    std::error_code code;
    const fs::file_status status = fs::status(at, code);
    if (code && status.type() != fs::file_type::not_found) {
      error = "mergegame: cannot read the store: " + at.string() + ": " + code.message();
      return false;
    }
    if (fs::exists(status)) {
      if (fs::is_directory(status)) {
        return true;
      }
      error = "mergegame: cannot read the store: " +
              (at == fs::path(dataDir)
                   ? "the data folder " + at.string()
                   : at.string() + ", on the way to the data folder " + dataDir + ",") +
              " is not a folder";
      return false;
    }
    if (at == at.parent_path()) {
      break;
    }
  }
  return true;
}

int DumpStoreInFolder(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::string error;
  if (!CheckFolderToRead(dataDir, error)) {
    return Refuse(error);
  }
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(fs::path(dataDir) / "progress.db", ec))) {
    // Nothing stored yet; asking must not make the folder or the file.
    return DumpStoreCommand(*engine::KeyValueStore::InMemory());
  }
  DataFolderLock lock;
  if (!lock.Take(dataDir, error)) {
    return Refuse(error);
  }
  // A read never writes: a damaged file stays where it is, another program's file stays as it
  // was, and the reason goes to the player instead.
  const std::unique_ptr<engine::KeyValueStore> store = platform::ReadStoreFile(dataDir, error);
  if (!store) {
    return Refuse("mergegame: cannot read the store: " + error);
  }
  return DumpStoreCommand(*store);
}

}  // namespace

int RunStoreCommand(const std::string& dataDir, const std::string* importFile) {
  if (importFile == nullptr) {
    return DumpStoreInFolder(dataDir);
  }
  std::string text;
  std::string error;
  if (!ReadWholeFile(*importFile, text)) {
    return Refuse("mergegame: cannot read " + *importFile);
  }
  if (!engine::CheckStoreJson(text, error)) {
    return Refuse(error);
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  DataFolderLock lock;
  if (!lock.Take(dataDir, error)) {
    return Refuse(error);
  }
  std::unique_ptr<engine::KeyValueStore> store = platform::OpenStoreFile(dataDir);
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

void CopyStore(const engine::KeyValueStore& from, engine::KeyValueStore& to) {
  to.DeleteAll();
  for (const std::string& key : from.Keys()) {
    const std::optional<engine::StoreValue> value = from.Get(key);
    if (const auto* number = std::get_if<int32_t>(&*value)) {
      to.SetInt(key, *number);
    } else {
      to.SetString(key, std::get<std::string>(*value));
    }
  }
}

bool ReadWholeFile(const std::string& file, std::string& text) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(file, ec)) {
    in.open(file, std::ios::binary);
  }
  std::ostringstream buffer;
  if (in) {
    buffer << in.rdbuf();
  }
  if (!in.is_open() || in.bad()) {
    return false;
  }
  text = buffer.str();
  return true;
}

}  // namespace app
