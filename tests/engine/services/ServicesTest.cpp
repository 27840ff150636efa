/*
 * Exercises the small engine services: resource lookup, translated texts, random numbers, time and
 * opening addresses. Files that a test needs are written into temporary folders removed at scope
 * end, while one localization test loads the real asset folder. Clock and address tests use a
 * hand-moved clock and a recording opener, so nothing depends on the machine's time or starts a
 * browser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/Clock.h"
#include "engine/services/Localization.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/services/UrlOpener.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp overwrites the X characters with the name it chose, so this must be a writable
    // array, not a pointer to a literal.
    char tmpl[] = "/tmp/mergegame-services-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  void Write(const std::string& name, const std::string& text) const {
    // Names may contain folders, as "i18n/English.json" does, and ofstream does not create them.
    fs::create_directories((path / name).parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the caller reads it.
    std::ofstream(path / name) << text;
  }
};

TEST(ResourcesTest, FirstRootWinsAndNamesCannotClimbOut) {
  TempDir a, b;
  a.Write("teamcitybuildnumber", "312");
  b.Write("teamcitybuildnumber", "999");
  b.Write("i18n/English.json", "{}");
  engine::Resources r({a.path, b.path});
  EXPECT_EQ(r.LoadText("teamcitybuildnumber"), "312");
  // The first root lacks this name, so the lookup goes on to the second.
  EXPECT_EQ(r.LoadText("i18n/English.json"), "{}");
  // Parent steps are refused even in the middle of a name, as are absolute paths, the empty name
  // and backslashes.
  for (const char* bad : {"../etc/passwd", "/etc/passwd", "i18n/../../x", "", "a\\b"}) {
    EXPECT_FALSE(r.LoadText(bad).has_value()) << bad;
  }
  EXPECT_FALSE(r.LoadText("missing").has_value());
}

TEST(LocalizationTest, MissingTermShowsTheTermItself) {
  engine::Localization l;
  ASSERT_TRUE(l.LoadFromText(R"({"play":"Play"})", "English"));
  EXPECT_EQ(l.Get("play"), "Play");
  EXPECT_EQ(l.Get("no_such_term"), "no_such_term");
}

TEST(LocalizationTest, MalformedTableIsRefusedAndTheOldOneKept) {
  engine::Localization l;
  ASSERT_TRUE(l.LoadFromText(R"({"play":"Play"})", "English"));
  // Three ways to fail: a value that is not a string, valid JSON that is not an object, and text
  // that is not JSON.
  EXPECT_FALSE(l.LoadFromText(R"({"play":3})", "English"));
  EXPECT_FALSE(l.LoadFromText("[1]", "English"));
  EXPECT_FALSE(l.LoadFromText("{", "English"));
  EXPECT_EQ(l.Get("play"), "Play");
}

TEST(LocalizationTest, ShippedEnglishTableLoads) {
  engine::Resources r({MERGEGAME_ASSET_DIR});
  engine::Localization l;
  EXPECT_TRUE(l.Load(r, "English"));
  EXPECT_GT(l.size(), 0u);
}

TEST(RandomTest, IntegersStayInTheHalfOpenRangeAndFloatsInTheClosedOne) {
  engine::Random r(42);
  bool sawMin = false, sawMaxMinusOne = false;
  // With two possible results, 2000 draws make missing either one practically impossible.
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(3, 5);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 5);
    sawMin = sawMin || v == 3;
    sawMaxMinusOne = sawMaxMinusOne || v == 4;
    const float f = r.Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // An empty range returns its lower end.
  EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  engine::Random a(7), b(7);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  }
}

TEST(ClockTest, ParsesIsoMomentsWithAndWithoutZones) {
  using namespace std::chrono;
  engine::Clock::TimePoint t;
  std::chrono::seconds offset{};
  ASSERT_TRUE(engine::ParseIso8601("2026-12-22T10:00:00Z", t));
  EXPECT_EQ(duration_cast<seconds>(t.time_since_epoch()).count(), 1797933600);
  ASSERT_TRUE(engine::ParseIso8601("2026-12-22T12:00:00+02:00", t, &offset));
  EXPECT_EQ(duration_cast<seconds>(t.time_since_epoch()).count(), 1797933600);
  // The offset comes back separately, 2 * 3600 seconds, while the moment itself is already in UTC.
  EXPECT_EQ(offset.count(), 7200);
  ASSERT_TRUE(engine::ParseIso8601("2026-12-22T10:00:00.5", t));
  // The fraction counts as tenths here: ".5" is 500 ms, not 5.
  EXPECT_EQ(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000, 500);
  // Month 13, 30 February and hour 25 have the right shape but name no real moment.
  for (const char* bad : {"", "2026-12-22", "2026-13-01T00:00:00", "2026-02-30T00:00:00",
                          "2026-12-22T10:00:00 junk", "2026-12-22T25:00:00"}) {
    EXPECT_FALSE(engine::ParseIso8601(bad, t)) << bad;
  }
}

TEST(ClockTest, FakeClockMovesOnlyWhenAdvanced) {
  engine::FakeClock c(engine::Clock::TimePoint{std::chrono::seconds(100)},
                      std::chrono::seconds(3600));
  EXPECT_EQ(c.LocalNow().count(), 3700);
  c.Advance(std::chrono::seconds(61));
  EXPECT_EQ(c.LocalNow().count(), 3761);
}

TEST(UrlOpenerTest, OnlyWellFormedStoreAndWebAddressesAreOpened) {
  engine::RecordingUrlOpener o;
  EXPECT_TRUE(o.Open("market://details?id=com.studio.other"));
  EXPECT_TRUE(o.Open("https://example.org/page"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "market://",
                          "https://x\n", "ftp://x"}) {
    EXPECT_FALSE(o.Open(bad)) << bad;
  }
  // Refused addresses are not recorded.
  EXPECT_EQ(o.opened().size(), 2u);
}

}  // namespace
