#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/services/UrlOpener.h"

namespace platform {

// Opens validated links with the desktop's opener (xdg-open). The URL is handed over as one
// argument of the program, never through a shell, so nothing in it is interpreted. The opener
// runs on its own; finished openers are reaped on later calls.
class DesktopUrlOpener final : public engine::UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  DesktopUrlOpener(const DesktopUrlOpener&) = delete;
  DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;
  ~DesktopUrlOpener() override;

  // Collects openers that have finished (all of them, waiting, when asked). Returns how many are
  // still running.
  size_t Reap(bool wait = false);

 protected:
  bool OpenValidated(const std::string& url) override;

 private:
  std::string program_{};
  std::vector<pid_t> children_{};
};

}  // namespace platform
