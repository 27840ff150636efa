/*
 * Drives the headless game through exporting its stored progress to a file and importing one back,
 * and reads the outcome from the store, the active scene and the dialogs. The fixture opens a game
 * on a known store and a folder of its own; OfferTransfer then installs a file transfer and
 * reloads the scene, because the options dialog takes up the transfer when its scene starts. A
 * good import must replace both the store's content and the scene, while a bad one must leave both
 * alone and explain itself in the result dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "HeadlessSessionFixture.h"
#include "app/cli/DataFolderTransfer.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/ProgressTransfer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "engine/ui/Text.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxOptions.h"
#include "game/ui/MessageBoxProgressTransfer.h"

using namespace game;
using namespace app;

namespace {

namespace fs = std::filesystem;
using app_test::HeadlessSession;

// Three rows of three cells, matched by nine cell types, and one element written as five numbers.
// The key old_only is absent from kOther, so its disappearance after an import shows that the
// store was replaced and not merged.
constexpr const char* kPlayed =
    R"({"GDRP":1,"chest_counter":4,"elements":"0,0,0,1,0,","field_rows":"3,3,3,",)"
    R"("field_types":"0,1,0,1,0,1,0,1,0,","old_only":"x","tutorial_complete":1})";
// Another device's progress: a bigger field with two elements and another chest count.
constexpr const char* kOther =
    R"({"GDRP":1,"chest_counter":2,"elements":"0,0,0,2,0,1,0,1,1,0,","field_rows":"4,4,",)"
    R"("field_types":"1,1,1,1,0,0,0,0,","tutorial_complete":1})";

// Binary mode keeps line ends as written, so the text can be compared byte for byte. A file that
// cannot be opened reads as an empty string, which makes a failed export show up as a mismatch in
// the caller.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text is in the file before an import reads it.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ProgressTransferSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.opened) << s.error.line;
    // The test's name keeps the tests of this fixture out of each other's folders. A run with the
    // same seed gets the same path again, hence the removal before the folder is created.
    dir = fs::path(::testing::TempDir()) /
          ("transfer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Offers the desktop's transfer and starts the game scene again so its options take it.
  void OfferTransfer() {
    auto transfer = std::make_unique<DataFolderTransfer>(dir.string(), s.session.app());
    // The path has to be read here, while this function still owns the transfer; the next line
    // moves it into the session.
    file = transfer->path();
    s.session.SetProgressTransfer(std::move(transfer));
    // The frames that follow let the requested load happen and the new scene's objects start.
    // References into the former scene must not be used after this.
    s.session.app().scenes().LoadScene(1);
    s.Frames(3);
  }
  engine::Scene& Scene() { return *s.session.app().scenes().active(); }
  // Looked up afresh on each call, because a reload or a successful import replaces the scene and
  // its dialogs. Inactive objects are included, since a closed dialog would otherwise not be found
  // and the null result would be dereferenced.
  MessageBoxOptions& Options() {
    return *Scene().FindObjectOfType<MessageBoxOptions>(/*includeInactive=*/true);
  }
  MessageBoxProgressTransfer& Result() {
    return *Scene().FindObjectOfType<MessageBoxProgressTransfer>(/*includeInactive=*/true);
  }
  engine::KeyValueStore& Store() { return s.session.app().store(); }

  HeadlessSession s{1, "lumenta", kPlayed};
  fs::path dir;
  fs::path file;
};

TEST_F(ProgressTransferSceneTest, TheButtonsShowOnlyWhereTheFrontEndOffersTheTransfer) {
  s.Frames(2);
  Options().Show();
  s.Frames(1);
  EXPECT_FALSE(Options().exportButton->activeSelf());
  EXPECT_FALSE(Options().importButton->activeSelf());
  Options().Close();

  OfferTransfer();
  Options().Show();
  s.Frames(1);
  EXPECT_TRUE(Options().exportButton->activeSelf());
  EXPECT_TRUE(Options().importButton->activeSelf());
  ASSERT_TRUE(s.Run(R"([{"dump": "open"}])")) << s.error.line;
  // The dump is JSON whose labels are keyed by object path, so this checks the words as the player
  // sees them and not just that the buttons are on.
  const auto dump = nlohmann::json::parse(s.Dumps().back());
  EXPECT_EQ(dump["labels"]["MessageBoxOptions/ExportProgressLabel"], "Export progress");
  EXPECT_EQ(dump["labels"]["MessageBoxOptions/ImportProgressLabel"], "Import progress");
}

// A transfer whose device answers the request to keep its storage as the test says (a
// browser's, which may answer later than the game starts).
class AnsweringTransfer final : public engine::ProgressTransfer {
 public:
  // Keeps a reference to the caller's variable and not a copy, so a test can change the answer
  // after the session has taken the transfer. That variable must stay alive for as long as
  // ProgressKept may be called.
  explicit AnsweringTransfer(const std::optional<bool>& answer) : answer_(answer) {}
  bool Export(std::string_view, std::string&, std::string&) override { return true; }
  // Drops the callback, so a requested import simply stays unanswered.
  void RequestImport(std::function<void(engine::ImportedProgress)>) override {}
  bool ReplaceProgress(std::string_view, std::string&) override { return false; }
  std::optional<bool> ProgressKept() const override { return answer_; }

 private:
  const std::optional<bool>& answer_;
};

TEST_F(ProgressTransferSceneTest, TheOptionsSayWhetherTheDeviceKeepsTheProgressOnlyWhereItSays) {
  // Without a transfer (the desktop's plain run) the line never shows.
  s.Frames(2);
  Options().Show();
  s.Frames(1);
  ASSERT_NE(Options().progressKeptLabel, nullptr);
  EXPECT_FALSE(Options().progressKeptLabel->gameObject().activeSelf());
  Options().Close();
  // Gives the dialog time to finish closing before the scene is loaded again.
  s.Frames(40);

  std::optional<bool> answer;
  s.session.SetProgressTransfer(std::make_unique<AnsweringTransfer>(answer));
  s.session.app().scenes().LoadScene(1);
  s.Frames(3);
  struct Case {
    const char* name;
    std::optional<bool> kept;
    const char* shown;  // null: the line takes no room
  };
  // The empty optional and false are different answers: the first hides the line, the second shows
  // the warning.
  const Case cases[] = {
      {"no answer yet", std::nullopt, nullptr},
      {"kept", true, "This browser keeps your progress."},
      {"may be cleared", false,
       "This browser may clear your progress when it runs short of space: export it to keep it "
       "safe."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Changes what the installed transfer answers, through its reference. The scene is not
    // reloaded between cases, so the dialog has to ask again each time it is shown.
    answer = c.kept;
    Options().Show();
    s.Frames(1);
    engine::Text* line = Options().progressKeptLabel;
    EXPECT_EQ(line->gameObject().activeSelf(), c.shown != nullptr);
    if (c.shown != nullptr) {
      EXPECT_EQ(line->text(), c.shown);
    }
    Options().Close();
    s.Frames(40);
  }
}

TEST_F(ProgressTransferSceneTest, AnExportedFileImportedOnAnotherGameRestartsItOnThatProgress) {
  OfferTransfer();
  Options().Show();
  s.Frames(1);
  Options().ExportProgress();
  const std::string exported = ReadFile(file);
  // The file is exactly the store's JSON dump with one line end added, so the same text can serve
  // as an import further down.
  EXPECT_EQ(exported, engine::DumpStoreJson(Store()) + "\n");
  EXPECT_TRUE(Result().messageBox->isOpen());
  EXPECT_EQ(Result().message->text(), "Your progress is in this file:");
  EXPECT_EQ(Result().detail->text(), file.string());
  Result().Close();

  WriteFile(file, kOther);
  // Kept for its address alone, to tell whether the scene was replaced; it must not be
  // dereferenced after the import.
  const engine::Scene* before = &Scene();
  Options().ImportProgress();
  s.Frames(3);
  EXPECT_NE(&Scene(), before);
  EXPECT_EQ(Store().GetString("field_rows"), "4,4,");
  EXPECT_EQ(Store().GetString("elements"), "0,0,0,2,0,1,0,1,1,0,");
  EXPECT_EQ(Store().GetInt("chest_counter"), 2);
  EXPECT_FALSE(Store().HasKey("old_only"));
  // Passes when the store is clean, or when what is still unwritten may be deferred: the imported
  // progress itself must already have been written.
  EXPECT_FALSE(Store().IsDirty() && !Store().OnlyDeferrableDirty());

  // And back: the first export brings the first progress again.
  WriteFile(file, exported);
  Options().ImportProgress();
  s.Frames(3);
  EXPECT_EQ(Store().GetString("field_rows"), "3,3,3,");
  EXPECT_EQ(Store().GetString("old_only"), "x");
  EXPECT_EQ(Store().GetInt("chest_counter"), 4);
}

TEST_F(ProgressTransferSceneTest, ABadFileChangesNothingAndTheDialogSaysWhy) {
  OfferTransfer();
  struct Case {
    std::string text;  // empty with missing: no file at all
    bool missing;
    const char* message;
    const char* detail;
  };
  // Each case fails for a different reason. 1.5 is a valid number, but chest_counter holds whole
  // numbers. The last text carries 3 x 1,048,576 = 3,145,728 digits in one value, so it is refused
  // for its size although its JSON is well formed.
  const Case cases[] = {
      {"", true, "The file could not be read; your progress is as it was.", "there is no file"},
      {"", false, "The file is empty; your progress is as it was.", "no text"},
      {R"({"field_rows":"1,","field_rows":"9,9,"})", false,
       "The file names an entry twice; your progress is as it was.", "appears twice"},
      {R"({"field_rows":"1,","chest_counter":1.5})", false,
       "The file holds a value of the wrong kind; your progress is as it was.", "chest_counter"},
      {"not json", false, "The file is not a progress file; your progress is as it was.",
       "not valid JSON"},
      {R"({"theme":"dark"})", false,
       "The file holds no progress of this game; your progress is as it was.", "progress keys"},
      {"{\"field_rows\":\"" + std::string(3u << 20, '1') + "\"}", false,
       "The file is far too large to be progress; your progress is as it was.", "bytes"},
  };
  for (const Case& c : cases) {
    // Clears the file of the case before, so that a case marked missing really finds none.
    fs::remove(file);
    if (!c.missing) {
      WriteFile(file, c.text);
    }
    ASSERT_TRUE(Store().Flush());
    // A dump of the whole store, so a change to any key would show, not just to the ones the file
    // names.
    const std::string before = engine::DumpStoreJson(Store());
    const engine::Scene* scene = &Scene();
    Options().Show();
    Options().ImportProgress();
    s.Frames(2);
    // A refused import must not restart the game, so the very same scene object is still active.
    EXPECT_EQ(&Scene(), scene) << c.message;
    EXPECT_EQ(engine::DumpStoreJson(Store()), before) << c.message;
    EXPECT_TRUE(Result().messageBox->isOpen()) << c.message;
    EXPECT_EQ(Result().title->text(), "Nothing was imported");
    EXPECT_EQ(Result().message->text(), c.message);
    // Looks for a part of the detail, which leaves the rest of its wording free.
    EXPECT_NE(Result().detail->text().find(c.detail), std::string::npos) << Result().detail->text();
    Result().Close();
    Options().Close();
    // Lets both dialogs finish closing, as the next case opens them again in the same scene.
    s.Frames(30);
  }
}

}  // namespace
