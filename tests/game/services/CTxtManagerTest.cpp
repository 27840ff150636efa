/*
 * Exercises reading, writing and JSON loading of text files against real files in a temporary
 * folder. Raw bytes are put in place or read back by the helpers, so the manager is checked
 * against the disk and not against itself. Reading turns the bytes into UTF-8 lines and LoadJson
 * works on such text. Failures come back as an empty optional or false, together with a line on
 * standard output, which Logged captures.
 */
#include "game/services/CTxtManager.h"

#include <gtest/gtest.h>

#include <string>

#include "ServicesTestSupport.h"

using namespace game;

namespace {

using services_test::ReadBytes;
using services_test::TempDir;
using services_test::WriteBytes;
using namespace std::string_literals;

// The plain log lines a call wrote (MyDebug errors go to the ordinary channel).
template <class F>
std::string Logged(F&& call) {
  ::testing::internal::CaptureStdout();
  // The call has to run between the start and the end of the capture, and captures cannot be
  // nested, so a call passed in must not use Logged itself.
  call();
  return ::testing::internal::GetCapturedStdout();
}

class CTxtManagerTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(CTxtManagerTest, ReadOfMissingFileGivesNoneAndLogsThenWriteCreatesIt) {
  const auto path = dir / "save.txt";
  // Holds a value at first, so the empty result below proves that Read was run and assigned.
  std::optional<std::string> text = "unset";
  const std::string log = Logged([&] { text = CTxtManager::Read(path); });
  EXPECT_FALSE(text.has_value());
  EXPECT_EQ(log, "!****: txt: cannot read " + path.string() + ": No such file or directory\n");

  EXPECT_TRUE(CTxtManager::Write(path, "a\nb"));
  // The text was written without a final newline; Read ends the last line itself, so what is read
  // back is one character longer than what was written.
  EXPECT_EQ(CTxtManager::Read(path), "a\nb\n");
}

TEST_F(CTxtManagerTest, WriteReplacesTheWholeContentWithoutAMark) {
  const auto path = dir / "out.txt";
  ASSERT_TRUE(CTxtManager::Write(path, "a much longer first content"));
  // Shorter than the first content, so leftovers of the old file would show up in the byte
  // comparison.
  ASSERT_TRUE(CTxtManager::Write(path, "\xC3\xA9t\xC3\xA9"));  // "été"
  EXPECT_EQ(ReadBytes(path), "\xC3\xA9t\xC3\xA9");
  ASSERT_TRUE(CTxtManager::Write(path, ""));
  EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(CTxtManagerTest, FailuresAreLoggedAndReported) {
  bool written = true;
  std::optional<std::string> text;
  const std::string log = Logged([&] {
    written = CTxtManager::Write(dir / "no-such-folder" / "x.txt", "x");
    // The failure comes from the read and not from the opening, so checking the open alone would
    // miss it.
    text = CTxtManager::Read(dir.path());  // a folder opens but cannot be read
  });
  EXPECT_FALSE(written);
  EXPECT_FALSE(text.has_value());
  EXPECT_NE(log.find("!****: txt: cannot write "), std::string::npos) << log;
  EXPECT_NE(log.find("!****: txt: cannot read " + dir.path().string() + ": Is a directory"),
            std::string::npos)
      << log;
}

struct ReadCase {
  const char* name = "";
  std::string bytes;
  std::string text;
};

class ReadTest : public CTxtManagerTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, GivesLinesEachEndedByNewline) {
  const auto path = dir / "in.txt";
  WriteBytes(path, GetParam().bytes);
  // An absent file and an empty one differ: the Empty case expects a present but empty string, not
  // an empty optional.
  EXPECT_EQ(CTxtManager::Read(path), GetParam().text);
}

// The UTF-32 little-endian mark begins with the two bytes of the UTF-16 one, so the longer mark
// has to be tested first. In the surrogate pair case D83D and DE00 join to U+1F600, four bytes in
// UTF-8. A lone D83D becomes the replacement character EF BF BD, and the x after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTest,
    ::testing::Values(ReadCase{"Empty", "", ""}, ReadCase{"NoFinalNewline", "a", "a\n"},
                      ReadCase{"FinalNewline", "a\n", "a\n"}, ReadCase{"OnlyNewline", "\n", "\n"},
                      ReadCase{"MixedEndings", "a\r\nb\rc\n\nd", "a\nb\nc\n\nd\n"},
                      ReadCase{"CarriageReturnLast", "a\r", "a\n"},
                      ReadCase{"Utf8MarkLeftOut", "\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}\n"},
                      ReadCase{"Utf8MarkOnly", "\xEF\xBB\xBF", ""},
                      ReadCase{"Utf16LittleEndian", "\xFF\xFEh\0i\0\n\0"s, "hi\n"},
                      ReadCase{"Utf16BigEndian", "\xFE\xFF\0h\0\xE9"s, "h\xC3\xA9\n"},
                      ReadCase{"Utf16SurrogatePair", "\xFF\xFE\x3D\xD8\x00\xDE"s,
                               "\xF0\x9F\x98\x80\n"},
                      ReadCase{"Utf16LoneSurrogate", "\xFF\xFE\x3D\xD8x\0"s, "\xEF\xBF\xBDx\n"},
                      ReadCase{"Utf32LittleEndian", "\xFF\xFE\0\0\xAC\x20\0\0"s, "\xE2\x82\xAC\n"},
                      ReadCase{"Utf32BigEndian", "\0\0\xFE\xFF\0\0\0A"s, "A\n"},
                      // No mark: the bytes are taken as UTF-8 as they stand.
                      ReadCase{"PlainUtf8", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9\n"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(CTxtManagerTest, LoadJsonParsesTheText) {
  const auto path = dir / "config.json";
  // The mark and the mixed line ending check that the JSON parser gets the converted text.
  WriteBytes(path, "\xEF\xBB\xBF{\"a\": 1,\r\n \"b\": [2, 3]}");
  const std::optional<nlohmann::json> json = CTxtManager::LoadJson(path);
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(*json, nlohmann::json::parse(R"({"a":1,"b":[2,3]})"));
}

TEST_F(CTxtManagerTest, LoadJsonGivesNoneForUnreadableOrInvalidText) {
  const auto bad = dir / "bad.json";
  WriteBytes(bad, "{\"a\": ");
  // A JSON null is still a value inside the optional, so both start filled and must be emptied by
  // the calls.
  std::optional<nlohmann::json> missing = nlohmann::json{};
  std::optional<nlohmann::json> invalid = nlohmann::json{};
  const std::string log = Logged([&] {
    missing = CTxtManager::LoadJson(dir / "missing.json");
    invalid = CTxtManager::LoadJson(bad);
  });
  EXPECT_FALSE(missing.has_value());
  EXPECT_FALSE(invalid.has_value());
  EXPECT_NE(log.find("!****: txt: cannot read "), std::string::npos) << log;
  EXPECT_NE(log.find("!****: txt: cannot parse " + bad.string() + ": "), std::string::npos) << log;
}

}  // namespace
