#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Text resources shipped with the game, looked up by relative name in a list of folders (the
// generated resources of the build first, then the assets). Names that climb out of a folder
// ("..", absolute paths) are refused, so a name read from data cannot reach other files.
class Resources {
 public:
  explicit Resources(std::vector<std::filesystem::path> roots = {}) : roots_(std::move(roots)) {}

  void AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // The whole text of the first file called name under a root; none when there is none.
  std::optional<std::string> LoadText(std::string_view name) const;
  // The full path of that file, or none.
  std::optional<std::filesystem::path> Locate(std::string_view name) const;

  // True for a relative name without "..", empty or absolute parts.
  static bool IsSafeName(std::string_view name);

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
