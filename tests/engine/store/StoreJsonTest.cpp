/*
 * Checks the way from a store to JSON text and back. Dumping gives one compact object sorted by
 * key; importing replaces the whole content and flushes it. A refused import leaves the content,
 * the dirty state and the backend as they were, and its error text also goes to the engine log. A
 * flush that fails during import is different: the new content stays in memory, dirty, until a
 * later flush saves it.
 */
#include "engine/store/StoreJson.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace engine {
namespace {

using store_test::FakeBackend;
using store_test::FakeBackendLog;
using store_test::LogCapture;

TEST(StoreJson, DumpIsOneSortedCompactObjectThatKeepsKinds) {
  auto store = KeyValueStore::InMemory();
  EXPECT_EQ(DumpStoreJson(*store), "{}");
  store->SetString("b", "say \"hi\"\n");
  store->SetInt("a", -5);
  store->SetString("c", "7");
  store->SetInt("d", 2147483647);
  store->SetString("gone", "x");
  store->DeleteKey("gone");
  // Quotes are what keep the kinds apart: the text "7" stays quoted while the ints are bare. The
  // line break in "b" comes out as an escape, so the dump stays on one line.
  EXPECT_EQ(DumpStoreJson(*store), R"({"a":-5,"b":"say \"hi\"\n","c":"7","d":2147483647})");
}

TEST(StoreJson, ImportReplacesEverythingAndRoundTrips) {
  auto source = KeyValueStore::InMemory();
  source->SetInt("level", 12);
  source->SetInt("min", -2147483648);
  source->SetString("field", "[[1,0],[2,3]]");
  // Two-byte UTF-8 letters check that text outside ASCII survives the round trip, as the empty key
  // with its empty text does below.
  source->SetString("name", "\xC3\xA9l\xC3\xA9ment");
  source->SetString("", "");
  const std::string dump = DumpStoreJson(*source);

  FakeBackendLog log;
  // One key is missing from the dump and must vanish; the other exists there with a different kind
  // and must be replaced.
  log.stored = {{"stale", int32_t{1}}, {"level", std::string("not an int")}};
  auto target = KeyValueStore::Open(std::make_unique<FakeBackend>(log));
  // Filled beforehand to prove that a successful import clears the error text.
  std::string error = "left over";
  ASSERT_TRUE(ImportStoreJson(*target, dump, error));
  EXPECT_EQ(error, "");

  EXPECT_EQ(DumpStoreJson(*target), dump);
  EXPECT_EQ(target->Keys(), source->Keys());
  for (const std::string& key : source->Keys()) {
    EXPECT_EQ(target->Get(key), source->Get(key)) << key;
  }
  EXPECT_FALSE(target->IsDirty());
  ASSERT_EQ(log.batches.size(), 1u) << "one flush for the whole import";
  EXPECT_EQ(log.batches[0].at("stale"), std::nullopt);
  EXPECT_EQ(log.stored.size(), 5u);
  EXPECT_EQ(log.stored.at("level"), StoreValue(int32_t{12}));
}

TEST(StoreJson, ImportAcceptsTheEdgesOfTheIntegerRange) {
  auto store = KeyValueStore::InMemory();
  std::string error;
  // Both int32 limits are accepted, -0 becomes the plain int 0, and spaces around or inside the
  // object do no harm.
  ASSERT_TRUE(ImportStoreJson(
      *store, R"( {"hi": 2147483647, "lo": -2147483648, "zero": -0, "s": ""} )", error))
      << error;
  EXPECT_EQ(store->GetInt("hi"), 2147483647);
  EXPECT_EQ(store->GetInt("lo"), -2147483648);
  EXPECT_EQ(store->Get("zero"), std::optional<StoreValue>(int32_t{0}));
  EXPECT_EQ(store->Get("s"), std::optional<StoreValue>(std::string()));
}

TEST(StoreJson, ImportReportsAFlushThatFailed) {
  FakeBackendLog log;
  auto store = KeyValueStore::Open(std::make_unique<FakeBackend>(log));
  log.failWrites = true;
  std::string error;
  EXPECT_FALSE(ImportStoreJson(*store, R"({"a":1})", error));
  EXPECT_TRUE(error.starts_with("store: ")) << error;
  // The import has already taken effect in memory, so a plain Flush is enough to save it once
  // writes work again.
  EXPECT_TRUE(store->IsDirty());
  log.failWrites = false;
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(log.stored, (std::map<std::string, StoreValue>{{"a", int32_t{1}}}));
}

struct Rejection {
  const char* name = nullptr;
  const char* text = nullptr;
  // Must appear in the error line: the offending key, or what is wrong with the whole text.
  const char* mentions = nullptr;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Rejection.
// Failures then show the case name instead of raw bytes.
void PrintTo(const Rejection& r, std::ostream* out) {
  *out << r.name;
}

class StoreJsonRejects : public testing::TestWithParam<Rejection> {};

TEST_P(StoreJsonRejects, AndChangesNothing) {
  FakeBackendLog log;
  log.stored = {{"keep", int32_t{1}}, {"text", std::string("x")}};
  auto store = KeyValueStore::Open(std::make_unique<FakeBackend>(log));
  const std::string before = DumpStoreJson(*store);

  // Started after the store is opened, so the only line expected is the one from the refused
  // import.
  LogCapture capture;
  std::string error;
  EXPECT_FALSE(ImportStoreJson(*store, GetParam().text, error));

  EXPECT_EQ(DumpStoreJson(*store), before);
  EXPECT_FALSE(store->IsDirty());
  EXPECT_TRUE(log.batches.empty());
  EXPECT_TRUE(error.starts_with("store: import refused: ")) << error;
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
  // The message must stay a single line even when the offending key contains a line break, as in
  // the odd_key_quoted case.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // The caller and the log get the same text, and it is logged exactly once.
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{error});
}

// Numbers are judged by how they are written: 3.0 and 1e3 are refused although both are whole.
// 2147483648 is one above the int32 maximum and is reported as outside the range, while
// 18446744073709551616, which is 2 to the power 64, is reported as being a number of the wrong
// sort. The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    StoreJson, StoreJsonRejects,
    testing::Values(
        Rejection{"empty_text", "", "not valid JSON"},
        Rejection{"unclosed_object", R"({"a":1)", "not valid JSON"},
        Rejection{"trailing_garbage", R"({"a":1} x)", "not valid JSON"},
        Rejection{"bare_word", "coins", "not valid JSON"},
        Rejection{"array", "[1,2]", "got an array"},
        Rejection{"string", R"("text")", "got a string"},
        Rejection{"number", "42", "got an integer"}, Rejection{"null", "null", "got null"},
        Rejection{"float", R"({"ok":1,"ratio":1.5})", R"(key "ratio" is a number with a fraction)"},
        Rejection{"integral_float", R"({"coins":3.0})", R"(key "coins" is a number)"},
        Rejection{"exponent", R"({"coins":1e3})", R"(key "coins" is a number)"},
        Rejection{"bool", R"({"sound":true})", R"(key "sound" is a boolean)"},
        Rejection{"null_value", R"({"name":null})", R"(key "name" is null)"},
        Rejection{"array_value", R"({"cells":[1,2]})", R"(key "cells" is an array)"},
        Rejection{"object_value", R"({"cfg":{}})", R"(key "cfg" is an object)"},
        Rejection{"above_int32", R"({"big":2147483648})", R"(key "big" (2147483648) is outside)"},
        Rejection{"below_int32", R"({"low":-2147483649})", R"(key "low" (-2147483649) is outside)"},
        Rejection{"beyond_int64", R"({"huge":18446744073709551616})", R"(key "huge" is a number)"},
        Rejection{"repeated_key", R"({"a":1,"b":2,"a":3})", R"(key "a" appears twice)"},
        Rejection{"odd_key_quoted", R"({"line\nbreak":false})", R"(key "line\nbreak" is)"}),
    [](const testing::TestParamInfo<Rejection>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
