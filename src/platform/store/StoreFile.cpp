#include "platform/store/StoreFile.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/UnreadableFile.h"
#include "platform/store/SqliteKeyValueBackend.h"

namespace platform {
namespace {

using engine::KeyValueStore;
using engine::Log;
using engine::StoreValue;

constexpr const char* kFileName = "progress.db";
constexpr const char* kNotSaved = "; progress will not be saved this session";

// A store in memory holding what the file at path holds, or null when it cannot be read.
std::unique_ptr<KeyValueStore> ReadOnlyCopy(const std::string& path,
                                            const std::string& whyNotWritable) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    return nullptr;
  }
  std::vector<std::pair<std::string, StoreValue>> loaded;
  std::string error;
  if (!SqliteKeyValueBackend::LoadReadOnly(path, loaded, error)) {
    return nullptr;
  }
  // The progress is the player's even when it cannot be written: play on a copy of it, and say
  // once that this session's changes stay in memory.
  auto store = KeyValueStore::InMemoryHolding(std::move(loaded), true);
  Log::Error("store: " + path + " cannot be written (" + whyNotWritable +
             "); its progress is loaded, but progress will not be saved this session");
  return store;
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenStoreFile(const std::string& dataDir) {
  std::error_code code;
  std::filesystem::create_directories(dataDir, code);
  if (code) {
    Log::Error("store: cannot create data folder " + dataDir + ": " + code.message() + kNotSaved);
    return KeyValueStore::InMemory();
  }
  const std::string path = (std::filesystem::path(dataDir) / kFileName).string();

  // A second attempt only ever follows moving an unreadable file aside.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto opened = SqliteKeyValueBackend::Open(path);
    std::string reason = std::move(opened.message);
    if (opened.backend) {
      if (auto store = KeyValueStore::Load(std::move(opened.backend), reason)) {
        return store;
      }
      // quick_check passed but the table itself could not be read: just as unreadable.
      opened.failure = SqliteKeyValueBackend::OpenFailure::kUnreadable;
    }
    if (opened.failure == SqliteKeyValueBackend::OpenFailure::kCannotOpen || attempt > 0) {
      if (opened.failure == SqliteKeyValueBackend::OpenFailure::kCannotOpen) {
        if (auto copy = ReadOnlyCopy(path, reason)) {
          return copy;
        }
      }
      Log::Error("store: cannot use " + path + ": " + reason + kNotSaved);
      return KeyValueStore::InMemory();
    }
    std::string moveError;
    const std::string aside = engine::MoveUnreadableFileAside(path, std::time(nullptr), moveError);
    if (aside.empty()) {
      Log::Error("store: " + path + " is not a readable database (" + reason +
                 ") and cannot be moved aside (" + moveError + ")" + kNotSaved);
      return KeyValueStore::InMemory();
    }
    Log::Error("store: " + path + " is not a readable database (" + reason + "); moved aside to " +
               aside + "; starting with empty progress");
  }
  assert(false && "the loop returns on its second attempt");
  return KeyValueStore::InMemory();
}

std::unique_ptr<KeyValueStore> ReadStoreFile(const std::string& dataDir, std::string& error) {
  const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, code);
  const bool exists = std::filesystem::exists(status);
  if (code && status.type() != std::filesystem::file_type::not_found) {
    error = "cannot read " + path + ": " + code.message();
    return nullptr;
  }
  if (!exists) {
    return KeyValueStore::InMemory();
  }
  std::vector<std::pair<std::string, StoreValue>> loaded;
  std::string reason;
  if (!SqliteKeyValueBackend::LoadWithoutWriting(path, loaded, reason)) {
    error = "cannot read " + path + ": " + reason;
    return nullptr;
  }
  auto store = KeyValueStore::InMemoryHolding(std::move(loaded), false);
  // The game needs to write the file and, for its log, the folder.
  for (const std::string& needed : {path, dataDir}) {
    if (access(needed.c_str(), W_OK) != 0) {
      Log::Error("store: " + needed + " cannot be written (" + std::strerror(errno) +
                 "); a game started on it loads its progress, but progress will not be saved");
      break;
    }
  }
  return store;
}

}  // namespace platform
