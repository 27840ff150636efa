/*
 * Saves and loads small text files in a temporary folder made for each test, and checks what
 * failures return and print.
 */
#include "game/persistence/FileManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

using namespace game;

namespace {

class FileManagerTest : public ::testing::Test {
 protected:
  FileManagerTest() {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/filemanager-test-XXXXXX";
    if (const char* made = mkdtemp(pattern)) {
      dir = made;
    }
  }
  ~FileManagerTest() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string dir;
};

TEST_F(FileManagerTest, WritesReplaceTheFileAndReadGivesItBack) {
  const std::string path = dir + "/notes.txt";
  ASSERT_TRUE(FileManager::SaveTextFile(path, "first version, longer\n"));
  // A shorter second text shows that nothing of the longer first one remains.
  ASSERT_TRUE(FileManager::SaveTextFile(path, "h\xC3\xA9llo\n"));
  EXPECT_EQ(FileManager::LoadTextFile(path), "h\xC3\xA9llo\n");
  // The three leading bytes are the UTF-8 byte order mark, which loading drops.
  ASSERT_TRUE(FileManager::SaveTextFile(path, "\xEF\xBB\xBFmarked"));
  EXPECT_EQ(FileManager::LoadTextFile(path), "marked");
}

TEST_F(FileManagerTest, AMissingFileGivesNothingAndSaysSo) {
  const std::string path = dir + "/absent.txt";
  testing::internal::CaptureStdout();
  EXPECT_EQ(FileManager::LoadTextFile(path), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "!****: File doeas not exist: " + path + "\n");
}

TEST_F(FileManagerTest, AFolderCanNeitherBeReadNorWritten) {
  // These failures are reported on stderr, while a missing file is reported on stdout.
  testing::internal::CaptureStderr();
  EXPECT_EQ(FileManager::LoadTextFile(dir), std::nullopt);
  EXPECT_FALSE(FileManager::SaveTextFile(dir, "x"));
  EXPECT_FALSE(FileManager::SaveTextFile(dir + "/no/such/folder/file.txt", "x"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "file: cannot read " + dir + "\nfile: cannot write " + dir + "\nfile: cannot write " +
                dir + "/no/such/folder/file.txt\n");
}

}  // namespace
