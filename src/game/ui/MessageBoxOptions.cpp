#include "game/ui/MessageBoxOptions.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/DialogBack.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"

void MessageBoxOptions::Inject(engine::Container& c) {
  eventManager = c.Resolve<EventManager>();
  vibrationManager = c.Resolve<VibrationManager>();
  audioManager = c.Resolve<AudioManager>();
  dialogStack = c.Resolve<DialogStack>();
  input = c.Resolve<engine::Input>();
  tutorialManager = c.Resolve<TutorialManager>();
}

void MessageBoxOptions::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
}

void MessageBoxOptions::Update() {
  if (BackPressedFor(messageBox, open_, input, dialogStack)) {
    Close();
  }
}

std::string MessageBoxOptions::SwitchText(std::string_view nameTerm, bool on) const {
  const engine::Localization& l = app().localization();
  return l.Get(nameTerm) + ": " + l.Get(on ? "on" : "off");
}

void MessageBoxOptions::RefreshLabels() {
  if (audioButtonLabel != nullptr) {
    audioButtonLabel->SetText(
        SwitchText("sound", audioManager != nullptr && audioManager->enabled));
  }
  if (vibrationButtonLabel != nullptr) {
    vibrationButtonLabel->SetText(
        SwitchText("vibration", vibrationManager != nullptr && vibrationManager->enabled));
  }
}

void MessageBoxOptions::Show() {
  RefreshLabels();
  if (tutorialManager != nullptr) {
    tutorialManager->DisablePointer();
  }
  open_ = true;
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxOptions::Close() {
  if (tutorialManager != nullptr) {
    tutorialManager->EnablePointer();
  }
  open_ = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

void MessageBoxOptions::ToggleAudio() {
  if (audioManager != nullptr) {
    audioManager->ToggleEnabled();
  }
  if (vibrationManager != nullptr) {
    vibrationManager->Haptic(engine::HapticKind::LightImpact);
  }
  RefreshLabels();
}

void MessageBoxOptions::ToggleVibration() {
  if (vibrationManager != nullptr) {
    vibrationManager->ToggleEnabled();
    vibrationManager->Haptic(engine::HapticKind::LightImpact);
  }
  RefreshLabels();
}

void MessageBoxOptions::RateMe() {
  Close();
  if (eventManager != nullptr) {
    eventManager->TriggerEvent(GameEvent::SHOW_RATE_ME_DLG);
  }
}
