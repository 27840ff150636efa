/*
 * Tests the analytics sink that gathers events in memory and appends them as JSON lines to one
 * file per provider. Record only queues, Flush writes, and the tests read the files back from a
 * temporary folder under a clock that stands still. They also cover awkward text, the limit on
 * file size, a folder that cannot be made, and the window of recent events that the in-memory sink
 * keeps.
 */
#include "platform/services/JsonLineAnalyticsSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/Clock.h"

namespace {

namespace fs = std::filesystem;

class JsonLineAnalyticsSinkTest : public ::testing::Test {
 protected:
  JsonLineAnalyticsSinkTest() {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("analytics_sink_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id would add old lines to the counts.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Clock::TimePoint at{};
    // This moment, quarter of a second included, comes back as the "time" text of the expected
    // line.
    engine::ParseIso8601("2026-01-01T12:00:00.250Z", at);
    clock.Set(at);
  }
  ~JsonLineAnalyticsSinkTest() override { fs::remove_all(dir); }

  // A file that does not exist gives an empty list, since the stream fails to open and getline
  // stops at once.
  std::vector<std::string> Lines(const std::string& file) const {
    std::ifstream in(dir / "analytics" / file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  fs::path dir;
  engine::FakeClock clock;
};

}  // namespace

TEST_F(JsonLineAnalyticsSinkTest, WritesOneLinePerEventPerProviderOnlyWhenFlushed) {
  platform::JsonLineAnalyticsSink sink(dir.string(), clock);
  sink.Record("A", "fb_mobile_item_unlock",
              {{"item_rank", std::string("3")}, {"balance_hard", int64_t{-12}}});
  sink.Record("B", "RV", {});
  sink.Record("A", "LevelUp", {{"Level", std::string("2")}});
  EXPECT_FALSE(fs::exists(dir / "analytics" / "A.jsonl"));  // nothing on the frame's path
  sink.Flush();

  const std::vector<std::string> a = Lines("A.jsonl");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0],
            R"({"time":"2026-01-01T12:00:00.250Z","provider":"A","name":"fb_mobile_item_unlock",)"
            R"("params":{"item_rank":"3","balance_hard":-12}})");
  EXPECT_EQ(nlohmann::json::parse(a[1])["params"]["Level"], "2");
  EXPECT_EQ(Lines("B.jsonl").size(), 1u);
  EXPECT_EQ(sink.pendingBytes(), 0u);

  // A second flush appends; a flush with nothing new writes nothing.
  sink.Record("B", "FS", {});
  sink.Flush();
  sink.Flush();
  EXPECT_EQ(Lines("B.jsonl").size(), 2u);
}

TEST_F(JsonLineAnalyticsSinkTest, EveryLineIsJsonWhateverTheTextHolds) {
  platform::JsonLineAnalyticsSink sink(dir.string(), clock);
  const std::string awkward = std::string("q\"b\\n\nt\x01\xff\xc3\xa9", 11);
  sink.Record("A", awkward, {{awkward, awkward}});
  sink.Flush();
  const std::vector<std::string> lines = Lines("A.jsonl");
  // The text holds a real newline, so one line in the file shows that it was escaped.
  ASSERT_EQ(lines.size(), 1u);
  const nlohmann::json line = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(line["name"], "q\"b\\n\nt\x01\xef\xbf\xbd\xc3\xa9");  // the stray byte as U+FFFD
}

TEST_F(JsonLineAnalyticsSinkTest, AFullFileIsMovedAsideSoAtMostTwoFilesOfTheLimitStay) {
  platform::JsonLineAnalyticsSink sink(dir.string(), clock, /*maxFileBytes=*/400);
  // A line takes more than 60 bytes, so 40 of them come to over 2400, six times the limit. The
  // file is therefore moved aside several times, and an older ".1" must give way rather than
  // become a ".2".
  for (int frame = 0; frame < 40; ++frame) {
    sink.Record("A", "event_" + std::to_string(frame), {});
    sink.Flush();
  }
  const auto size = fs::file_size(dir / "analytics" / "A.jsonl");
  const auto old = fs::file_size(dir / "analytics" / "A.jsonl.1");
  EXPECT_LE(size, 400u);
  EXPECT_LE(old, 400u);
  EXPECT_FALSE(fs::exists(dir / "analytics" / "A.jsonl.2"));
  // The newest event is in the current file.
  EXPECT_NE(Lines("A.jsonl").back().find("event_39"), std::string::npos);
}

TEST_F(JsonLineAnalyticsSinkTest, AnUnwritableFolderCostsOneErrorAndKeepsNothing) {
  // A file where the folder should be: no one, not even root, can create the folder.
  std::ofstream(dir / "blocked") << "x";
  platform::JsonLineAnalyticsSink sink((dir / "blocked").string(), clock);
  ::testing::internal::CaptureStderr();
  for (int frame = 0; frame < 3; ++frame) {
    // Two events in each of three frames make the six that Recent holds at the end, though none
    // reached a file.
    sink.Record("A", "RV", {});
    sink.Record("B", "RV", {});
    sink.Flush();
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(sink.writable());
  // Events that could not be written are dropped, so the queue does not grow while the folder
  // stays unwritable.
  EXPECT_EQ(sink.pendingBytes(), 0u);
  std::istringstream lines(err);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    // Only lines with the sink's prefix count, so other output on stderr does not matter.
    count += line.find("analytics:") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(count, 1) << err;
  // The dump's window on the last events still works.
  EXPECT_EQ(sink.Recent().size(), 6u);
}

TEST(AnalyticsSinkRecent, KeepsTheLastFiftyOldestFirst) {
  engine::MemoryAnalyticsSink sink;
  // Of the events 0 to 59, the first ten fall out of the window of 50, which leaves "10" at the
  // front and "59" at the back.
  for (int i = 0; i < 60; ++i) {
    sink.Record("A", std::to_string(i), {{"n", int64_t{i}}});
  }
  const std::vector<engine::AnalyticsEvent> recent = sink.Recent();
  ASSERT_EQ(recent.size(), 50u);
  EXPECT_EQ(recent.front().name, "10");
  EXPECT_EQ(recent.back().name, "59");
  EXPECT_EQ(std::get<int64_t>(recent.back().params[0].second), 59);
}
