// Runs the real mergegame binary the way players and tools do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

struct ProcessFixture : ::testing::Test {
  fs::path dir;

  void SetUp() override {
    char tmpl[] = "/tmp/mergegame-cli-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs mergegame with args, behind a command prefix such as "env -u DISPLAY" when given.
  Result Run(const std::string& args, const std::string& prefix = "") const {
    const fs::path errFile = dir / "stderr.txt";
    const std::string command = (prefix.empty() ? "" : prefix + " ") +
                                std::string(MERGEGAME_BINARY) + " " + args + " 2>" +
                                errFile.string();
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) {
      r.out.append(buf.data(), n);
    }
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
  }

  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }

  std::string Store() const { return "--data-dir " + (dir / "data").string(); }
};

TEST_F(ProcessFixture, VersionPrintsTheVersionLabel) {
  const Result r = Run("--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(r.out, std::regex(R"(\d+\.\d+\.\d+d?\n)"))) << r.out;
}

TEST_F(ProcessFixture, UnknownOptionExitsWithStatusTwoAndOneLine) {
  const Result r = Run("--no-such-option");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(ProcessFixture, ImportThenDumpRoundTripsTheStore) {
  const std::string json = R"({"b":"3,3,3,","a":-7,"max":2147483647,"text":"h\u00e9 \"q\""})";
  const std::string file = Write("in.json", json);
  ASSERT_EQ(Run(Store() + " --import-store " + file).status, 0);
  const Result dump = Run(Store() + " --dump-store");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out, R"({"a":-7,"b":"3,3,3,","max":2147483647,"text":"hé \"q\""})"
                      "\n");
  // Importing the dump again gives the same dump.
  const std::string again = Write("again.json", dump.out);
  ASSERT_EQ(Run(Store() + " --import-store " + again).status, 0);
  EXPECT_EQ(Run(Store() + " --dump-store").out, dump.out);
}

TEST_F(ProcessFixture, BadImportChangesNothing) {
  ASSERT_EQ(Run(Store() + " --import-store " + Write("ok.json", R"({"keep":1})")).status, 0);
  const char* const bad[] = {R"({"keep":)",   R"([1,2])",
                             R"({"f":1.5})",  R"({"b":true})",
                             R"({"n":null})", R"({"big":2147483648})",
                             R"({"o":{}})",   ""};
  for (const char* text : bad) {
    const Result r = Run(Store() + " --import-store " + Write("bad.json", text));
    EXPECT_EQ(r.status, 2) << text;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << text << " -> " << r.err;
    EXPECT_EQ(Run(Store() + " --dump-store").out, "{\"keep\":1}\n") << text;
  }
  const Result missing = Run(Store() + " --import-store " + (dir / "missing.json").string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(Run(Store() + " --dump-store").out, "{\"keep\":1}\n");
}

TEST_F(ProcessFixture, AFailedScriptExitsTwoWithOneLineAndChangesNothing) {
  ASSERT_EQ(Run(Store() + " --import-store " + Write("ok.json", R"({"keep":1})")).status, 0);
  const char* const bad[] = {
      R"([{"frames": 1},)",                                        // malformed
      R"([{"jump": 1}])",                                          // unknown step
      R"([{"tap": "Play"}, {"frames": 3}, {"tap": "Nothing"}])",   // fails after playing
      R"([{"tap": "Play"}, {"frames": 3}, {"tapCell": [9, 9]}])",  // no such cell
      R"([{"tap": "Exit"}, {"dump": "never"}])",                   // the game quit first
  };
  for (const char* script : bad) {
    const Result r = Run(Store() + " --headless --seed 1 --script " + Write("bad.json", script));
    EXPECT_EQ(r.status, 2) << script;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << script << " -> " << r.err;
    EXPECT_EQ(r.out, "") << script;
    EXPECT_EQ(Run(Store() + " --dump-store").out, "{\"keep\":1}\n") << script;
  }
  const Result missing = Run(Store() + " --headless --script " + (dir / "none.json").string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read script"), std::string::npos) << missing.err;
}

TEST_F(ProcessFixture, AScriptPrintsOnlyItsDumpsAndKeepsWhatThePlayerDid) {
  const std::string script = Write("s.json", R"([{"dump": "menu"}, {"tap": "Play"},
      {"frames": 3}, {"dump": "game"}, {"quit": true}])");
  const Result r =
      Run(Store() + " --headless --seed 3 --clock 2026-02-03T04:05:06Z --script " + script);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> tags;
  while (std::getline(lines, line)) {
    std::smatch tag;
    ASSERT_TRUE(std::regex_search(line, tag, std::regex(R"re(^\{"tag":"(\w+)","frame":\d+,)re")))
        << line;
    tags.push_back(tag[1]);
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"menu", "game"}));
  // Quitting stored the play time, and the store kept it.
  EXPECT_NE(Run(Store() + " --dump-store").out.find("\"last_play_time\""), std::string::npos);
}

TEST_F(ProcessFixture, AHeadlessScreenshotIsAPng) {
  const std::string png = (dir / "field.png").string();
  const Result r = Run(Store() + " --headless --scene 1 --window 360x640 --script " +
                       Write("shot.json", R"([{"frames": 2}, {"screenshot": ")" + png + "\"}]"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(png, std::ios::binary);
  std::string head(24, '\0');
  in.read(head.data(), 24);
  EXPECT_EQ(head.substr(1, 3), "PNG");
  // The picture has the size of the screen asked for (big-endian width and height at 16).
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(head[at]) << 24) |
           (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) |
           static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 360);
  EXPECT_EQ(be32(20), 640);
}

TEST_F(ProcessFixture, WithoutADisplayTheWindowIsRefusedInOneLine) {
  const Result r =
      Run("--scene 1 " + Store(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(ProcessFixture, DumpOfAFreshFolderIsAnEmptyObject) {
  const Result r = Run(Store() + " --dump-store");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{}\n");
}

}  // namespace

TEST_F(ProcessFixture, ExportArtWritesTheEditionsAtlasAndTouchesNoProgress) {
  const fs::path out = dir / "art";
  const Result r = Run("--edition brimvale " + Store() + " --export-art " + out.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GT(fs::file_size(out / "atlas.png"), 1000u);
  std::ifstream in(out / "atlas.json");
  const std::string index((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(index.find("\"palette\": \"brimvale\""), std::string::npos);
  EXPECT_NE(index.find("\"name\": \"tile_grass\""), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "data" / "progress.db"));

  const Result both = Run(Store() + " --dump-store --export-art " + out.string());
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--export-art cannot be used with"), std::string::npos) << both.err;
}
