/*
 * Builds the list of languages as a dialog of two-column rows and the options button that opens
 * it. Each language button passes its own table name to the dialog component, and the one in use
 * is remembered so that Finish can be given it.
 */
#include "app/scenes/LanguageDialog.h"

#include <string>

#include "app/scenes/DialogView.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/Languages.h"
#include "game/ui/MessageBoxLanguage.h"

namespace app {

namespace {

// Two names a row: eleven buttons stacked would be taller than a landscape screen, and three a
// row leave "Português (Brasil)" too little room.
constexpr int kPerRow = 2;

}  // namespace

game::MessageBoxLanguage& BuildLanguageDialog(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxLanguage");
  auto& dialog = d.root().AddComponent<game::MessageBoxLanguage>();
  game::MessageBoxLanguage* self = &dialog;
  d.Title("language");
  const std::string current = scene.app().localization().language();
  engine::GameObject* chosen = nullptr;
  int row = -1;
  // Starts as a full row, so the first language opens row one through the same test as later ones.
  // Five languages, for example, fill three rows, the last with one button.
  int inRow = kPerRow;
  for (const game::Language& language : game::Languages()) {
    if (inRow == kPerRow) {
      row = d.Row();
      inRow = 0;
    }
    ++inRow;
    const std::string table(language.table);
    const bool playing = table == current;
    // The lambda holds its own copy of the table name, because it is called long after this loop's
    // variables are gone.
    engine::Button& button = d.Button(
        "Choose_" + table, "", [self, table] { self->Choose(table); }, row,
        playing ? DialogButtonStyle::Primary : DialogButtonStyle::Secondary);
    if (engine::Text* label = d.ButtonLabel(button)) {
      label->SetText(std::string(language.nativeName));
    }
    if (playing) {
      chosen = &button.gameObject();
    }
  }
  d.Button(
      "Close", "close", [self] { self->Close(); }, -1, DialogButtonStyle::Secondary);
  // Still null when no table matches the current language.
  d.Finish(chosen);
  return dialog;
}

// The button keeps a bare pointer to the list, so the list must still exist whenever the button is
// pressed.
void AddLanguageButton(DialogView& options, game::MessageBoxLanguage& languages) {
  game::MessageBoxLanguage* list = &languages;
  engine::Button& button = options.Button("ShowLanguages", "", [list] { list->Show(); });
  if (engine::Text* label = options.ButtonLabel(button)) {
    label->SetText(
        game::MessageBoxLanguage::ButtonText(options.root().scene()->app().localization()));
  }
}

}  // namespace app
