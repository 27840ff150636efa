#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Container;
class Input;
class Text;
}  // namespace engine

class AudioManager;
class DialogStack;
class EventManager;
class MessageBox;
class TutorialManager;
class VibrationManager;

// The options: the sound and vibration switches and the way to the rating dialog. Opened by the
// HUD's options button. The switches live in the audio and vibration managers, whose toggles
// raise the events on which the switches are stored; the dialog only shows and flips them.
class MessageBoxOptions : public engine::Component {
 public:
  // Set in the scene: the labels of the two switches ("Sound: on").
  engine::Text* audioButtonLabel = nullptr;
  engine::Text* vibrationButtonLabel = nullptr;
  MessageBox* messageBox = nullptr;  // taken from this object when created

  // Injected; any may be missing.
  EventManager* eventManager = nullptr;
  VibrationManager* vibrationManager = nullptr;
  AudioManager* audioManager = nullptr;
  DialogStack* dialogStack = nullptr;
  engine::Input* input = nullptr;
  TutorialManager* tutorialManager = nullptr;  // its hand hides while the dialog is open

  void Inject(engine::Container& c) override;
  void Awake() override;
  // Back closes the dialog while it is the one on top.
  void Update() override;

  // Refreshes both labels and opens the dialog.
  void Show();
  void Close();
  // Flips the switch, gives a light haptic (felt only with vibration on) and refreshes its label.
  void ToggleAudio();
  void ToggleVibration();
  // Closes, then asks for the rating dialog.
  void RateMe();

  // "<name>: <on|off>" in the current language.
  std::string SwitchText(std::string_view nameTerm, bool on) const;

 private:
  void RefreshLabels();
  bool open_ = false;
};
