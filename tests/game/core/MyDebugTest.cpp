/*
 * Checks where MyDebug writes: Error puts one prefixed line on standard output, while Info and Log
 * leave both streams empty. Capture redirects the two streams around a call, so a test can also
 * assert that the other one stayed silent. The hierarchy path is checked on a small object tree.
 */
#include "game/core/MyDebug.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

using namespace game;

namespace {

struct Written {
  std::string out;
  std::string err;
};

template <class F>
Written Capture(F&& call) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  call();
  Written written;
  written.out = ::testing::internal::GetCapturedStdout();
  written.err = ::testing::internal::GetCapturedStderr();
  return written;
}

TEST(MyDebugTest, ErrorWritesThePrefixedTextOnThePlainChannel) {
  const Written written = Capture([] { MyDebug::Error("no free cell"); });
  EXPECT_EQ(written.out, "!****: no free cell\n");
  EXPECT_EQ(written.err, "");
}

TEST(MyDebugTest, InfoAndLogWriteNothing) {
  const Written written = Capture([] {
    MyDebug::Info("spawn at 2,3");
    MyDebug::Log("spawn at 2,3");
  });
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(written.err, "");
}

TEST(MyDebugTest, HierarchyPathNamesTheAncestorsRootFirst) {
  engine::GameObject canvas("Canvas");
  engine::GameObject& button = canvas.CreateChild("Panel").CreateChild("Button");
  const auto& onButton = button.AddComponent<engine::Component>();
  const auto& onCanvas = canvas.AddComponent<engine::Component>();

  EXPECT_EQ(MyDebug::GetHierarchyPath(&onButton), "Canvas/Panel/Button");
  // A root object has no ancestors, so its path is its bare name without a slash.
  EXPECT_EQ(MyDebug::GetHierarchyPath(&onCanvas), "Canvas");
  // A null component gives an empty path.
  EXPECT_EQ(MyDebug::GetHierarchyPath(nullptr), "");
}

}  // namespace
