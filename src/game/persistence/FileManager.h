#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Text files, for tools and debugging; the game's progress lives in the key-value store, never
// in files.
class FileManager {
 public:
  // The whole file as UTF-8 text (a leading byte-order mark dropped). Nothing when the file does
  // not exist, with the error "File doeas not exist: " and the path; nothing, with one error line,
  // when it exists but cannot be read.
  static std::optional<std::string> LoadTextFile(const std::string& path);
  // Writes content to the file, replacing it. False, with one error line, when it cannot be
  // written.
  static bool SaveTextFile(const std::string& path, std::string_view content);
};

}  // namespace game
