#include "app/scenes/SystemDialogs.h"

#include <string>

#include "app/scenes/DialogView.h"
#include "app/scenes/HudView.h"
#include "app/scenes/LanguageDialog.h"
#include "app/scenes/ProgressTransferDialog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/MessageBoxControls.h"
#include "game/ui/MessageBoxExit.h"
#include "game/ui/MessageBoxLanguage.h"
#include "game/ui/MessageBoxOptions.h"
#include "game/ui/MessageBoxRateMe.h"
#include "game/ui/OrientationChange.h"

namespace app {

namespace {

constexpr int kStars = 5;
// Stars from this count up open the store page; the lower ones only close.
constexpr int kStoreStars = 4;
// Height handed to the star row; it leaves 40 units over the 110-unit icons.
constexpr float kStarRow = 150.0f;
constexpr float kStarIcon = 110.0f;

// The options button: a cog in the footer row's corner in portrait (the footer is below the
// field), and in landscape on the left of the field at the chest button's height, mirroring the
// chest button on the right.
constexpr engine::Vector2 kOptionsSize{150.0f, 150.0f};
constexpr engine::Vector2 kOptionsPortrait{-430.0f, 165.0f};
constexpr engine::Vector2 kOptionsLandscape = HudLayout::kLandscapeOptionsButton;

game::MessageBoxControls& BuildControls(engine::Scene& scene) {
  // Shown over the options it is opened from (MessageBox::Show draws it above them).
  DialogView d(scene, "MessageBoxControls");
  auto& dialog = d.root().AddComponent<game::MessageBoxControls>();
  game::MessageBoxControls* self = &dialog;
  d.Title("controls_title");
  int line = 0;
  // A little smaller than a dialog's text: the longest line must stay on one line.
  for (const char* term : kKeyLegendTerms) {
    d.Text("Keys" + std::to_string(++line), term, 1, DialogLayout::kTextFont - 8);
  }
  d.Button(
      "Close", "close", [self] { self->Close(); }, -1, DialogButtonStyle::Secondary);
  d.Finish();
  return dialog;
}

game::MessageBoxOptions& BuildOptions(engine::Scene& scene, game::MessageBoxControls& controls,
                                      game::MessageBoxLanguage& languages) {
  DialogView d(scene, "MessageBoxOptions");
  auto& dialog = d.root().AddComponent<game::MessageBoxOptions>();
  game::MessageBoxOptions* self = &dialog;
  d.Title("options_title");
  engine::Button& audio = d.Button("ToggleAudio", "sound", [self] { self->ToggleAudio(); });
  dialog.audioButtonLabel = d.ButtonLabel(audio);
  engine::Button& vibration =
      d.Button("ToggleVibration", "vibration", [self] { self->ToggleVibration(); });
  dialog.vibrationButtonLabel = d.ButtonLabel(vibration);
  AddLanguageButton(d, languages);
  d.Button("RateMe", "options_rate_me", [self] { self->RateMe(); });
  game::MessageBoxControls* keys = &controls;
  d.Button("ShowControls", "options_controls", [keys] { keys->Show(); });
  // Shown only where the front end offers the transfer (MessageBoxOptions::Show).
  dialog.exportButton = &d.Button("ExportProgress", "options_export", [self] {
                            self->ExportProgress();
                          }).gameObject();
  dialog.importButton = &d.Button("ImportProgress", "options_import", [self] {
                            self->ImportProgress();
                          }).gameObject();
  // Whether the browser keeps the progress; hidden (taking no room) where nobody says.
  dialog.progressKeptLabel =
      &d.Text("ProgressKept", "options_progress_kept", 2, DialogLayout::kTextFont - 8);
  dialog.progressKeptLabel->gameObject().SetActive(false);
  // The way back to the menu for a player with neither Back nor Escape (a mouse only), beside
  // Close: the dialog grows no taller for it.
  const int ways = d.Row();
  d.Button(
      "AskToExit", "options_main_menu", [self] { self->AskToExit(); }, ways,
      DialogButtonStyle::Secondary);
  d.Button(
      "Close", "close", [self] { self->Close(); }, ways, DialogButtonStyle::Secondary);
  d.Finish();
  return dialog;
}

void BuildRateMe(engine::Scene& scene) {
  DialogView d(scene, "MessageBoxRateMe");
  auto& dialog = d.root().AddComponent<game::MessageBoxRateMe>();
  game::MessageBoxRateMe* self = &dialog;
  d.Title("rate_me_title");
  d.Text("Message", "rate_me_text", 2);
  auto* sprites = scene.container().Resolve<engine::SpriteLibrary>();
  const int stars = d.Row(kStarRow);
  for (int s = 1; s <= kStars; ++s) {
    const bool store = s >= kStoreStars;
    const std::string operation = (store ? "OpenSterePage" : "Close") + std::to_string(s);
    engine::Button& star =
        d.Button(operation, "",
                 store ? std::function<void()>([self, s] { self->OpenSterePage(s); })
                       : std::function<void()>([self, s] { self->Close(s); }),
                 stars, DialogButtonStyle::Secondary);
    // The star is the button's picture and says it all: no text; the plate behind it only marks
    // where to press.
    if (engine::Text* label = d.ButtonLabel(star)) {
      label->gameObject().SetActive(false);
    }
    if (auto* plate = star.gameObject().GetComponent<engine::Image>()) {
      plate->color.a = 0.35f;
    }
    engine::GameObject& icon = star.gameObject().CreateChild(operation + "Star");
    auto& rect = icon.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {kStarIcon, kStarIcon};
    auto& image = icon.AddComponent<engine::Image>();
    image.sprite = sprites != nullptr ? sprites->Get("icon_star") : nullptr;
    image.raycastTarget = false;
  }
  d.Text("Hint", "rate_me_hint", 2, DialogLayout::kTextFont - 8);
  dialog.buttonClose = &d.CloseButton("Close", [self] { self->Close(0); });
  d.Finish();
}

void BuildExit(engine::Scene& scene, game::GameManager* gameManager) {
  DialogView d(scene, "MessageBoxExit");
  auto& dialog = d.root().AddComponent<game::MessageBoxExit>();
  game::MessageBoxExit* self = &dialog;
  d.Title("exit_title");
  d.Text("Message", "exit_text", 2);
  const int buttons = d.Row();
  engine::Button& stay = d.Button(
      "Close", "exit_stay", [self] { self->Close(); }, buttons, DialogButtonStyle::Secondary);
  d.Button(
      "GoToMainMenu", "exit_confirm",
      [gameManager] {
        if (gameManager != nullptr) {
          gameManager->GoToMainMenu();
        }
      },
      buttons);
  // Staying is the safe choice, so it is where the cursor starts.
  d.Finish(&stay.gameObject());
}

engine::GameObject& BuildOptionsButton(engine::Scene& scene, game::MessageBoxOptions& options,
                                       engine::GameObject& footerRow) {
  engine::GameObject& o = footerRow.CreateChild("OptionsButton");
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
  rect.pivot = {0.5f, 0.5f};
  rect.sizeDelta = kOptionsSize;
  rect.SetAnchoredPosition(kOptionsPortrait);
  auto* sprites = scene.container().Resolve<engine::SpriteLibrary>();
  auto& plate = o.AddComponent<engine::Image>();
  plate.sprite = sprites != nullptr ? sprites->Get("button") : nullptr;
  plate.raycastTarget = true;
  auto& button = o.AddComponent<engine::Button>();
  game::MessageBoxOptions* dialog = &options;
  button.onClick.AddListener([dialog] { dialog->Show(); });
  engine::GameObject& cog = o.CreateChild("OptionsIcon");
  auto& cogRect = cog.AddComponent<engine::RectTransform>();
  cogRect.sizeDelta = {kOptionsSize.x - 40.0f, kOptionsSize.y - 40.0f};
  auto& cogImage = cog.AddComponent<engine::Image>();
  cogImage.sprite = sprites != nullptr ? sprites->Get("icon_options") : nullptr;
  cogImage.raycastTarget = false;
  auto& move = o.AddComponent<game::MoveOnOrientationChange>();
  move.positionVertical = kOptionsPortrait;
  move.positionHorizontal = kOptionsLandscape;
  return o;
}

}  // namespace

engine::GameObject* BuildSystemDialogs(engine::Scene& scene, game::GameManager* gameManager,
                                       engine::GameObject* footerRow) {
  game::MessageBoxLanguage& languages = BuildLanguageDialog(scene);
  game::MessageBoxOptions& options = BuildOptions(scene, BuildControls(scene), languages);
  languages.options = &options;
  options.transferResult = &BuildProgressTransferDialog(scene);
  BuildRateMe(scene);
  BuildExit(scene, gameManager);
  return footerRow != nullptr ? &BuildOptionsButton(scene, options, *footerRow) : nullptr;
}

}  // namespace app
