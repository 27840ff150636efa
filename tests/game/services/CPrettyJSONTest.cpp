/*
 * Checks a formatter that indents JSON text character by character, by four spaces a level,
 * without parsing it. Each case pairs a compact text with the exact output, and one parameterized
 * test compares the two. The cases centre on knowing when a character lies inside a string, since
 * brackets, commas and colons there must stay as they are.
 */
#include "game/services/CPrettyJSON.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

struct Case {
  const char* name = "";
  std::string compact;
  std::string pretty;
};

class FormatJsonTest : public ::testing::TestWithParam<Case> {};

TEST_P(FormatJsonTest, Indents) {
  EXPECT_EQ(CPrettyJSON::FormatJson(GetParam().compact), GetParam().pretty);
}

// Existing blanks are kept beside the added ones: in WhiteSpaceStays the four spaces of indent and
// the original one make five before the name, and the colon's added space makes two.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatJsonTest,
    ::testing::Values(
        Case{"ObjectWithArray", R"({"a":1,"b":[2,3]})",
             "{\n"
             "    \"a\": 1,\n"
             "    \"b\": [\n"
             "        2,\n"
             "        3\n"
             "    ]\n"
             "}"},
        Case{"EmptyObject", "{}", "{\n    \n}"}, Case{"Empty", "", ""},
        Case{"PunctuationInsideStrings", R"({"s":"a,b:[c]{"})", "{\n    \"s\": \"a,b:[c]{\"\n}"},
        Case{"EscapedQuoteStaysInside", R"({"s":"say \"hi\", ok","t":1})",
             "{\n    \"s\": \"say \\\"hi\\\", ok\",\n    \"t\": 1\n}"},
        // Two backslashes escape each other: the quote after them ends the string.
        Case{"EvenBackslashesEndTheString", R"({"s":"C:\\","t":[1]})",
             "{\n    \"s\": \"C:\\\\\",\n    \"t\": [\n        1\n    ]\n}"},
        Case{"OddBackslashesEscape", R"(["a\\\",b"])", "[\n    \"a\\\\\\\",b\"\n]"},
        Case{"WhiteSpaceStays", R"({ "a" : 1 })", "{\n     \"a\" :  1 \n}"},
        Case{"NestedEmptyArray", R"([[],{}])",
             "[\n    [\n        \n    ],\n    {\n        \n    }\n]"},
        // Not well formed: a stray closing bracket indents nothing instead of going negative.
        Case{"StrayClosingBracket", "]}", "\n]\n}"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
