/*
 * Moves a file and its companions out of the way under a timestamped name that is still free. The
 * name is chosen first, then the main file is renamed, then each companion that exists.
 */
#include "engine/store/UnreadableFile.h"

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm"};

bool Exists(const std::string& path) {
  std::error_code ignored;
  // The link itself is examined, so a dangling link counts as existing, and so does a path whose
  // status cannot be read.
  return std::filesystem::symlink_status(path, ignored).type() !=
         std::filesystem::file_type::not_found;
}

bool Taken(const std::string& candidate) {
  if (Exists(candidate)) {
    return true;
  }
  for (const char* companion : kCompanions) {
    if (Exists(candidate + companion)) {
      return true;
    }
  }
  return false;
}

bool Rename(const std::string& from, const std::string& to, std::string& error) {
  std::error_code code;
  std::filesystem::rename(from, to, code);
  if (code) {
    error = "cannot rename " + from + " to " + to + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace

std::string UnreadableFileAsidePath(const std::string& path, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + stamp;
  std::string candidate = base;
  // A second move within the same second gets "-2" after the stamp, a third "-3".
  for (int counter = 2; Taken(candidate); ++counter) {
    candidate = base + "-" + std::to_string(counter);
  }
  return candidate;
}

std::string MoveUnreadableFileAside(const std::string& path, std::time_t when, std::string& error) {
  const std::string aside = UnreadableFileAsidePath(path, when);
  if (!Rename(path, aside, error)) {
    return {};
  }
  // SQLite finds these by the database's name, so a log left behind could be taken for that of a
  // new file at path. A failure here returns empty although the main file has already moved.
  for (const char* companion : kCompanions) {
    if (Exists(path + companion) && !Rename(path + companion, aside + companion, error)) {
      return {};
    }
  }
  return aside;
}

}  // namespace engine
