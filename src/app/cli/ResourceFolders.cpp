#include "app/cli/ResourceFolders.h"

#include <system_error>

namespace app {

ResourceFolders ResourceFoldersFor(const std::filesystem::path& executable,
                                   const std::filesystem::path& installedDataDir,
                                   const ResourceFolders& built) {
  if (executable.empty() || installedDataDir.empty()) {
    return built;
  }
  const std::filesystem::path data =
      (executable.parent_path() / installedDataDir).lexically_normal();
  std::error_code ec;
  if (!std::filesystem::is_directory(data / "assets", ec)) {
    return built;
  }
  return {data / "resources", data / "assets"};
}

ResourceFolders GameResourceFolders() {
  const ResourceFolders built{MERGEGAME_RESOURCE_DIR, MERGEGAME_ASSET_DIR};
#if defined(MERGEGAME_INSTALLED_DATA_DIR) && defined(__linux__)
  std::error_code ec;
  // The link names the file itself, with any link the program was started through resolved, so
  // /usr/games/mergegame -> ../bin/mergegame still finds ../share from bin.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ResourceFoldersFor(ec ? std::filesystem::path() : self, MERGEGAME_INSTALLED_DATA_DIR,
                            built);
#else
  return built;
#endif
}

}  // namespace app
