// Runs the real mergegame binary the way players and tools do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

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

  Result Run(const std::string& args) const {
    const fs::path errFile = dir / "stderr.txt";
    const std::string command =
        std::string(MERGEGAME_BINARY) + " " + args + " 2>" + errFile.string();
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
  const char* const bad[] = {R"({"keep":)", R"([1,2])", R"({"f":1.5})", R"({"b":true})",
                             R"({"n":null})", R"({"big":2147483648})", R"({"o":{}})", ""};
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

TEST_F(ProcessFixture, DumpOfAFreshFolderIsAnEmptyObject) {
  const Result r = Run(Store() + " --dump-store");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{}\n");
}

}  // namespace
