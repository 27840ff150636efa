/*
 * Saves and loads the window's size and position through a file in a temporary folder that is made
 * and removed around each test. A load with no file or a malformed one is expected to give the
 * portrait defaults, and a save that can't be written is expected to return false.
 */
#include "app/desktop/WindowPlacement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace app;

namespace {

namespace fs = std::filesystem;

struct WindowPlacementTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/mergegame-window-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string File() const { return (dir / WindowPlacement::kFileName).string(); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a Load
  // that follows.
  void Write(const std::string& text) const { std::ofstream(File()) << text; }
};

TEST_F(WindowPlacementTest, AFirstRunIsPortraitAndCentred) {
  const WindowPlacement p = WindowPlacement::Load(File());
  EXPECT_EQ(p.width, 540);
  EXPECT_EQ(p.height, 960);
  EXPECT_FALSE(p.x.has_value());
}

TEST_F(WindowPlacementTest, SizeAndPlaceComeBack) {
  WindowPlacement p;
  p.width = 1280;
  p.height = 720;
  // A window can lie partly left of or above the screen's origin, so a negative coordinate must
  // survive the round trip.
  p.x = -40;
  p.y = 100;
  ASSERT_TRUE(p.Save(File()));
  // No temporary file may stay beside the saved one.
  EXPECT_FALSE(fs::exists(File() + ".tmp"));
  const WindowPlacement back = WindowPlacement::Load(File());
  EXPECT_EQ(back.width, 1280);
  EXPECT_EQ(back.height, 720);
  EXPECT_EQ(back.x, -40);
  EXPECT_EQ(back.y, 100);
}

// One bad member discards the whole file: a width of 10 also loses its valid height, and an x
// without a y is dropped. For the repeated width, a parser that kept the last value would give
// 600, not 540.
TEST_F(WindowPlacementTest, ABrokenFileGivesTheDefaults) {
  const char* broken[] = {"{",
                          "[]",
                          R"({"width": 10, "height": 960})",
                          R"({"width": 540, "height": "tall"})",
                          R"({"width": 540, "height": 960, "x": 5})",
                          R"({"width": 540, "width": 600, "height": 960})"};
  for (const char* text : broken) {
    Write(text);
    const WindowPlacement p = WindowPlacement::Load(File());
    EXPECT_EQ(p.width, 540) << text;
    EXPECT_EQ(p.height, 960) << text;
    EXPECT_FALSE(p.x.has_value()) << text;
  }
}

TEST_F(WindowPlacementTest, AnUnwritableFolderIsReported) {
  WindowPlacement p;
  EXPECT_FALSE(p.Save((dir / "missing" / WindowPlacement::kFileName).string()));
}

}  // namespace
