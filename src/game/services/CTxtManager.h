#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

// Whole-file text reading and writing. Failures are logged through MyDebug::Error, one line
// with the "txt:" prefix, and show in the result.
class CTxtManager {
 public:
  // The file's lines, each followed by "\n" (a "\r\n" or lone "\r" ending becomes "\n"); the
  // empty string for an empty file. The text is UTF-8; a byte-order mark is honoured and left out
  // (UTF-16 and UTF-32 files are converted to UTF-8, broken units becoming U+FFFD). None when the
  // file cannot be read.
  static std::optional<std::string> Read(const std::filesystem::path& fileName);

  // Replaces the file's content with aContent, bytes as they stand (UTF-8, no byte-order mark),
  // creating the file when needed. False when it cannot be written.
  static bool Write(const std::filesystem::path& aPath, std::string_view aContent);

  // Read, then parse as JSON. None when the file cannot be read or does not hold valid JSON.
  static std::optional<nlohmann::json> LoadJson(const std::filesystem::path& aPath);
};

}  // namespace game
