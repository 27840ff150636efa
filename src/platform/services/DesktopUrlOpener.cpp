/*
 * Starts the opener program for a URL and keeps its pid in children_ until Reap has collected it.
 * Each new open reaps without waiting first, so finished children don't pile up as zombies.
 */
#include "platform/services/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {

DesktopUrlOpener::~DesktopUrlOpener() {
  Reap(false);
}

size_t DesktopUrlOpener::Reap(bool wait) {
  std::erase_if(children_, [wait](pid_t pid) {
    int status = 0;
    // With WNOHANG the result is 0 while the child runs, which keeps it listed; its own pid or an
    // error drops it.
    const pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    return r == pid || r < 0;
  });
  return children_.size();
}

bool DesktopUrlOpener::OpenValidated(const std::string& url) {
  Reap(false);
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    engine::Log::Error("url: cannot start " + program_ + " (" + std::strerror(rc) + ")");
    return false;
  }
  children_.push_back(pid);
  return true;
}

}  // namespace platform
