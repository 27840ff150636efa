#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Container;
class Input;
class Localization;
}  // namespace engine

namespace game {

class DialogStack;
class MessageBox;
class MessageBoxOptions;
class SaveLoad;
class TutorialManager;

// The language list, opened from the options: one button a language, each named in its own
// language, the one being played marked. The choice is stored ("language", game/services/
// Languages.h) and wins over the device's language from then on.
//
// Choosing another language stores the field as the way to the menu does and reloads the game
// scene, which the session builds in the new language. Nothing is lost on the way: progress is
// stored as it changes, and an offer on screen or pending (offline earnings, a level-up) is
// stored until taken, so the new scene offers it again; a kill right after the choice finds the
// choice and the progress stored in the frame of the choice.
class MessageBoxLanguage : public engine::Component {
 public:
  static constexpr int kGameScene = 1;

  MessageBox* messageBox = nullptr;  // taken from this object when created
  // Set in the scene: the dialog it opens from and goes back to.
  MessageBoxOptions* options = nullptr;

  // Injected, required: never null once injected.
  SaveLoad* saveLoad = nullptr;
  DialogStack* dialogStack = nullptr;
  engine::Input* input = nullptr;
  TutorialManager* tutorialManager = nullptr;  // its hand hides while the dialog is open

  void Inject(engine::Container& c) override;
  void Awake() override;
  // Back goes back to the options while it is the dialog on top.
  void Update() override;

  // Closes the options and opens the list.
  void Show();
  // Back to the options.
  void Close();
  // Plays in the language of that table from now on: the language being played only goes back
  // to the options; a name that is no table does nothing.
  void Choose(std::string_view table);
  bool isOpen() const { return open_; }

  // The options' button: "<Language>: <the current language's own name>" ("Sprache: Deutsch").
  static std::string ButtonText(const engine::Localization& texts);

 private:
  bool open_ = false;
  bool leaving_ = false;    // the scene reloads at the next frame
  bool returning_ = false;  // the options open at the next frame
};

}  // namespace game
