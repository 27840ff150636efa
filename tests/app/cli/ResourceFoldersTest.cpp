/*
 * Checks how ResourceFoldersFor chooses between data installed near an executable and the build
 * tree's folders it is given to fall back on. The fixture gives each test a scratch folder of its
 * own, where Make lays out the tree a case needs. The executable is just a path here: no case
 * creates that file. The last test asks GameResourceFolders instead, whose answer depends on where
 * the running test binary sits.
 */
#include "app/cli/ResourceFolders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

using namespace app;

namespace {

namespace fs = std::filesystem;

class ResourceFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "resource-folders-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the string itself, so pattern holds the real
    // path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // tear-down.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // A folder or file under the scratch folder; a name ending in "/" is a folder.
  void Make(const std::string& name) {
    const fs::path path = root_ / name;
    if (name.back() == '/') {
      fs::create_directories(path);
    } else {
      // An ofstream does not create missing folders, so the parents have to exist first.
      fs::create_directories(path.parent_path());
      std::ofstream(path) << "x";
    }
  }

  fs::path root_;
  // Nothing here creates these folders; the tests only compare the paths, which must come back
  // unchanged.
  const ResourceFolders built_{"/build/tree/resources", "/source/tree/assets"};
};

TEST_F(ResourceFoldersTest, InstalledCopyBesideTheBinaryWinsOverTheBuildTree) {
  struct Case {
    const char* what;
    std::vector<std::string> made;  // under the scratch folder
    const char* executable;         // under the scratch folder
    const char* installedDataDir;   // relative to the executable's folder
    const char* expected;           // data folder under the scratch folder; null: the build tree
  };
  const Case cases[] = {
      {"the usual layout",
       {"share/mergegame/assets/"},
       "bin/mergegame",
       "../share/mergegame",
       "share/mergegame"},
      {"installed without generated resources still reads its own assets",
       {"share/mergegame/assets/config/lumenta.json"},
       "bin/mergegame",
       "../share/mergegame",
       "share/mergegame"},
      {"another data folder the build was configured with",
       {"usr/share/games/mergegame/assets/"},
       "usr/games/mergegame",
       "../share/games/mergegame",
       "usr/share/games/mergegame"},
      {"a build-tree binary: nothing beside it",
       {"release/"},
       "release/mergegame",
       "../share/mergegame",
       nullptr},
      {"a data folder without assets is no installed copy",
       {"share/mergegame/resources/"},
       "bin/mergegame",
       "../share/mergegame",
       nullptr},
      {"assets that are a file, not a folder",
       {"share/mergegame/assets"},
       "bin/mergegame",
       "../share/mergegame",
       nullptr},
      {"a build that installs nothing", {"share/mergegame/assets/"}, "bin/mergegame", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from an empty folder; otherwise assets left by an earlier case would look
    // like an installed copy to the cases that expect the build tree.
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const std::string& name : c.made) {
      Make(name);
    }
    const ResourceFolders found =
        ResourceFoldersFor(root_ / c.executable, c.installedDataDir, built_);
    if (c.expected == nullptr) {
      EXPECT_EQ(found.resources, built_.resources);
      EXPECT_EQ(found.assets, built_.assets);
    } else {
      // Paths are compared by their parts, so the result must have its dots resolved: "bin" joined
      // with "../share/mergegame" has to come back as "share/mergegame".
      const fs::path data = (root_ / c.expected).lexically_normal();
      // Both folders come from the same data folder, even in the cases where no resources folder
      // was made.
      EXPECT_EQ(found.resources, data / "resources");
      EXPECT_EQ(found.assets, data / "assets");
    }
  }
}

TEST_F(ResourceFoldersTest, UnknownExecutableReadsTheBuildTree) {
  Make("share/mergegame/assets/");
  // The first argument is an empty path. The installed assets made above would be found from
  // bin/mergegame, so it is the missing executable that decides.
  const ResourceFolders found = ResourceFoldersFor({}, "../share/mergegame", built_);
  EXPECT_EQ(found.assets, built_.assets);
}

// The test binary sits in the build folder, where nothing is installed: it must read the build
// tree exactly as before.
TEST_F(ResourceFoldersTest, ThisBuildTreeReadsItsCompiledInFolders) {
  const ResourceFolders found = GameResourceFolders();
  EXPECT_EQ(found.resources, fs::path(MERGEGAME_RESOURCE_DIR));
  EXPECT_EQ(found.assets, fs::path(MERGEGAME_ASSET_DIR));
}

}  // namespace
