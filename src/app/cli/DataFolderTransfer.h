#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/ProgressTransfer.h"

namespace engine {
class App;
}

namespace app {

// The desktop's export and import of progress: a file "mergegame-progress.json" in the data
// folder, which the player copies to or from another device. An import restarts the game scene
// on the new progress: the progress is written at the start of the next frame, after the
// running scene's last frame and before the new one is built, so nothing of the old game can be
// stored over it.
class DataFolderTransfer final : public engine::ProgressTransfer {
 public:
  DataFolderTransfer(std::string dataDir, engine::App& app);

  // Where the file is written and read.
  std::string path() const;

  // Writes the file whole (a temporary file renamed over it), so a failed export never leaves
  // half a file; where is the file's path.
  bool Export(std::string_view json, std::string& where, std::string& error) override;
  // Reads the file at once; one larger than kMaxImportBytes is not read.
  void RequestImport(std::function<void(engine::ImportedProgress)> done) override;
  bool ReplaceProgress(std::string_view json, std::string& error) override;
  void BeforeSceneBuild(engine::KeyValueStore& store) override;

 private:
  std::string dataDir_;
  engine::App* app_ = nullptr;
  std::optional<std::string> pending_{};
};

}  // namespace app
