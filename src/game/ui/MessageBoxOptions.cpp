/*
 * Flips and labels the sound and vibration switches, and moves the stored progress out to a file
 * and back in. An import takes two steps: ImportProgress leaves an empty mailbox with the
 * transfer, and Update, once it finds the mailbox filled, passes the file to TakeImport, which
 * checks it before replacing the progress. Show and Close switch the tutorial pointer together
 * with open_, which Update also hands to the back check. RateMe and AskToExit close the dialog
 * first and then raise an event.
 */
#include "game/ui/MessageBoxOptions.h"

#include <optional>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localization.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/DialogBack.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxProgressTransfer.h"
#include "game/ui/ProgressImportCheck.h"

namespace game {

void MessageBoxOptions::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  vibrationManager = &c.Get<VibrationManager>();
  audioManager = &c.Get<AudioManager>();
  dialogStack = &c.Get<DialogStack>();
  input = &c.Get<engine::Input>();
  tutorialManager = &c.Get<TutorialManager>();
  progressTransfer = c.Resolve<engine::ProgressTransfer>();
}

void MessageBoxOptions::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
}

void MessageBoxOptions::Update() {
  // A non-null pointer means an import was asked for; a value inside means the file has come.
  // open_ plays no part here, so a file that arrives after the dialog was closed is still taken.
  if (arrivedFile_ && arrivedFile_->has_value()) {
    const engine::ImportedProgress file = std::move(**arrivedFile_);
    // Let go of the mailbox before acting on the file, so that the next Update does not take the
    // same file again.
    arrivedFile_.reset();
    TakeImport(file);
  }
  if (BackPressedFor(messageBox, open_, *input, *dialogStack)) {
    Close();
  }
}

std::string MessageBoxOptions::SwitchText(std::string_view nameTerm, bool on) const {
  const engine::Localization& l = app().localization();
  return l.Get(nameTerm) + ": " + l.Get(on ? "on" : "off");
}

void MessageBoxOptions::RefreshLabels() {
  if (audioButtonLabel != nullptr) {
    audioButtonLabel->SetText(SwitchText("sound", audioManager->enabled));
  }
  if (vibrationButtonLabel != nullptr) {
    vibrationButtonLabel->SetText(SwitchText("vibration", vibrationManager->enabled));
  }
}

void MessageBoxOptions::Show() {
  RefreshLabels();
  for (engine::GameObject* button : {exportButton, importButton}) {
    if (button != nullptr) {
      button->SetActive(progressTransfer != nullptr);
    }
  }
  if (progressKeptLabel != nullptr) {
    // Three cases: true and false each pick their own text, and no value, which is also what a
    // missing transfer gives, hides the label.
    const std::optional<bool> kept =
        progressTransfer != nullptr ? progressTransfer->ProgressKept() : std::nullopt;
    progressKeptLabel->gameObject().SetActive(kept.has_value());
    if (kept) {
      progressKeptLabel->SetText(
          app().localization().Get(*kept ? "options_progress_kept" : "options_progress_not_kept"));
    }
  }
  tutorialManager->DisablePointer();
  open_ = true;
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxOptions::Close() {
  tutorialManager->EnablePointer();
  open_ = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

void MessageBoxOptions::ToggleAudio() {
  audioManager->ToggleEnabled();
  vibrationManager->Haptic(engine::HapticKind::LightImpact);
  RefreshLabels();
}

void MessageBoxOptions::ToggleVibration() {
  vibrationManager->ToggleEnabled();
  // Sent after the flip, so the haptic falls under the new setting: switching on can be felt at
  // once, switching off stays still.
  vibrationManager->Haptic(engine::HapticKind::LightImpact);
  RefreshLabels();
}

void MessageBoxOptions::RateMe() {
  // Close turns the tutorial pointer back on and MessageBoxRateMe::Show turns it off again. With
  // the event raised first, the pointer could end up showing over the rating dialog.
  Close();
  eventManager->TriggerEvent(GameEvent::SHOW_RATE_ME_DLG);
}

void MessageBoxOptions::AskToExit() {
  Close();
  eventManager->TriggerEvent(GameEvent::ASK_TO_EXIT);
}

void MessageBoxOptions::ShowResult(std::string_view titleTerm, std::string_view messageTerm,
                                   const std::string& detail) {
  if (transferResult != nullptr) {
    transferResult->Show(titleTerm, messageTerm, detail);
  }
}

void MessageBoxOptions::ExportProgress() {
  if (progressTransfer == nullptr) {
    return;
  }
  std::string where;
  std::string error;
  if (progressTransfer->Export(engine::DumpStoreJson(app().store()), where, error)) {
    // An export that names no place is reported under the transfer's standard file name.
    ShowResult("export_title", "export_done",
               where.empty() ? engine::ProgressTransfer::kFileName : where);
  } else {
    ShowResult("export_title", "export_failed", error);
  }
}

void MessageBoxOptions::ImportProgress() {
  if (progressTransfer == nullptr) {
    return;
  }
  // The callback shares ownership of the mailbox and does not capture this, so an answer that
  // comes after the dialog is gone still writes to live memory. A second request puts a new
  // mailbox in arrivedFile_; a late answer to the first then lands where Update no longer looks.
  auto mailbox = std::make_shared<std::optional<engine::ImportedProgress>>();
  arrivedFile_ = mailbox;
  progressTransfer->RequestImport(
      [mailbox](engine::ImportedProgress file) { *mailbox = std::move(file); });
}

void MessageBoxOptions::TakeImport(const engine::ImportedProgress& file) {
  if (progressTransfer == nullptr) {
    return;
  }
  if (const std::optional<ImportRefusal> refusal = CheckProgressImport(file)) {
    ShowResult("import_title", refusal->term, refusal->detail);
    return;
  }
  std::string error;
  // On failure the options stay open beneath the result dialog, so the player can try again.
  if (!progressTransfer->ReplaceProgress(file.text, error)) {
    ShowResult("import_title", "import_not_saved", error);
    return;
  }
  // The game restarts on the new progress; nothing of this one is stored any more.
  Close();
}

}  // namespace game
