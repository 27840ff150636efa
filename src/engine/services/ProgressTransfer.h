#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

// What a request for an import brings back: the whole text of the file the player chose, or one
// line saying why it could not be read.
struct ImportedProgress {
  bool read = false;
  std::string text{};     // the file's content when read
  std::string error{};    // why not, when not read
  bool tooLarge = false;  // not read because it is larger than ProgressTransfer::kMaxImportBytes
};

// Carries the player's progress out of the game and back in as a file the player handles, so a
// save moves between devices. Only a front end that can hand files to the player offers it; the
// options dialog shows its export and import only then. Main thread only.
class ProgressTransfer {
 public:
  // A store of a full field is tens of kilobytes; a larger file is not progress and is refused
  // before it is read whole.
  static constexpr size_t kMaxImportBytes = size_t{1} << 20;
  // The file's name wherever the front end lets it choose one.
  static constexpr const char* kFileName = "mergegame-progress.json";

  virtual ~ProgressTransfer() = default;

  // Hands json (the store as DumpStoreJson writes it) to the player as a file. True when it was
  // handed on; where then says where it went when the player cannot see that by themselves (a
  // path), else stays empty. False with one line in error.
  virtual bool Export(std::string_view json, std::string& where, std::string& error) = 0;

  // Asks the player for a file. done is called once, on the main thread, within this call or in
  // a later frame, when a file was chosen and read or could not be; never when the player
  // cancels. A new request drops the callback of the one before.
  virtual void RequestImport(std::function<void(ImportedProgress)> done) = 0;

  // Replaces the whole stored progress with json, which the caller has checked (CheckStoreJson),
  // in one write, and restarts the game on it. From this call on nothing the running game stores
  // reaches the saved progress. False with one line in error when the progress could not be
  // written: nothing has changed then and the game plays on.
  virtual bool ReplaceProgress(std::string_view json, std::string& error) = 0;

  // Whether the device has agreed to keep the stored progress when it runs short of room (a
  // browser's persistent storage): true kept, false it may be cleared; nullopt where the device
  // does not say or has not answered yet (a desktop keeps its files as any other file).
  virtual std::optional<bool> ProgressKept() const { return std::nullopt; }

  // Called by the front end before it builds each scene, when no scene runs: a transfer that
  // restarts the game inside the same process writes the new progress there.
  virtual void BeforeSceneBuild(KeyValueStore& /*store*/) {}
};

}  // namespace engine
