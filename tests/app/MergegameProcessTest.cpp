// Runs the real mergegame binary the way players and tools do.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/cli/DataFolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "platform/store/StoreFile.h"

using namespace app;

namespace {

namespace fs = std::filesystem;

// Starts the built binary as a child process and judges it by exit status, standard output and
// standard error, so options, store files and printed lines are checked together. The fixture's
// Run gathers those three into a Result, Write puts input files into a temporary folder made for
// the test, and Store names a data folder inside it. State passes from one Run to the next through
// that folder, so many tests import a store first and dump it at the end to see what changed. A
// few tests lock the folder or open its store in this process, to stand for another game.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// gtest builds a new fixture for each test, so a store written by one test is not there for the
// next, and tests can run side by side.
struct ProcessFixture : ::testing::Test {
  fs::path dir;

  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/mergegame-cli-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  // Runs after a failed ASSERT too, so the folder goes away whichever way the test body ends.
  void TearDown() override { fs::remove_all(dir); }

  // Runs mergegame with args, behind a command prefix such as "env -u DISPLAY" when given.
  Result Run(const std::string& args, const std::string& prefix = "") const {
    // popen carries standard output alone, so standard error takes a detour through this file. The
    // redirect truncates it, so a Result holds the errors of its own run.
    const fs::path errFile = dir / "stderr.txt";
    // A shell splits this line, so args may hold several options, and a value with special bytes
    // needs its own quotes. The shell opens the error file before it starts the prefix command,
    // which matters when the prefix switches to a user who may not write here.
    const std::string command = (prefix.empty() ? "" : prefix + " ") +
                                std::string(MERGEGAME_BINARY) + " " + args + " 2>" +
                                errFile.string();
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buf{};
    size_t n = 0;
    // Drains the pipe before pclose waits: a child with more output than the pipe holds would
    // otherwise block on its write. Appending n bytes keeps zero bytes and a short last block
    // intact.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) {
      r.out.append(buf.data(), n);
    }
    const int raw = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be taken out of it. A
    // process ended by a signal has no code and gives -1, which no test expects.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    // Reads by iterator and not by line, so newlines and zero bytes stay in err for the tests that
    // count or search for them.
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
  }

  // The unnamed stream closes at the end of its statement, so the file is complete before its path
  // is handed to a command. A second call with the same name replaces the text.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }

  // Names the folder without making it: some tests check whether the program itself created it.
  std::string Store() const { return "--data-dir " + (dir / "data").string(); }
};

TEST_F(ProcessFixture, VersionPrintsTheVersionLabel) {
  const Result r = Run("--version");
  EXPECT_EQ(r.status, 0);
  // regex_match must cover the whole output, so a further line or a missing newline fails.
  // "1.2.3\n" and "1.2.3d\n" both pass.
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
  // One fault for each entry: cut-off text, an array at the top, a fraction, a boolean, a null, a
  // number one above the 32-bit maximum, a nested object and an empty file.
  const char* const bad[] = {R"({"keep":)",   R"([1,2])",
                             R"({"f":1.5})",  R"({"b":true})",
                             R"({"n":null})", R"({"big":2147483648})",
                             R"({"o":{}})",   ""};
  for (const char* text : bad) {
    const Result r = Run(Store() + " --import-store " + Write("bad.json", text));
    EXPECT_EQ(r.status, 2) << text;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << text << " -> " << r.err;
    // Dumped after each refusal, so a partial import shows up at the text that caused it.
    EXPECT_EQ(Run(Store() + " --dump-store").out, "{\"keep\":1}\n") << text;
  }
  const Result missing = Run(Store() + " --import-store " + (dir / "missing.json").string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(Run(Store() + " --dump-store").out, "{\"keep\":1}\n");
}

TEST_F(ProcessFixture, AFailedScriptExitsTwoWithOneLineAndChangesNothing) {
  ASSERT_EQ(Run(Store() + " --import-store " + Write("ok.json", R"({"keep":1})")).status, 0);
  // The third and fourth scripts fail after Play has been tapped and frames have run, so the dump
  // below also proves that progress made before the failure is dropped.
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
    // The raw string needs the delimiter "re" because the pattern itself contains )" after the tag
    // group, which would end a plain one. The first group captures the tag.
    std::smatch tag;
    ASSERT_TRUE(std::regex_search(line, tag, std::regex(R"re(^\{"tag":"(\w+)","frame":\d+,)re")))
        << line;
    tags.push_back(tag[1]);
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"menu", "game"}));
  // Quitting stored the play time, and the store kept it.
  EXPECT_NE(Run(Store() + " --dump-store").out.find("\"last_play_time\""), std::string::npos);
}

TEST_F(ProcessFixture, TheGameSpeaksTheLanguageTheEnvironmentNames) {
  const std::string script = Write("s.json", R"([{"frames": 2}, {"dump": "game"}])");
  struct Case {
    const char* environment;  // what the desktop session sets
    const char* options;      // besides the script
    const char* perSecond;    // the income label's unit in that language
  };
  // The rows set one source against another: LANGUAGE beats LANG, LC_MESSAGES beats LANG, the C
  // locale switches LANGUAGE off, and the two command line options beat the environment.
  const Case cases[] = {
      {"LANG=ja_JP.UTF-8", "", "/\u79d2"},
      {"LANG=en_US.UTF-8 LANGUAGE=ru:en", "", "/\u0441"},
      {"LANG=de_DE.UTF-8 LC_MESSAGES=ko_KR.UTF-8", "", "/\ucd08"},
      // The C locale: English, whatever LANGUAGE says.
      {"LANG=C.UTF-8 LANGUAGE=ru", "", "/s"},
      {"LANG=ja_JP.UTF-8", "--locales ko-KR", "/\ucd08"},
      {"LANG=ja_JP.UTF-8", "--language Russian", "/\u0441"},
  };
  for (const Case& c : cases) {
    // env drops the inherited variables before it sets the row's own. An LC_ALL left over from the
    // machine running the test would otherwise outrank LANG and decide the language.
    const Result r = Run(Store() + " --headless --scene 1 " + c.options + " --script " + script,
                         std::string("env -u LC_ALL -u LC_MESSAGES -u LANGUAGE ") + c.environment);
    ASSERT_EQ(r.status, 0) << c.environment << ": " << r.err;
    // The closing quote belongs to the search: it pins the whole label, so "0/s" does not match a
    // longer unit that begins with s.
    EXPECT_NE(r.out.find(std::string(R"("ProfitRateIndicatorLife":"0)") + c.perSecond + "\""),
              std::string::npos)
        << c.environment << " " << c.options << ": " << r.out.substr(r.out.find("\"labels\""));
  }
}

TEST_F(ProcessFixture, AHeadlessScreenshotIsAPng) {
  const std::string png = (dir / "field.png").string();
  const Result r = Run(Store() + " --headless --scene 1 --window 360x640 --script " +
                       Write("shot.json", R"([{"frames": 2}, {"screenshot": ")" + png + "\"}]"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(png, std::ios::binary);
  // 24 bytes reach just past the size fields: 8 of signature, 4 of chunk length, 4 of chunk type,
  // then width at 16 and height at 20.
  std::string head(24, '\0');
  in.read(head.data(), 24);
  // The signature's first byte is not a letter, so the name is compared from index 1.
  EXPECT_EQ(head.substr(1, 3), "PNG");
  // The picture has the size of the screen asked for (big-endian width and height at 16).
  auto be32 = [&](size_t at) {
    // Without the casts a byte above 127 could be negative where char is signed, and would spoil
    // the OR. The height 640 is stored as 0, 0, 2, 128: 2 << 8 is 512, plus 128 gives 640.
    return (static_cast<unsigned char>(head[at]) << 24) |
           (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) |
           static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 360);
  EXPECT_EQ(be32(20), 640);
}

TEST_F(ProcessFixture, WithoutADisplayTheWindowIsRefusedInOneLine) {
  // SDL_VIDEODRIVER goes as well, since a driver named there could let a window open with no
  // display.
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

// Counts newlines, not pieces of text: a message without its final newline counts one less, so
// expecting 1 also demands that the line is ended.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(ProcessFixture, ASecondGameOnTheSameFolderIsRefusedInOneLine) {
  ASSERT_EQ(Run(Store() + " --import-store " + Write("ok.json", R"({"keep":1})")).status, 0);
  {
    // Lives in this block alone, so that the lock is gone before the last dump, which must get
    // through.
    DataFolderLock held;  // as a running game holds it
    std::string error;
    // The folder is already there, made by the import above.
    ASSERT_TRUE(held.Take((dir / "data").string(), error)) << error;
    const std::string quit = Write("quit.json", R"([{"frames": 1}, {"quit": true}])");
    for (const std::string& args :
         {Store() + " --dump-store", Store() + " --import-store " + Write("new.json", "{}"),
          Store() + " --headless --script " + quit}) {
      const Result r = Run(args);
      EXPECT_EQ(r.status, 2) << args;
      EXPECT_EQ(Lines(r.err), 1) << args << " -> " << r.err;
      EXPECT_NE(r.err.find("another mergegame is using the data folder"), std::string::npos)
          << r.err;
    }
  }
  EXPECT_EQ(Run(Store() + " --dump-store").out, "{\"keep\":1}\n");
}

TEST_F(ProcessFixture, AClockTheGameCannotStoreIsRefused) {
  // The first clock is well formed but too far ahead. The other two have signs where digits
  // belong, which a lenient number reader would accept.
  for (const char* clock :
       {"9999-12-31T23:59:59Z", "2026-01-01T-1:-5:-9Z", "+026-01-01T00:00:00Z"}) {
    const Result r = Run(Store() + " --headless --clock " + clock);
    EXPECT_EQ(r.status, 2) << clock;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
  }
}

TEST_F(ProcessFixture, AFailedImportLeavesTheDiskAsItWas) {
  // 1e400 is valid JSON grammar but too large for a double; the others are cut-off text and an
  // array at the top.
  for (const char* text : {R"({"a":1e400})", R"({"a":)", "[1]"}) {
    const Result r = Run(Store() + " --import-store " + Write("bad.json", text));
    EXPECT_EQ(r.status, 2) << text;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    // No store was made beforehand, so the refused import must not even leave an empty folder
    // behind.
    EXPECT_FALSE(fs::exists(dir / "data")) << text;
  }
  EXPECT_EQ(Run(Store() + " --import-store " + (dir / "none.json").string()).status, 2);
  EXPECT_EQ(Run(Store() + " --dump-store").out, "{}\n");
  EXPECT_FALSE(fs::exists(dir / "data")) << "a dump of nothing makes nothing";
}

TEST_F(ProcessFixture, ErrorLinesEscapeControlBytes) {
  // The escapes are plain text in the script file and become a zero byte, an escape byte and a
  // newline once the program parses the JSON. No such button exists, so the name comes back in the
  // error line.
  const Result r = Run(Store() + " --headless --script " +
                       Write("tap.json", R"([{"tap": "a\u0000b\u001b[31m\nc"}])"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  // Searches for the character, not a string: "\0" as a C string would be empty and match at once.
  EXPECT_EQ(r.err.find('\0'), std::string::npos);
  // Raw again, so \x00 is four visible characters here. The newline must come out as \x0a, or the
  // message would take two lines.
  EXPECT_NE(r.err.find(R"("a\x00b\x1b[31m\x0ac")"), std::string::npos) << r.err;
}

TEST_F(ProcessFixture, ARunThatCannotStoreAnythingExitsTwo) {
  fs::create_directories(dir / "data" / "progress.db");  // a folder where the file belongs
  const Result script = Run(Store() + " --headless --script " +
                            Write("quit.json", R"([{"frames": 1}, {"quit": true}])"));
  EXPECT_EQ(script.status, 2) << script.err;
  EXPECT_NE(script.err.find("progress of this run was not saved"), std::string::npos) << script.err;
  const Result dump = Run(Store() + " --dump-store");
  EXPECT_EQ(dump.status, 2);
  EXPECT_EQ(dump.out, "");

  // Clears the way for the second half, where a plain file takes the folder's own name.
  fs::remove_all(dir / "data");
  Write("data", "a file where the folder belongs");
  EXPECT_EQ(Run(Store() + " --dump-store").status, 2);
  // quit.json lies beside the data folder, not in it, so it outlived the removal above.
  EXPECT_EQ(Run(Store() + " --headless --script " + (dir / "quit.json").string()).status, 2);
}

TEST_F(ProcessFixture, AReadableStoreThatCannotBeWrittenIsLoadedAndDumped) {
  ASSERT_EQ(Run(Store() + " --import-store " + Write("ok.json", R"({"coins":"42"})")).status, 0);
  // Root writes through permission bits, so the game runs as another user against them.
  std::string as;
  // An ordinary user needs no prefix: the read-only bits set below on the file already hold for
  // its owner.
  if (geteuid() == 0) {
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  // mkdtemp gives the folder to its owner alone, so the other user could not even reach the store
  // without these bits.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  // Others may list and enter but not create, so the other user cannot put files beside the
  // database either.
  fs::permissions(dir / "data", fs::perms::owner_all | fs::perms::others_read |
                                    fs::perms::others_exec | fs::perms::group_read |
                                    fs::perms::group_exec);
  fs::permissions(dir / "data" / "progress.db",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Reading still works, so the status is 0 and the dump is whole; the lost ability to save is
  // told on standard error.
  const Result dump = Run(Store() + " --dump-store", as);
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out, "{\"coins\":\"42\"}\n");
  EXPECT_NE(dump.err.find("progress will not be saved"), std::string::npos) << dump.err;

  // A script plays on the loaded progress, but its end cannot be stored: status 2, file as it was.
  const Result script = Run(
      Store() + " --headless --script " + Write("quit.json", R"([{"frames": 1}, {"quit": true}])"),
      as);
  EXPECT_EQ(script.status, 2) << script.err;
  EXPECT_NE(script.err.find("progress of this run was not saved"), std::string::npos) << script.err;
  EXPECT_EQ(Run(Store() + " --dump-store").out, "{\"coins\":\"42\"}\n");
}

// Every file under a folder with its bytes (a folder as such), to see that nothing changed.
std::map<std::string, std::string> Contents(const fs::path& root) {
  // Sorted by path, so two snapshots compare equal whatever order the file system lists its
  // entries in.
  std::map<std::string, std::string> files;
  // The iterator throws on a folder that does not exist; an empty map stands for it instead.
  if (!fs::exists(root)) {
    return files;
  }
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Gives a folder an entry of its own, so a new empty one also shows up as a change.
    std::string bytes = "<folder>";
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    files[fs::relative(entry.path(), root).string()] = bytes;
  }
  return files;
}

// Creates the database file when it is missing, but its folder must exist. A failed ASSERT leaves
// this helper alone; the calling test goes on.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A dump only reads. What the game's own start would repair or take over (a damaged file it
// moves aside, another program's database it adds its tables to) stays byte for byte as it was,
// and a store that cannot be read is one line and status 2, never an empty dump.
TEST_F(ProcessFixture, ADumpWritesNothingAndRefusesAStoreItCannotRead) {
  struct Case {
    const char* name;
    std::string dataDir;  // under the test's folder
    // A plain function pointer: the lambdas below capture nothing and get their folder as the
    // argument.
    void (*make)(const fs::path& root);
    int status;
    const char* out;
    const char* reason;  // in the error line
  };
  const Case cases[] = {
      {"damaged file", "data",
       [](const fs::path& root) {
         fs::create_directories(root / "data");
         std::ofstream(root / "data" / "progress.db") << "my progress, honest\n";
       },
       2, "", "not a database"},
      {"another program's database", "data",
       [](const fs::path& root) {
         fs::create_directories(root / "data");
         RunSql(root / "data" / "progress.db",
                "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('hi')");
       },
       0, "{}\n", nullptr},
      {"a file in the way of the folder", "afile/sub",
       [](const fs::path& root) { std::ofstream(root / "afile") << "not a folder"; }, 2, "",
       "is not a folder"},
      {"the data folder is a file", "afile",
       [](const fs::path& root) { std::ofstream(root / "afile") << "not a folder"; }, 2, "",
       "is not a folder"},
      {"no folder yet", "none/data", [](const fs::path&) {}, 0, "{}\n", nullptr},
  };
  for (const Case& c : cases) {
    const fs::path root = dir / "case";
    fs::remove_all(root);
    // TMPDIR points here in the run below, so a temporary copy left behind by the dump lies inside
    // the compared tree and fails the test.
    fs::create_directories(root / "tmp");
    c.make(root);
    // Taken after make has set the scene. Run's own stderr.txt lies outside root and does not
    // disturb the comparison.
    const auto before = Contents(root);
    const Result r = Run("--data-dir " + (root / c.dataDir).string() + " --dump-store",
                         "env TMPDIR=" + (root / "tmp").string());
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_TRUE(Contents(root) == before) << c.name << ": the dump changed the disk";
    if (c.reason != nullptr) {
      // The two rows that succeed have no reason, so their standard error is left unchecked.
      EXPECT_EQ(Lines(r.err), 1) << c.name << ": " << r.err;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
    }
  }
}

// A game killed after a commit leaves it in the log beside the file: the dump shows it, as the
// next start would load it, and leaves the log and its index alone.
TEST_F(ProcessFixture, ADumpAfterAKillShowsTheLastCommitAndLeavesTheLog) {
  ASSERT_EQ(Run(Store() + " --import-store " + Write("ok.json", R"({"coins":"1"})")).status, 0);
  fs::create_directories(dir / "killed");
  {
    std::unique_ptr<engine::KeyValueStore> store = platform::OpenStoreFile((dir / "data").string());
    store->SetString("coins", "2");
    // Commits "2" while the store stays open, so that the new value is in the log when the files
    // are copied.
    ASSERT_TRUE(store->Flush());
    // Copied while the store is open: what a kill leaves on the disk.
    for (const auto& entry : fs::directory_iterator(dir / "data")) {
      // SQLite normally folds the log into the database and deletes it when the last connection
      // closes, so copying after this block would miss the case under test.
      fs::copy_file(entry.path(), dir / "killed" / entry.path().filename());
    }
  }
  // Without the log in the copy the dump would prove nothing about reading it.
  ASSERT_TRUE(fs::exists(dir / "killed" / "progress.db-wal"));
  const auto before = Contents(dir / "killed");
  const Result r = Run("--data-dir " + (dir / "killed").string() + " --dump-store");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "{\"coins\":\"2\"}\n");
  EXPECT_TRUE(Contents(dir / "killed") == before);
}

// Bytes that are not UTF-8 in a text setting: one line and status 2, as for a malformed number,
// not an abort, and the progress is as it was.
TEST_F(ProcessFixture, ATextSettingThatIsNotUtf8IsRefusedInOneLine) {
  ASSERT_EQ(Run(Store() + " --import-store " + Write("ok.json", R"({"keep":1})")).status, 0);
  const std::string quit = Write("quit.json", R"([{"frames": 1}, {"quit": true}])");
  for (const char* key : {"cheatCode", "serverURL", "privacyPolicyURL", "SdkKey"}) {
    // The single quotes carry the raw byte through the shell unchanged. The expected text below is
    // a raw string, so there \xff is four visible characters.
    const Result r = Run(Store() + " --headless --script " + quit + " --set '" + key + "=a\xff'");
    EXPECT_EQ(r.status, 2) << key << ": " << r.err;
    EXPECT_EQ(Lines(r.err), 1) << key << ": " << r.err;
    EXPECT_NE(r.err.find(std::string(key) + R"(: needs UTF-8 text, got "a\xff")"),
              std::string::npos)
        << r.err;
  }
  EXPECT_EQ(Run(Store() + " --dump-store").out, "{\"keep\":1}\n");
}

TEST_F(ProcessFixture, AScriptWithANumberBeyondTheDoubleRangeIsRefusedInOneLine) {
  // The largest double is about 1.8e308, so 1e400 fails while the script is parsed, before a frame
  // count can be judged.
  const Result r =
      Run(Store() + " --headless --script " + Write("big.json", R"([{"frames": 1e400}])"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("number overflow"), std::string::npos) << r.err;
}

}  // namespace

TEST_F(ProcessFixture, ExportArtWritesTheEditionsAtlasAndTouchesNoProgress) {
  const fs::path out = dir / "art";
  const Result r = Run("--edition brimvale " + Store() + " --export-art " + out.string());
  ASSERT_EQ(r.status, 0) << r.err;
  // A floor well above an empty file, so an atlas without a picture in it does not pass.
  EXPECT_GT(fs::file_size(out / "atlas.png"), 1000u);
  std::ifstream in(out / "atlas.json");
  const std::string index((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(index.find("\"palette\": \"brimvale\""), std::string::npos);
  EXPECT_NE(index.find("\"name\": \"tile_grass\""), std::string::npos);
  // The run is given a data folder, so a store opened by habit during the export would show here.
  EXPECT_FALSE(fs::exists(dir / "data" / "progress.db"));

  // Two jobs in one command are refused with status 2 instead of one silently winning.
  const Result both = Run(Store() + " --dump-store --export-art " + out.string());
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--export-art cannot be used with"), std::string::npos) << both.err;
}
