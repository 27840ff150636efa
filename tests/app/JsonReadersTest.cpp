/*
 * Feeds the same awkward JSON texts to each reader in one table and checks that a refusal comes
 * back as a false result with a one-line reason, never as an exception. The later tests turn to
 * the shared parser under engine: the wording of its faults, the exact nesting limit, repeated
 * keys and the check of the root's kind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "engine/json/StrictJson.h"
#include "engine/services/Localization.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "game/core/GameConfig.h"
#include "game/persistence/StoredJson.h"
#include "game/shops/Commodity.h"
#include "game/shops/CommodityCatalog.h"
#include "game/ui/SkinContainer.h"

using namespace game;
using namespace app;

namespace {

// Nested(2, "7") gives [[7]]. With an empty inner text the innermost array is empty, and the depth
// is still the number of brackets.
std::string Nested(int depth, const std::string& inner) {
  return std::string(static_cast<size_t>(depth), '[') + inner + std::string(depth, ']');
}

// Every reader of outside JSON, reduced to "accepted or not, and the error text".
struct Reader {
  const char* name;
  // Returns whether the text was accepted; the second argument receives the reason, which the
  // tests look at only after a refusal.
  std::function<bool(const std::string&, std::string&)> read;
};

// A reader added here is covered by both table tests. Each call parses into a fresh target, so one
// text cannot affect the result of the next.
std::vector<Reader> Readers() {
  return {
      {"strict",
       [](const std::string& t, std::string& e) {
         nlohmann::json j;
         return engine::ParseStrictJson(t, j, e);
       }},
      {"script",
       [](const std::string& t, std::string& e) {
         std::vector<ScriptStep> steps;
         return ParseScript(t, steps, e);
       }},
      {"import",
       [](const std::string& t, std::string& e) {
         auto store = engine::KeyValueStore::InMemory();
         return engine::ImportStoreJson(*store, t, e);
       }},
      {"settings",
       [](const std::string& t, std::string& e) {
         GameConfig config;
         return ParseGameConfig(t, "s.json", config, e);
       }},
      {"commodity",
       [](const std::string& t, std::string& e) {
         Commodity c;
         return ParseCommodity(t, "c.json", "c", c, e);
       }},
      {"skin",
       [](const std::string& t, std::string& e) {
         SkinContainer skin;
         return ParseSkinContainer(t, "k.json", skin, e);
       }},
      {"localisation",
       [](const std::string& t, std::string& e) {
         engine::Localization table;
         // This reader gives no reason of its own, so a fixed word stands in to satisfy the check
         // that a refusal has a text. Only its acceptance is really tested; the same goes for the
         // stored list below.
         e = "refused";
         return table.LoadFromText(t, "English");
       }},
      {"stored list",
       [](const std::string& t, std::string& e) {
         e = "refused";
         return StoredJson::ParseIntArrays(t).has_value();
       }},
  };
}

// 1e400 is well-formed JSON but exceeds the largest double, about 1.8e308. The parser reports that
// as an out-of-range error rather than a parse error, so a reader that catches only the latter
// would let it escape. The 200 nested arrays are well formed too and must fail for their depth
// alone, while the very deep texts would strain a reader that recurses without a limit.
TEST(JsonReaders, NumbersBeyondTheDoubleRangeAndDeepNestingAreRefusedWithOneLine) {
  const std::vector<std::string> hostile = {
      R"({"a": 1e400})", R"([{"frames": -1e400}])", Nested(200, "1"),
      Nested(47500, ""), std::string(30000, '{'),
  };
  for (const Reader& reader : Readers()) {
    for (const std::string& text : hostile) {
      std::string error;
      // Starts as true so that a reader that throws also fails the acceptance check.
      bool accepted = true;
      EXPECT_NO_THROW(accepted = reader.read(text, error)) << reader.name;
      EXPECT_FALSE(accepted) << reader.name << ": " << text.substr(0, 40);
      EXPECT_FALSE(error.empty()) << reader.name;
      EXPECT_EQ(error.find('\n'), std::string::npos) << reader.name << ": " << error;
    }
  }
}

// The doubled backslashes put JSON escapes in the texts, so each text is a single line, but its
// decoded key or value holds a real line break or escape character. An error that quotes the
// decoded form must not pass these on.
TEST(JsonReaders, ErrorsThatQuoteTheTextStayOneLine) {
  const std::vector<std::string> quoting = {
      "{\"a\\nb\": 1}",
      "{\"type\": \"MULTIP\\nER_FOR_COINS\", \"price\": 3}",
      "[{\"a\\u001bb\": 1}]",
      "{\"edition\": \"x\\ny\"}",
      // A repeated key is quoted by the reader itself, with the line break its escape makes.
      "{\"In\\nimate\": \"1\", \"In\\nimate\": \"2\"}",
  };
  for (const Reader& reader : Readers()) {
    for (const std::string& text : quoting) {
      std::string error;
      // Some readers may rightly accept some of these texts: the first is valid JSON for the
      // strict one. Only refusals have a line to check.
      if (!reader.read(text, error)) {
        EXPECT_EQ(error.find('\n'), std::string::npos) << reader.name << ": " << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << reader.name << ": " << error;
      }
    }
  }
}

TEST(JsonReaders, TheReaderNamesTheFault) {
  nlohmann::json j;
  std::string error;
  ASSERT_FALSE(engine::ParseStrictJson(R"({"a": 1e400})", j, error));
  EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
  // One level past the limit; the next test reads a text exactly at it, so the two together pin
  // the boundary.
  ASSERT_FALSE(engine::ParseStrictJson(Nested(engine::kMaxJsonDepth + 1, ""), j, error));
  EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
}

TEST(JsonReaders, NestingUpToTheLimitStillReads) {
  nlohmann::json j;
  std::string error;
  ASSERT_TRUE(engine::ParseStrictJson(Nested(engine::kMaxJsonDepth, "7"), j, error)) << error;
  // Steps one array inward per level until the 7 is reached, which shows that the whole depth was
  // kept. The pointer leads into j, so it must not be used after j is parsed again below.
  const nlohmann::json* inner = &j;
  for (int i = 0; i < engine::kMaxJsonDepth; ++i) {
    ASSERT_TRUE(inner->is_array());
    inner = &(*inner)[0];
  }
  EXPECT_EQ(*inner, 7);
  // The lenient reader keeps the last of two equal keys, the strict one refuses them.
  ASSERT_TRUE(engine::ParseJsonText(R"({"a":1,"a":2})", j, error));
  EXPECT_EQ(j["a"], 2);
  EXPECT_FALSE(engine::ParseStrictJson(R"({"a":1,"a":2})", j, error));
}

TEST(JsonReaders, TheKindCheckKeepsTheParsersLineAndNamesAMismatchInTheReadersWords) {
  using engine::JsonKind;
  struct Case {
    const char* text;
    JsonKind kind;
    bool accepted;
    // The exact line expected, empty when the text is accepted. Null means the wording is the
    // parser's, and only its prefix is checked.
    const char* error;
  };
  const Case cases[] = {
      {R"({"a": 1})", JsonKind::Object, true, ""},
      {"[1, 2]", JsonKind::Array, true, ""},
      {"[1, 2]", JsonKind::Object, false, "wrong kind"},
      {R"({"a": 1})", JsonKind::Array, false, "wrong kind"},
      {"7", JsonKind::Object, false, "wrong kind"},
      {R"({"a":1,"a":2})", JsonKind::Object, false, "key \"a\" appears twice in one object"},
      {"[1,", JsonKind::Array, false, nullptr},
  };
  for (const Case& c : cases) {
    nlohmann::json j;
    std::string error;
    // A fault in the text takes precedence over the kind: the repeated key is reported as such
    // although its root is an object as asked, and the cut-off array never gets the mismatch line.
    EXPECT_EQ(engine::ParseStrictJsonOf(c.text, c.kind, "wrong kind", j, error), c.accepted)
        << c.text;
    if (c.error != nullptr) {
      EXPECT_EQ(error, c.error) << c.text;
    } else {
      // A text that is not JSON keeps the parser's own reason, never the mismatch line.
      EXPECT_TRUE(error.starts_with("not valid JSON: ")) << c.text << ": " << error;
    }
  }
}

}  // namespace
