#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueBackend.h"

namespace engine::store_test {

// A fresh folder under /tmp, removed with everything in it when the test ends.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/kvstore-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr) << "mkdtemp failed";
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ignored;
    // A test may have taken write rights away from the folder or something in it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_{};
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// Names of the entries of a folder, sorted.
inline std::vector<std::string> ListDir(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Collects the engine log lines written while it lives.
class LogCapture {
 public:
  LogCapture() { EXPECT_TRUE(Log::OpenFile((dir_ / "log.txt").c_str())); }
  ~LogCapture() { Log::CloseFile(); }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(dir_ / "log.txt"));
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

 private:
  TempDir dir_{};
};

// What a fake backend was asked to do, kept outside it because the store owns the backend.
struct FakeBackendLog {
  std::map<std::string, StoreValue> stored{};
  // Each batch as written: key -> value, or nullopt for a deletion.
  std::vector<std::map<std::string, std::optional<StoreValue>>> batches{};
  // Per batch: it came through WriteBatchUnsynced.
  std::vector<bool> unsynced{};
  int loads = 0;
  bool failLoad = false;
  bool failWrites = false;
};

// A persistent-looking backend that records every call.
class FakeBackend final : public KeyValueBackend {
 public:
  explicit FakeBackend(FakeBackendLog& log) : log_(&log) {}

  bool LoadAll(std::vector<std::pair<std::string, StoreValue>>& out, std::string& error) override {
    ++log_->loads;
    if (log_->failLoad) {
      error = "fake load failure";
      return false;
    }
    out.assign(log_->stored.begin(), log_->stored.end());
    return true;
  }

  bool WriteBatchUnsynced(std::span<const KeyValueChange> changes, std::string& error) override {
    const bool ok = WriteBatch(changes, error);
    log_->unsynced.back() = true;
    return ok;
  }

  bool WriteBatch(std::span<const KeyValueChange> changes, std::string& error) override {
    log_->unsynced.push_back(false);
    std::map<std::string, std::optional<StoreValue>> batch;
    for (const KeyValueChange& change : changes) {
      const bool fresh = batch
                             .emplace(std::string(change.key),
                                      change.value ? std::optional(*change.value) : std::nullopt)
                             .second;
      EXPECT_TRUE(fresh) << "key " << change.key << " twice in one batch";
    }
    log_->batches.push_back(batch);
    if (log_->failWrites) {
      error = "fake write failure";
      return false;
    }
    for (const auto& [key, value] : batch) {
      if (value) {
        log_->stored[key] = *value;
      } else {
        log_->stored.erase(key);
      }
    }
    return true;
  }

  bool IsPersistent() const override { return true; }

 private:
  FakeBackendLog* log_ = nullptr;
};

}  // namespace engine::store_test
