// The balance lab on short runs: two casual game days with every invariant checked, the time
// jumps held to the frame-by-frame run, and one seed giving the same files twice.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/SimStepper.h"
#include "app/sim/Simulator.h"

using namespace app;

namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts(1);
  for (char c : line) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}

class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("sim_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  SimulationOptions Options(const std::string& name) const {
    SimulationOptions o;
    o.outDir = (root_ / name).string();
    o.progressBar = false;
    o.chart = false;  // the chart script has its own check; these runs need only the data
    return o;
  }

  std::filesystem::path root_;
};

TEST_F(SimulatorTest, TwoCasualDaysKeepEveryInvariantAndWriteTheFiles) {
  SimulationOptions o = Options("casual");
  o.days = 2.0;
  SimulationResult result;
  AppError error;
  ASSERT_TRUE(RunSimulation(o, result, error)) << error.line;
  EXPECT_EQ(result.visits, 6);
  // A visit ends once its ten minutes are up; an action under way (a drag) finishes first.
  EXPECT_GE(result.playedSeconds, 6 * 600.0);
  EXPECT_LE(result.playedSeconds, 6 * 601.0);
  // The jumps skipped frames: fewer steps than frames.
  EXPECT_LT(result.steps, result.frames);
  const std::string timeline = Read(std::filesystem::path(o.outDir) / "timeline.csv");
  const std::vector<std::string> rows = Split(timeline, '\n');
  // A header, one row a played minute from minute 0, and the empty rest after the last newline.
  EXPECT_GE(rows.size(), 1u + 60u + 1u);
  EXPECT_LE(rows.size(), 1u + 61u + 1u);
  const std::string report = Read(std::filesystem::path(o.outDir) / "report.md");
  EXPECT_NE(report.find("## Minutes to each level"), std::string::npos);
  EXPECT_NE(report.find("| 2 |"), std::string::npos) << "level 2 is reached in an hour of play";
  EXPECT_NE(Read(std::filesystem::path(o.outDir) / "events.jsonl").find("\"level_up\""),
            std::string::npos);
}

// The time jumps must not change the game: ten minutes of an active player with jumps and frame
// by frame end with the same balances, levels and field, row by row of the timeline.
TEST_F(SimulatorTest, TimeJumpsEqualTheFrameByFrameRunOverTenMinutes) {
  for (const char* edition : {"lumenta", "brimvale"}) {
    SimulationOptions jumped = Options(std::string("jumped_") + edition);
    jumped.minutes = 10.0;
    jumped.player = SimPlayer::Active;
    jumped.edition = edition;
    SimulationOptions framed = jumped;
    framed.outDir = (root_ / (std::string("framed_") + edition)).string();
    framed.timeJumps = false;
    SimulationResult a;
    SimulationResult b;
    AppError error;
    ASSERT_TRUE(RunSimulation(jumped, a, error)) << error.line;
    ASSERT_TRUE(RunSimulation(framed, b, error)) << error.line;
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_LT(a.steps, b.steps) << edition << ": no frame was jumped";
    const std::vector<std::string> ra =
        Split(Read(std::filesystem::path(jumped.outDir) / "timeline.csv"), '\n');
    const std::vector<std::string> rb =
        Split(Read(std::filesystem::path(framed.outDir) / "timeline.csv"), '\n');
    ASSERT_EQ(ra.size(), rb.size());
    for (size_t i = 1; i + 1 < ra.size(); ++i) {
      const std::vector<std::string> fa = Split(ra[i], ',');
      const std::vector<std::string> fb = Split(rb[i], ',');
      ASSERT_EQ(fa.size(), fb.size());
      for (size_t f = 0; f < fa.size(); ++f) {
        if (f == 2) {
          EXPECT_EQ(fa[f], fb[f]);
          continue;
        }
        const double x = std::stod(fa[f]);
        const double y = std::stod(fb[f]);
        EXPECT_LE(std::fabs(x - y), 1e-9 * std::max(std::fabs(x), std::fabs(y)))
            << edition << " minute " << i - 1 << " column " << f << ": " << fa[f] << " vs "
            << fb[f];
      }
    }
    EXPECT_EQ(Read(std::filesystem::path(jumped.outDir) / "events.jsonl"),
              Read(std::filesystem::path(framed.outDir) / "events.jsonl"))
        << edition;
  }
}

TEST_F(SimulatorTest, OneSeedGivesTheSameFilesTwice) {
  SimulationOptions first = Options("first");
  first.player = SimPlayer::Casual;
  first.days = 2.0;
  SimulationOptions second = first;
  second.outDir = (root_ / "second").string();
  SimulationResult a;
  SimulationResult b;
  AppError error;
  ASSERT_TRUE(RunSimulation(first, a, error)) << error.line;
  ASSERT_TRUE(RunSimulation(second, b, error)) << error.line;
  for (const char* file : {"timeline.csv", "events.jsonl", "report.md"}) {
    const std::string x = Read(std::filesystem::path(first.outDir) / file);
    EXPECT_FALSE(x.empty()) << file;
    EXPECT_EQ(x, Read(std::filesystem::path(second.outDir) / file)) << file;
  }
}

// The chest's fill that a stride restores is the one the frames would have reached.
TEST(SimStepperTest, ChestFillAfterAStrideIsTheFramesFill) {
  for (float fillTime : {10.0f, 12.0f}) {
    float frameByFrame = 0.0f;
    int frames = 0;
    while (frameByFrame < 1.0f) {
      frameByFrame = std::min(1.0f, frameByFrame + ScriptRunner::kStep / fillTime);
      ++frames;
      EXPECT_EQ(SimStepper::FillAfter(0.0f, frames, fillTime), frameByFrame);
    }
    EXPECT_EQ(SimStepper::FramesUntilFull(0.0f, fillTime, 1 << 20), frames);
    EXPECT_EQ(SimStepper::FramesUntilFull(1.0f, fillTime, 1 << 20), 0);
  }
}

}  // namespace
