/*
 * Fixes the JSON texts for integer lists, lists of lists and experience, in both directions.
 * Writing must give one exact, compact text, while reading accepts any valid layout of the
 * expected shape. Anything else reads as an empty optional, which callers can tell apart from an
 * empty list. The functions are called directly, without a scene or a store.
 */
#include "game/persistence/StoredJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace game;

namespace {

// An empty list still needs its brackets, alone or inside another list, because an empty text is
// refused on reading.
TEST(StoredJsonTest, ListsAreCompact) {
  EXPECT_EQ(StoredJson::IntArray(std::vector<int32_t>{5, 3}), "[5,3]");
  EXPECT_EQ(StoredJson::IntArray(std::vector<int32_t>{-1, -1}), "[-1,-1]");
  EXPECT_EQ(StoredJson::IntArray(std::vector<int32_t>{}), "[]");
  EXPECT_EQ(StoredJson::IntArrays({{2, 1, 0}, {1, 0, 0}}), "[[2,1,0],[1,0,0]]");
  EXPECT_EQ(StoredJson::IntArrays({{}, {4}}), "[[],[4]]");
}

TEST(StoredJsonTest, ExperienceIsTheLevelThenTheShortestFloat) {
  struct Case {
    Experience pair;
    const char* text;
  };
  // A whole number keeps its ".0", and 44.8f is written with the fewest digits that identify the
  // float. JSON has no infinity, so it becomes 0.0 and the text stays readable.
  for (const Case& c :
       {Case{{3, 10.0f}, R"({"level":3,"experience":10.0})"},
        Case{{1, 0.0f}, R"({"level":1,"experience":0.0})"},
        Case{{4, 44.8f}, R"({"level":4,"experience":44.8})"},
        Case{{10, 0.1f}, R"({"level":10,"experience":0.1})"},
        Case{{2, 1e30f}, R"({"level":2,"experience":1e+30})"},
        Case{{2, std::numeric_limits<float>::infinity()}, R"({"level":2,"experience":0.0})"}}) {
    EXPECT_EQ(StoredJson::ExperienceObject(c.pair), c.text);
  }
}

TEST(StoredJsonTest, WrittenExperienceReadsBackExactly) {
  // The values include fractions with no exact binary form and the largest finite float. They are
  // compared for equality, not closeness, so a single lost digit would fail.
  for (float e : {0.0f, 44.8f, 0.1f, 300.50571f, 134422.125f, 3.4028235e38f}) {
    const auto back =
        StoredJson::ParseExperience(StoredJson::ExperienceObject({7, e}), Experience(1, 0.0f));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->experience, e);
  }
}

TEST(StoredJsonTest, ExperienceReadsAnyValidObjectAndKeepsStartValuesForAbsentMembers) {
  const Experience start(1, 0.0f);
  auto read = StoredJson::ParseExperience(R"( { "experience" : 12 , "level" : 5 } )", start);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->level, 5);
  EXPECT_EQ(read->experience, 12.0f);

  read = StoredJson::ParseExperience(R"({"level":0,"experience":-3})", start);
  ASSERT_TRUE(read.has_value());  // read as stored; the experience manager repairs it
  EXPECT_EQ(read->level, 0);
  EXPECT_EQ(read->experience, -3.0f);

  // An unknown member is ignored, and the absent experience is taken from the start value.
  read = StoredJson::ParseExperience(R"({"level":6,"other":true})", start);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->level, 6);
  EXPECT_EQ(read->experience, 0.0f);

  // 1e300 fits a double but not a float, so it is held to the largest float instead of turning
  // into infinity.
  read = StoredJson::ParseExperience(R"({"level":2,"experience":1e300})", start);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->experience, std::numeric_limits<float>::max());
}

TEST(StoredJsonTest, MalformedTextsReadAsNothing) {
  const Experience start(1, 0.0f);
  // 4294967296 is 2 to the power of 32, which would turn into level 0 if it were cut to 32 bits;
  // it has to be refused instead.
  for (const char* text : {"", "not json", "[1,2]", R"({"level":"3"})", R"({"level":2.5})",
                           R"({"level":4294967296})", R"({"experience":"x"})", "{", "3"}) {
    EXPECT_FALSE(StoredJson::ParseExperience(text, start).has_value()) << text;
  }
  // 2147483648 is one more than an int32_t can hold, so the whole list is refused.
  for (const char* text : {"", "[1,", "{}", "[1.5]", "[\"1\"]", "[[1]]", "[2147483648]", "5"}) {
    EXPECT_FALSE(StoredJson::ParseIntArray(text).has_value()) << text;
  }
  // One bad entry, such as the 2 in "[[1],2]", refuses the whole text; no partial result is
  // returned.
  for (const char* text : {"", "[[1],", "[1]", "[[1],2]", "[[1.5]]", "{}"}) {
    EXPECT_FALSE(StoredJson::ParseIntArrays(text).has_value()) << text;
  }
}

TEST(StoredJsonTest, ListsReadBack) {
  EXPECT_EQ(StoredJson::ParseIntArray("[7]"), (std::vector<int32_t>{7}));
  // Spaces between the tokens are allowed, and the largest int32_t is still accepted.
  EXPECT_EQ(StoredJson::ParseIntArray(" [ -1 , 2147483647 ] "),
            (std::vector<int32_t>{-1, 2147483647}));
  EXPECT_EQ(StoredJson::ParseIntArray("[]"), (std::vector<int32_t>{}));
  EXPECT_EQ(StoredJson::ParseIntArrays("[[2,1,0],[1,0,0]]"),
            (std::vector<std::vector<int32_t>>{{2, 1, 0}, {1, 0, 0}}));
  EXPECT_EQ(StoredJson::ParseIntArrays("[[],[3]]"), (std::vector<std::vector<int32_t>>{{}, {3}}));
}

}  // namespace
