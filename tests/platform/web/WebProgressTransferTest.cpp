/*
 * Runs progress export and import against a fake page and a fake browser storage. Imported text
 * passes through the transfer to the store's backend, which writes it to storage, and the page
 * reloads only once that write has succeeded. The fixture's store and transfer share one backend,
 * so the tests can also see what becomes of a game that keeps saving after an import, whether it
 * was taken or refused.
 */
#include "platform/web/WebProgressTransfer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeWebStorage.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "platform/web/WebStore.h"

namespace {

using web_test::FakeWebStorage;

// The page's side: remembers downloads and reloads, and answers a file chooser when told to.
class FakePage final : public platform::TransferPage {
 public:
  // Kept outside FakePage because the transfer takes ownership of the page, while the test still
  // has to read the log and set it. FakePage holds only a reference, so the log must outlive it.
  struct Log {
    std::vector<std::pair<std::string, std::string>> downloads;
    // Holds one callback: a second ChooseFile replaces the first, so a test that needs the older
    // one copies it beforehand.
    std::function<void(engine::ImportedProgress)> chooser;
    int reloads = 0;
    bool refuseDownload = false;
  };
  explicit FakePage(Log& log) : log_(log) {}
  bool Download(std::string_view fileName, std::string_view text, std::string& error) override {
    if (log_.refuseDownload) {
      error = "the browser refused the download";
      return false;
    }
    log_.downloads.emplace_back(fileName, text);
    return true;
  }
  void ChooseFile(size_t /*maxBytes*/,
                  std::function<void(engine::ImportedProgress)> done) override {
    // Stored, not called, so the test decides when a file arrives and what is in it.
    log_.chooser = std::move(done);
  }
  void Reload() override { ++log_.reloads; }

 private:
  Log& log_;
};

class WebProgressTransferTest : public ::testing::Test {
 protected:
  WebProgressTransferTest() {
    parts = Open();
    transfer = std::make_unique<platform::WebProgressTransfer>(parts.backend,
                                                               std::make_unique<FakePage>(page));
  }
  // Each call opens the same storage under the same key, so it sees what a reloaded page would
  // see.
  platform::WebStoreParts Open() {
    return platform::OpenWebStoreOn(storage, platform::WebStoreKey("lumenta"), nullptr);
  }

  // Order matters here: storage is ready before the constructor body opens a store on it, and
  // transfer, declared last, is destroyed first, while the log its page refers to still exists.
  std::shared_ptr<FakeWebStorage> storage = std::make_shared<FakeWebStorage>();
  FakePage::Log page;
  platform::WebStoreParts parts;
  std::unique_ptr<platform::WebProgressTransfer> transfer;
};

TEST_F(WebProgressTransferTest, AnExportDownloadsTheDumpAndItsImportReloadsOnTheSameProgress) {
  parts.store->SetString("coins", "1234.5");
  parts.store->SetInt("multiplier", 3);
  parts.store->SetString("field_rows", "3,3,3,");
  const std::string dump = engine::DumpStoreJson(*parts.store);
  std::string where;
  std::string error;
  ASSERT_TRUE(transfer->Export(dump, where, error)) << error;
  EXPECT_TRUE(where.empty());
  ASSERT_EQ(page.downloads.size(), 1u);
  EXPECT_EQ(page.downloads[0].first, "mergegame-progress.json");

  // On another device: a fresh game imports the file.
  auto otherStorage = std::make_shared<FakeWebStorage>();
  auto other = platform::OpenWebStoreOn(otherStorage, platform::WebStoreKey("lumenta"), nullptr);
  FakePage::Log otherPage;
  platform::WebProgressTransfer otherTransfer(other.backend, std::make_unique<FakePage>(otherPage));
  other.store->SetString("coins", "0");
  ASSERT_TRUE(otherTransfer.ReplaceProgress(page.downloads[0].second, error)) << error;
  EXPECT_EQ(otherPage.reloads, 1);
  // The game still running until the page reloads stores its old state: it must not land.
  other.store->SetString("coins", "0");
  other.store->SetString("elements", "");
  // Destroying the store is its last chance to write. The comparison below shows that neither this
  // nor the two sets before it replaced the import.
  other.store.reset();

  auto reloaded = platform::OpenWebStoreOn(otherStorage, platform::WebStoreKey("lumenta"), nullptr);
  // Equal dumps also mean the kinds survived: multiplier is still a number and coins still text.
  EXPECT_EQ(engine::DumpStoreJson(*reloaded.store), dump);
}

TEST_F(WebProgressTransferTest, TheHookRefusesWhatTheStoreWouldNotTakeAndChangesNothing) {
  parts.store->SetString("coins", "7");
  // Flushed so that the item exists in storage and can be compared whole after the refusals.
  ASSERT_TRUE(parts.store->Flush());
  const std::string before = storage->items.at(platform::WebStoreKey("lumenta"));
  // Each text fails differently: nothing at all, a key given twice, a fraction, an array in place
  // of an object, and a value of 2u << 20, or 2,097,152, digits.
  for (const std::string& bad : {std::string(""), std::string("{\"coins\":\"1\",\"coins\":\"2\"}"),
                                 std::string("{\"coins\":1.5}"), std::string("[1]"),
                                 "{\"coins\":\"" + std::string(2u << 20, '9') + "\"}"}) {
    std::string error;
    EXPECT_FALSE(transfer->ImportText(bad, error)) << bad.substr(0, 40);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(storage->items.at(platform::WebStoreKey("lumenta")), before);
  EXPECT_EQ(page.reloads, 0);
  EXPECT_FALSE(parts.backend->sealed());

  std::string error;
  // The refusals leave the transfer usable: a well-formed text is still taken, with the one
  // reload.
  ASSERT_TRUE(transfer->ImportText(R"({"coins":"99","multiplier":4})", error)) << error;
  EXPECT_EQ(page.reloads, 1);
}

TEST_F(WebProgressTransferTest, AFullStorageRefusesTheImportAndTheGamePlaysOn) {
  parts.store->SetString("coins", "7");
  ASSERT_TRUE(parts.store->Flush());
  storage->refuseWrites = true;
  std::string error;
  EXPECT_FALSE(transfer->ReplaceProgress(R"({"coins":"99"})", error));
  EXPECT_NE(error.find("QuotaExceededError"), std::string::npos) << error;
  EXPECT_EQ(page.reloads, 0);
  storage->refuseWrites = false;
  // This save lands only if the refused import left the backend unsealed. The fresh store below
  // reads 8 from storage, not from the running game's memory.
  parts.store->SetString("coins", "8");
  ASSERT_TRUE(parts.store->Flush());
  EXPECT_EQ(engine::DumpStoreJson(*Open().store), R"({"coins":"8"})");
}

TEST_F(WebProgressTransferTest, OnlyTheLatestRequestGetsItsFileAndATooLargeOneIsNotHandedOn) {
  std::vector<std::string> first;
  std::vector<engine::ImportedProgress> second;
  transfer->RequestImport([&](engine::ImportedProgress f) { first.push_back(f.text); });
  // Copied before the next request overwrites page.chooser. Calling it later plays a first dialog
  // that answers after a second was opened.
  auto stale = page.chooser;
  transfer->RequestImport([&](engine::ImportedProgress f) { second.push_back(std::move(f)); });
  stale({true, "{}", "", false});
  EXPECT_TRUE(first.empty());
  // The page claims the file was read and is not too large, but its text has 1,048,577 characters.
  // The transfer measures the text itself and corrects both flags before handing the result on.
  page.chooser({true, std::string((1u << 20) + 1, ' '), "", false});
  ASSERT_EQ(second.size(), 1u);
  EXPECT_FALSE(second[0].read);
  EXPECT_TRUE(second[0].tooLarge);
  // The request has had its answer, so a second call of the same callback must not deliver again.
  page.chooser({true, "{}", "", false});
  EXPECT_EQ(second.size(), 1u);
}

}  // namespace
