#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/EventManager.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class AudioManager;
class FieldData;
class GameManager;
class ProgramAnimation;
class SoundFX;
struct GameConfig;

// The button that drops chests onto the field. It fills by itself over chestFillTime seconds of
// game time (not while the crystal shop is open, nor while the tutorial has set noChestFill), and
// every tap adds chestBoostOnClick. Once full it asks the game manager for a chest as soon as a
// cell is free and starts again from empty; while the field is full it shows the "full" text and
// a tap raises NO_MORE_SPACE. The chest picture rises inside the button as it fills.
//
// The tutorial drives it from outside: the button's interactable state, config.noChestFill, and
// enabling or disabling this component (disabled, it neither fills nor hears taps).
class ChestButton : public engine::Component {
 public:
  // Set in the scene.
  engine::RectTransform* chest = nullptr;  // the picture that rises with the fill
  float chestReadyProgress = 0.0f;         // 0..1
  engine::Text* percentLabel = nullptr;
  ProgramAnimation* wobbleAnimation = nullptr;
  const SoundFX* clickSound = nullptr;
  // The chest picture's anchored position: x as set in the scene, y follows the fill.
  engine::Vector2 chestPos{};

  engine::Button* button = nullptr;  // on its own object, taken when it starts

  // Injected, required (the game scene binds them all): never null once injected.
  GameConfig* config = nullptr;
  GameManager* gameManager = nullptr;
  FieldData* fieldData = nullptr;
  AudioManager* audioManager = nullptr;
  EventManager* eventManager = nullptr;

  engine::Vector2 baseScale{1.0f, 1.0f};  // its own x and y scale when it starts
  bool canFill = true;                    // false while the crystal shop is open

  void Inject(engine::Container& c) override;
  // Shows the fill, takes the button and its scale, and follows the crystal shop opening and
  // closing.
  void Start() override;
  // Fills, drops a chest when full and a cell is free, shows the fill or "full", moves the chest.
  void Update() override;

  bool WantsPointer() const override { return true; }
  // A tap: wobbles and clicks while filling, raises NO_MORE_SPACE when full on a full field, and
  // adds chestBoostOnClick either way. Nothing happens while the button is not interactable, nor
  // while this component is disabled. A pointer taps on its press; a key or a controller
  // confirming the selected button (its onSubmit) taps too.
  void Tap();
  void OnPointerDown(const engine::PointerEventData& e) override;

  void OnCrystalShopOpened() { canFill = false; }
  void OnCrystalShopClosed() { canFill = true; }

  // The fill as a whole percentage, "45%" (half away from zero).
  static std::string FormatPercent(float progress);

 private:
  void ShowProgress();

  ScopedListener shopOpened_{};
  ScopedListener shopClosed_{};
};

}  // namespace game
