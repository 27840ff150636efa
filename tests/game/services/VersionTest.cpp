/*
 * Pins how the version label is put together: the application version, a dot, the text of the
 * teamcitybuildnumber resource and, in development builds, a closing "d". The fixture cases call
 * the static Label directly on a temporary resource root, while the last case lets the component
 * fill a Text through a scene start.
 */
#include "game/services/Version.h"

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/services/ApplicationInfo.h"
#include "engine/services/Resources.h"
#include "engine/ui/Text.h"

using namespace game;

namespace {

using services_test::TempDir;
using services_test::WriteBytes;

class VersionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    info.version = "1.4";
    info.isDevelopmentBuild = false;
  }

  TempDir dir;
  // Built from the path of dir, so dir must stay declared above it: members are constructed in
  // declaration order.
  engine::Resources resources{{dir.path()}};
  engine::ApplicationInfo info;
};

TEST_F(VersionTest, ShowsVersionDotBuildNumber) {
  WriteBytes(dir / "teamcitybuildnumber", "312");
  EXPECT_EQ(Version::Label(info, resources), "1.4.312");
  info.isDevelopmentBuild = true;
  EXPECT_EQ(Version::Label(info, resources), "1.4.312d");
}

TEST_F(VersionTest, UsesTheWholeResourceText) {
  WriteBytes(dir / "teamcitybuildnumber", "2024.7-rc");
  EXPECT_EQ(Version::Label(info, resources), "1.4.2024.7-rc");
}

TEST_F(VersionTest, MissingBuildNumberLeavesItEmpty) {
  // No file was written, so only the number drops out; the dot before it stays.
  EXPECT_EQ(Version::Label(info, resources), "1.4.");
  info.isDevelopmentBuild = true;
  EXPECT_EQ(Version::Label(info, resources), "1.4.d");
}

TEST(VersionComponentTest, StartSetsTheLabelOfItsObject) {
  TempDir dir;
  WriteBytes(dir / "teamcitybuildnumber", "312");
  engine::App app;
  app.resources().AddRoot(dir.path());
  app.info().version = "1.4";
  app.info().isDevelopmentBuild = true;

  engine::Scene scene(app, 0, "menu");
  engine::GameObject& labelled = scene.CreateObject("Version");
  auto& text = labelled.AddComponent<engine::Text>();
  labelled.AddComponent<Version>();
  scene.CreateObject("Bare").AddComponent<Version>();  // no label: nothing to set
  scene.Start();
  scene.RunStarts();
  EXPECT_EQ(text.text(), "1.4.312d");
}

}  // namespace
