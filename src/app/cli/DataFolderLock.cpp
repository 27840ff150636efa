/*
 * Guards a data folder with flock on the folder's own descriptor, which stays open from a
 * successful Take until destruction; closing it releases the lock. LOCK_NB makes Take fail at once
 * instead of waiting for the other holder.
 */
#include "app/cli/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

bool DataFolderLock::Take(const std::string& dir, std::string& error) {
  // The folder itself is locked, so no lock file is left behind in it.
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "mergegame: cannot open the data folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Copied first, since close may change errno before the message is built.
    const int why = errno;
    close(fd);
    error =
        why == EWOULDBLOCK
            ? "mergegame: another mergegame is using the data folder " + dir + "; close it first"
            : "mergegame: cannot lock the data folder " + dir + ": " + std::strerror(why);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace app
