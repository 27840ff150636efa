#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/ProgressTransfer.h"

namespace engine {
class Container;
class GameObject;
class Input;
class Text;
}  // namespace engine

namespace game {

class AudioManager;
class DialogStack;
class EventManager;
class MessageBox;
class MessageBoxProgressTransfer;
class TutorialManager;
class VibrationManager;

// The options: the sound and vibration switches, the way to the rating dialog and the way back
// to the main menu. Opened by the HUD's options button. The switches live in the audio and
// vibration managers, whose toggles raise the events on which the switches are stored; the dialog
// only shows and flips them.
//
// Where the front end offers a progress transfer, the dialog also exports the progress as a file
// and imports one: a file is checked completely (CheckProgressImport) before anything is
// written; a refused one changes nothing and the result dialog says why; a good one replaces the
// progress and the game restarts on it.
class MessageBoxOptions : public engine::Component {
 public:
  // Set in the scene: the labels of the two switches ("Sound: on").
  engine::Text* audioButtonLabel = nullptr;
  engine::Text* vibrationButtonLabel = nullptr;
  MessageBox* messageBox = nullptr;  // taken from this object when created
  // Set in the scene: the export and import buttons, shown only with a progress transfer, and
  // the dialog that tells what became of them.
  engine::GameObject* exportButton = nullptr;
  engine::GameObject* importButton = nullptr;
  // Set in the scene; optional: says whether the device keeps the progress (shown only where
  // the transfer knows, a browser that answered the request to keep its storage).
  engine::Text* progressKeptLabel = nullptr;
  MessageBoxProgressTransfer* transferResult = nullptr;

  // Injected, required but for progressTransfer: never null once injected.
  EventManager* eventManager = nullptr;
  VibrationManager* vibrationManager = nullptr;
  AudioManager* audioManager = nullptr;
  DialogStack* dialogStack = nullptr;
  engine::Input* input = nullptr;
  TutorialManager* tutorialManager = nullptr;  // its hand hides while the dialog is open
  // optional: offered by some front ends only; without one the transfer buttons are hidden.
  engine::ProgressTransfer* progressTransfer = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  // Back closes the dialog while it is the one on top. Takes a file an import asked for.
  void Update() override;

  // Refreshes both labels and opens the dialog.
  void Show();
  void Close();
  // Flips the switch, gives a light haptic (felt only with vibration on) and refreshes its label.
  void ToggleAudio();
  void ToggleVibration();
  // Closes, then asks for the rating dialog.
  void RateMe();
  // Closes, then asks whether to leave for the main menu (ASK_TO_EXIT, the exit dialog): the way
  // back to the menu on a device without Back or Escape (a desktop with a mouse only).
  void AskToExit();
  // Hands the whole store, as --dump-store prints it, to the transfer; says where it went.
  void ExportProgress();
  // Asks the transfer for a file; it is taken in a later Update (TakeImport).
  void ImportProgress();
  // Checks the file and replaces the progress with it, or says why not and changes nothing.
  void TakeImport(const engine::ImportedProgress& file);

  // "<name>: <on|off>" in the current language.
  std::string SwitchText(std::string_view nameTerm, bool on) const;

 private:
  void RefreshLabels();
  void ShowResult(std::string_view titleTerm, std::string_view messageTerm,
                  const std::string& detail);
  bool open_ = false;
  // Filled by the transfer's callback, which may outlive the dialog.
  std::shared_ptr<std::optional<engine::ImportedProgress>> arrivedFile_{};
};

}  // namespace game
