#pragma once

#include <string>

namespace app {

// An exclusive lock on the data folder for as long as this object lives, so two games (or a game
// and a store command) never write one store over each other. The kernel drops the lock with the
// process, so a killed game never leaves the folder locked.
class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock on the existing folder dir. False with one line in error when another
  // process holds it or the folder cannot be opened.
  bool Take(const std::string& dir, std::string& error);

 private:
  int fd_ = -1;
};

}  // namespace app
