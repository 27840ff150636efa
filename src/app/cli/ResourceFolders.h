#pragma once

#include <filesystem>

namespace app {

// The two folders the game's text resources are read from, the generated resources (the build
// number) before the assets.
struct ResourceFolders {
  std::filesystem::path resources;
  std::filesystem::path assets;
};

// Where a binary at `executable` finds them. An installed binary reads the copies installed with
// it, at `installedDataDir` from its own folder (../share/mergegame in the usual layout), so an
// installed tree works wherever it was put or unpacked and never reaches into the tree it was
// built from. A binary with no such copy beside it (no `assets` folder there) is the build
// tree's: it reads `built`, the build folder's resources and the source tree's assets. An empty
// executable or installedDataDir also gives `built`.
ResourceFolders ResourceFoldersFor(const std::filesystem::path& executable,
                                   const std::filesystem::path& installedDataDir,
                                   const ResourceFolders& built);

// This program's folders: its own file from /proc/self/exe, the installed layout the build was
// configured with (MERGEGAME_INSTALLED_DATA_DIR; none in builds that install nothing) and the
// build tree's folders as compiled in.
ResourceFolders GameResourceFolders();

}  // namespace app
