/*
 * Turns the arguments into one action and an exit status. Each test returns once it applies, so
 * their order decides which request wins: --help beats --version, and both answer before the data
 * folder is worked out, so they work without one. The store commands come last, on the store
 * opened in that folder.
 */
#include "app/Launcher.h"

#include <cstdio>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/StoreCommands.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/Version.h"

namespace {

engine::Resources GameResources() {
  engine::Resources resources;
  resources.AddRoot(MERGEGAME_RESOURCE_DIR);
  resources.AddRoot(MERGEGAME_ASSET_DIR);
  return resources;
}

}  // namespace

int RunMergegame(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, cl, error)) {
    std::fprintf(stderr, "mergegame: %s\n", error.c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  const engine::Resources resources = GameResources();
  if (cl.version) {
    engine::ApplicationInfo info;
    std::printf("%s\n", Version::Label(info, resources).c_str());
    return 0;
  }
  // An explicit --data-dir wins; otherwise the environment decides, and an empty result means it
  // offered no usable folder.
  const std::string dataDir = cl.dataDir.empty() ? DefaultDataDir(cl.edition) : cl.dataDir;
  if (dataDir.empty()) {
    std::fprintf(stderr, "mergegame: no data folder: set --data-dir, XDG_DATA_HOME or HOME\n");
    return 2;
  }
  if (cl.dumpStore || cl.importStore) {
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::OpenFile(dataDir);
    if (cl.dumpStore) {
      return DumpStoreCommand(*store);
    }
    // The dump has returned by now because it only reads. An import needs a store that keeps what
    // is written.
    if (!store->IsPersistent()) {
      std::fprintf(stderr, "mergegame: cannot import: the store in %s cannot be written\n",
                   dataDir.c_str());
      return 2;
    }
    return ImportStoreCommand(*store, *cl.importStore);
  }
  std::fprintf(stderr,
               "mergegame: this build has no front end yet; use --dump-store, --import-store, "
               "--version or --help\n");
  return 2;
}
