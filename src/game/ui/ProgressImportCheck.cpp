/*
 * Puts a chosen file through a chain of checks and returns the first refusal, so their order
 * decides which message the player gets. The size and blank checks come before parsing, and the
 * progress keys are looked up last, in the object the strict parser filled.
 */
#include "game/ui/ProgressImportCheck.h"

#include <nlohmann/json.hpp>

#include "engine/json/StrictJson.h"
#include "engine/store/StoreJson.h"
#include "game/persistence/SaveLoad.h"

namespace game {

namespace {

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Keys SaveLoad writes at every start of the game scene; any export of a played game has them.
bool HoldsGameProgress(const nlohmann::json& object) {
  // One key is enough, whatever its value: a file holding only COINS counts as progress.
  for (const char* key :
       {SaveLoad::FIELD_SAVE_KEY, SaveLoad::LAST_SAVE_TIME, SaveLoad::TUTORIAL_COMPLETE,
        SaveLoad::ELEMENTS_SAVE_KEY, SaveLoad::EXPERIENCE, SaveLoad::COINS}) {
    if (object.contains(key)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<ImportRefusal> CheckProgressImport(const engine::ImportedProgress& file) {
  if (!file.read) {
    return ImportRefusal{file.tooLarge ? "import_too_large" : "import_unreadable", file.error};
  }
  const std::string& text = file.text;
  // Measures the text itself, apart from the reader's own tooLarge flag; exactly kMaxImportBytes
  // still passes.
  if (text.size() > engine::ProgressTransfer::kMaxImportBytes) {
    return ImportRefusal{"import_too_large",
                         "the file is " + std::to_string(text.size()) + " bytes, more than " +
                             std::to_string(engine::ProgressTransfer::kMaxImportBytes)};
  }
  if (IsBlank(text)) {
    return ImportRefusal{"import_empty", "the file holds no text"};
  }
  nlohmann::json parsed;
  std::string error;
  if (!engine::ParseStrictJson(text, parsed, error)) {
    // A repeated key is recognised only by these words in the parser's message, so rewording that
    // message would turn the refusal into import_not_json.
    const bool repeated = error.find("appears twice") != std::string::npos;
    return ImportRefusal{repeated ? "import_repeated_key" : "import_not_json", error};
  }
  if (!parsed.is_object()) {
    return ImportRefusal{"import_not_progress", "the file's JSON is not an object of keys"};
  }
  if (!engine::CheckStoreJson(text, error)) {
    return ImportRefusal{"import_wrong_value", error};
  }
  if (!HoldsGameProgress(parsed)) {
    return ImportRefusal{"import_not_progress", "the file holds none of the game's progress keys"};
  }
  return std::nullopt;
}

}  // namespace game
