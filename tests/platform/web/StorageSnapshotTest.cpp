/*
 * Checks that a store's values survive being turned into one text and read back, and that a text
 * which is not a complete snapshot changes nothing. The valid cases go through
 * EncodeStorageSnapshot and then DecodeStorageSnapshot, so they pin the agreement of the two and
 * not the exact text. The refusals feed mostly handwritten JSON to the decoder alone, which ties
 * them to the format name, version and member names spelled out there.
 */
#include "platform/web/StorageSnapshot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::DecodeStorageSnapshot;
using platform::EncodeStorageSnapshot;
using platform::StoredValues;

TEST(StorageSnapshotTest, ValuesKeepTheirKindAndBytesThroughATextOfAscii) {
  StoredValues values;
  values["coins"] = std::string("12.5");
  values["multiplier"] = int32_t{2};
  values["number_as_text"] = std::string("7");
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
  // literal would give a wider type, or an unsigned one, before the braces.
  values["lowest"] = int32_t{-2147483647 - 1};
  values["highest"] = int32_t{2147483647};
  values["empty"] = std::string();
  values["unicode \xE2\x98\x85"] = std::string("\xF0\x9F\x8C\x8D \"quoted\"\n");
  values["not utf-8 \xFF"] = std::string("value");
  // The explicit length keeps the zero byte and the z after it; built from the bare literal, the
  // string would end after two bytes. The key below needs its 7 for the same reason.
  values["bad value"] = std::string("\xC0\xAF\x00z", 4);
  values[std::string("nul\0key", 7)] = int32_t{5};

  const std::string text = EncodeStorageSnapshot(values);
  for (const char c : text) {
    // Printable ASCII only, so the line break and the bytes above 0x7E put in above must come out
    // escaped or in another form.
    ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F)
        << text;
  }
  StoredValues back;
  std::string error;
  ASSERT_TRUE(DecodeStorageSnapshot(text, back, error)) << error;
  // Equality also compares the kind held: the text "7" and the integer 7 would differ here.
  EXPECT_EQ(back, values);
  EXPECT_EQ(std::get<std::string>(back["number_as_text"]), "7");
  EXPECT_EQ(std::get<int32_t>(back["multiplier"]), 2);
}

TEST(StorageSnapshotTest, AnEmptyStoreIsASnapshotToo) {
  // Starts with an entry so that a decoder which merged into the map, instead of replacing it,
  // would fail.
  StoredValues back{{"stale", int32_t{1}}};
  std::string error;
  ASSERT_TRUE(DecodeStorageSnapshot(EncodeStorageSnapshot({}), back, error)) << error;
  EXPECT_TRUE(back.empty());
}

TEST(StorageSnapshotTest, AnythingButACompleteSnapshotIsRefusedAndLoadsNothing) {
  const std::string good = EncodeStorageSnapshot({{"coins", std::string("5")}});
  struct Case {
    const char* why;
    std::string text;
    const char* fragment;
  };
  // Each fragment is only a part of the expected message. The integers out of range miss the
  // 32-bit limits by one, and in "key twice" the hex key 61 is the letter a, already present under
  // "values".
  const Case cases[] = {
      {"empty", "", "not a progress snapshot"},
      {"truncated", good.substr(0, good.size() - 3), "not a progress snapshot"},
      {"another page's value", "hello", "not a progress snapshot"},
      {"an array", "[1,2]", "not a JSON object"},
      {"the dump's form, not a snapshot", R"({"coins":"5"})", "not a progress snapshot of this"},
      {"wrong format", R"({"format":"other","version":1,"values":{}})", "of this game"},
      {"newer version", R"({"format":"mergegame-store","version":2,"values":{}})",
       "another version (2"},
      {"no version", R"({"format":"mergegame-store","values":{}})", "another version (none"},
      {"no values", R"({"format":"mergegame-store","version":1})", "without \"values\""},
      {"unknown member", R"({"format":"mergegame-store","version":1,"values":{},"x":1})",
       "unknown member \"x\""},
      {"values not an object", R"({"format":"mergegame-store","version":1,"values":[]})",
       "\"values\" is not an object"},
      {"repeated key", R"({"format":"mergegame-store","version":1,"values":{"a":1,"a":2}})",
       "appears twice"},
      {"a float", R"({"format":"mergegame-store","version":1,"values":{"a":1.5}})",
       "neither a string nor a 32-bit integer"},
      {"a boolean", R"({"format":"mergegame-store","version":1,"values":{"a":true}})",
       "neither a string"},
      {"null", R"({"format":"mergegame-store","version":1,"values":{"a":null}})",
       "neither a string"},
      {"out of range", R"({"format":"mergegame-store","version":1,"values":{"a":2147483648}})",
       "neither a string"},
      {"below range", R"({"format":"mergegame-store","version":1,"values":{"a":-2147483649}})",
       "neither a string"},
      {"odd hex", R"({"format":"mergegame-store","version":1,"values":{},"bytes":{"6":"00"}})",
       "not a hex key"},
      {"not hex", R"({"format":"mergegame-store","version":1,"values":{},"bytes":{"61":"zz"}})",
       "neither hex text nor an integer"},
      {"key twice",
       R"({"format":"mergegame-store","version":1,"values":{"a":1},"bytes":{"61":"00"}})",
       "stored twice"},
      {"deep", std::string(200, '[') + std::string(200, ']'), "nested deeper"},
      // The reader quotes a repeated key as it decoded it, escapes and all.
      {"a repeated key with a line break",
       R"({"format":"mergegame-store","version":1,"values":{"a\nb":1,"a\nb":2}})",
       R"(key "a\x0ab" appears twice)"},
      {"a repeated member with a carriage return",
       R"({"format":"mergegame-store","\r\n":0,"\r\n":1,"version":1,"values":{}})",
       R"(key "\x0d\x0a" appears twice)"},
  };
  for (const Case& c : cases) {
    StoredValues out{{"kept", int32_t{1}}};
    std::string error;
    EXPECT_FALSE(DecodeStorageSnapshot(c.text, out, error)) << c.why;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.why << ": " << error;
    // The message must stay on one line even when it quotes a key holding a line break, as the
    // last two cases do.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.why;
    // A refusal must leave the caller's map as it was, even where a valid entry precedes the bad
    // one, as with the repeated key.
    EXPECT_EQ(out, (StoredValues{{"kept", int32_t{1}}})) << c.why;
  }
}

}  // namespace
