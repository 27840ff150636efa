/*
 * Maps a relative name to a file under an ordered list of root folders and reads it whole.
 * LoadText relies on Locate, which screens the name with IsSafeName before any disk access; the
 * first root holding a regular file wins.
 */
#include "engine/services/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {

bool Resources::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return false;
  }
  for (const auto& part : std::filesystem::path(name)) {
    if (part == ".." || part.empty()) {
      return false;
    }
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view name) const {
  if (!IsSafeName(name)) {
    return std::nullopt;
  }
  for (const auto& root : roots_) {
    std::filesystem::path candidate = root / name;
    // With an error code the check does not throw: a root that cannot be examined counts as a miss
    // and the next is tried.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
  const auto path = Locate(name);
  if (!path) {
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace engine
