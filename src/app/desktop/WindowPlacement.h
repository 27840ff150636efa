#pragma once

#include <optional>
#include <string>

namespace app {

// Where the desktop window was and how big, remembered between runs in the data folder
// ("window.json", beside the progress store but not in it).
struct WindowPlacement {
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr const char* kFileName = "window.json";

  int width = kDefaultWidth;
  int height = kDefaultHeight;
  std::optional<int> x{};  // the window's top-left corner on the desktop; none: centred
  std::optional<int> y{};

  // The placement stored at path. A missing file gives the defaults; a file that is not a
  // placement also does, and says so in one log line, so the game still starts.
  static WindowPlacement Load(const std::string& path);
  // Writes the placement to path through a temporary file, so a crash never leaves half a file.
  // False (and one log line) when it cannot be written.
  bool Save(const std::string& path) const;
};

}  // namespace app
