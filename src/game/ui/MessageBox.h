#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Canvas;
class Container;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class AudioManager;
class Cursor;
class DialogStack;
class GameManager;
class ProgramAnimation;
class SkeletonGraphic;
class SoundFX;
class VibrationManager;

// What every dialog shares, on the dialog's canvas object beside the dialog's own component
// (MessageBoxLevelUp, ...), which fills the labels and then calls Show and Close. Showing makes
// the canvas visible, raises the selection cursor's level, plays the window's appear animation,
// blocks taps on field elements, and gives a light haptic and a sound; closing undoes it in
// reverse, and the end of the disappear animation unlocks element taps and hides the canvas.
//
// The dialog is hidden by disabling its canvas, never by deactivating its object, so the
// dialog's components keep their per-frame updates while it is closed.
//
// States: Closed (canvas off), Open (canvas on, taps locked, cursor level raised), Disappearing
// (canvas on, taps still locked, level lowered). Neither operation checks the state: Show on an
// open dialog runs all its steps again, Close on a closed one too (the cursor never goes below
// level 0). A dialog that opens while others show draws above them (its canvas's order is
// raised for as long as it shows), so the dialog the cursor serves is the one on top.
// lockElementClicks is one flag, not a count: the end of any disappearance clears it,
// even while another dialog stays open.
class MessageBox : public engine::Component {
 public:
  // Set in the scene. Only window and appearAnimation are required; every other piece may be
  // missing and is then skipped.
  SkeletonGraphic* spineAnimation = nullptr;
  bool spineLoop = false;
  std::string spineAnimationName{};
  engine::Transform* window = nullptr;  // what the appear and disappear animations move
  ProgramAnimation* appearAnimation = nullptr;
  // Without one the dialog hides in the same call as Close. Its completion slot is rewritten on
  // every Close, so two dialogs sharing one asset must not close in the same moment.
  ProgramAnimation* disappearAnimation = nullptr;
  const SoundFX* appearSound = nullptr;
  const SoundFX* disappearSound = nullptr;
  engine::GameObject* defaultButton = nullptr;  // where the cursor goes when the dialog opens

  // Taken from this object when the component wakes. Enabled: open or still disappearing.
  engine::Canvas* canvas = nullptr;

  // Injected, all required (a dialog lives in the game scene, which binds them all): never null
  // once injected.
  GameManager* gameManager = nullptr;
  AudioManager* audioManager = nullptr;
  VibrationManager* vibrationManager = nullptr;
  Cursor* cursor = nullptr;
  DialogStack* dialogStack = nullptr;

  void Inject(engine::Container& c) override;
  // Takes the canvas; a dialog starts closed.
  void Awake() override;
  void OnDestroy() override;

  // Opens the dialog: skeleton animation, canvas, cursor level and default button, appear
  // animation, element taps locked, light haptic, appear sound. Callers fill the labels first.
  void Show();
  // Starts closing: light haptic, disappear sound, cursor level down, then the disappear
  // animation (or, without one, the end of disappearance at once). Callers do their own
  // bookkeeping before or after.
  void Close();

  // Open or still disappearing.
  bool isVisible() const;
  // Shown and not closed since: a control of a disappearing dialog no longer acts (a second tap
  // while it shrinks away must not pay twice).
  bool isOpen() const { return open_; }

 private:
  void OnDisappearAnimationEnd();

  bool open_ = false;
  int baseSortOrder_ = 0;  // the canvas's order as set in the scene
};

}  // namespace game
