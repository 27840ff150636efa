#include "game/ui/MessageBoxLanguage.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/services/Localization.h"
#include "game/persistence/SaveLoad.h"
#include "game/services/Languages.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/DialogBack.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxOptions.h"

namespace game {

void MessageBoxLanguage::Inject(engine::Container& c) {
  saveLoad = &c.Get<SaveLoad>();
  dialogStack = &c.Get<DialogStack>();
  input = &c.Get<engine::Input>();
  tutorialManager = &c.Get<TutorialManager>();
}

void MessageBoxLanguage::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
}

void MessageBoxLanguage::Update() {
  if (returning_) {
    returning_ = false;
    if (options != nullptr) {
      options->Show();
    }
  }
  if (BackPressedFor(messageBox, open_, *input, *dialogStack)) {
    Close();
  }
}

void MessageBoxLanguage::Show() {
  if (options != nullptr) {
    options->Close();
  }
  tutorialManager->DisablePointer();
  open_ = true;
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxLanguage::Close() {
  if (leaving_) {
    return;
  }
  tutorialManager->EnablePointer();
  open_ = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
  // The options open at the next frame: opened now, they would be the dialog on top while this
  // frame's Back press, which closed the list, is still down.
  returning_ = true;
}

void MessageBoxLanguage::Choose(std::string_view table) {
  const Language* language = FindLanguage(table);
  if (language == nullptr || leaving_) {
    return;
  }
  if (language->table == app().localization().language()) {
    Close();
    return;
  }
  StoreLanguage(app().store(), language->table);
  // As on the way to the menu: the field once more, then the scene goes; the frame commits both.
  saveLoad->Save();
  leaving_ = true;
  app().scenes().LoadScene(kGameScene);
}

std::string MessageBoxLanguage::ButtonText(const engine::Localization& texts) {
  const Language* current = FindLanguage(texts.language());
  return texts.Get("language") + ": " +
         std::string(current != nullptr ? current->nativeName : texts.language());
}

}  // namespace game
