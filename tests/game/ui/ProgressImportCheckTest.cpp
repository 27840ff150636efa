/*
 * Checks which imported progress files are accepted and how the others are turned down. The check
 * returns an empty optional for a usable file, otherwise a refusal with a term that names the kind
 * of problem and a detail text. The tests feed it files built in memory, in JSON or deliberately
 * not.
 */
#include "game/ui/ProgressImportCheck.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

// Stands for a file that was read successfully; a file that failed to load is built by hand in the
// test instead.
engine::ImportedProgress Read(std::string text) {
  engine::ImportedProgress file;
  file.read = true;
  file.text = std::move(text);
  return file;
}

TEST(ProgressImportCheckTest, AnExportOfAPlayedGameIsTaken) {
  EXPECT_FALSE(CheckProgressImport(
      Read(R"({"coins":"12","field_rows":"3,3,3,","multiplier":2,"tutorial_complete":1})")));
  // A single known key is enough, and blanks or line breaks around the object are allowed.
  EXPECT_FALSE(CheckProgressImport(Read(" \n{\"last_save_time\":\"-8585\"}\n")));
}

TEST(ProgressImportCheckTest, EveryKindOfBadFileIsRefusedWithItsReason) {
  // The read flag is left unset here, and the error text must turn up in the refusal's detail.
  engine::ImportedProgress unreadable;
  unreadable.error = "NotReadableError: the file changed";
  engine::ImportedProgress tooLargeUnread;
  tooLargeUnread.tooLarge = true;
  tooLargeUnread.error = "the file is 104857600 bytes";
  struct Case {
    const char* why;
    engine::ImportedProgress file;
    const char* term;
    const char* fragment;
  };
  // One bad value refuses the whole file even when "coins" beside it is fine. The oversized text
  // has 2097152 digits against a limit of 1048576 bytes. The binary row passes its length of 10,
  // as the string would otherwise end at the first zero byte. 4294967296 is 2 to the power of 32,
  // too big for 32 bits.
  const Case cases[] = {
      {"unreadable", unreadable, "import_unreadable", "NotReadableError"},
      {"too large, not read", tooLargeUnread, "import_too_large", "104857600"},
      {"too large, read", Read("{\"coins\":\"" + std::string(2u << 20, '1') + "\"}"),
       "import_too_large", "bytes, more than 1048576"},
      {"empty", Read(""), "import_empty", "no text"},
      {"blank", Read(" \r\n\t"), "import_empty", "no text"},
      {"not JSON", Read("coins=12"), "import_not_json", "not valid JSON"},
      {"half a file", Read(R"({"coins":"12","field_rows":)"), "import_not_json", "not valid JSON"},
      {"binary", Read(std::string("\x89PNG\r\n\x1a\n\0\0", 10)), "import_not_json",
       "not valid JSON"},
      {"repeated key", Read(R"({"coins":"12","coins":"9000"})"), "import_repeated_key",
       "\"coins\" appears twice"},
      {"an array", Read(R"([{"coins":"12"}])"), "import_not_progress", "not an object"},
      {"a string", Read(R"("coins")"), "import_not_progress", "not an object"},
      {"a float", Read(R"({"coins":"12","multiplier":2.5})"), "import_wrong_value",
       "\"multiplier\""},
      {"a boolean", Read(R"({"coins":"12","option_sound":true})"), "import_wrong_value",
       "a boolean"},
      {"null", Read(R"({"coins":null})"), "import_wrong_value", "null"},
      {"nested", Read(R"({"coins":{"value":"12"}})"), "import_wrong_value", "an object"},
      {"out of range", Read(R"({"multiplier":4294967296})"), "import_wrong_value",
       "32-bit integer range"},
      {"no game key", Read(R"({"name":"my settings","version":"2"})"), "import_not_progress",
       "none of the game's progress keys"},
      {"empty object", Read("{}"), "import_not_progress", "none of the game's progress keys"},
  };
  for (const Case& c : cases) {
    const std::optional<ImportRefusal> refusal = CheckProgressImport(c.file);
    // Has to stop the test on failure, since the lines below read the refusal through the
    // optional.
    ASSERT_TRUE(refusal) << c.why;
    EXPECT_EQ(refusal->term, c.term) << c.why;
    EXPECT_NE(refusal->detail.find(c.fragment), std::string::npos)
        << c.why << ": " << refusal->detail;
  }
}

}  // namespace
