#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/EventManager.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class CrystalShop;
class ElementDataManager;
class FieldData;
class ResourceManager;

// The attention mark on the crystal shop's entry button. Red after a new unlock (once both
// families are at index 4), yellow and pulsing for 7 seconds when the advert goods become
// available again; opening the shop clears it.
class ElementForAdAvailabeIndicator : public engine::Component {
 public:
  enum class STATE : int32_t { DISABLE = 0, NEW_ELEMENT = 1, AD = 2, WAIT = 3, ANIMATE = 4 };

  static constexpr int32_t kMinBestIndex = 4;
  static constexpr float kPulseStrength = 0.2f;
  static constexpr float kPulseSeconds = 1.0f;
  static constexpr int kPulseVibrato = 5;
  inline static const engine::Color kRed = engine::Color::Hex(0xE53935);
  inline static const engine::Color kYellow = engine::Color::Hex(0xFFD54F);

  // Set in the scene.
  engine::GameObject* indicator = nullptr;
  engine::Image* dot = nullptr;
  // Injected, required (the game scene binds them all): never null once injected.
  EventManager* eventManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CrystalShop* crystalShop = nullptr;
  FieldData* fieldData = nullptr;
  ElementDataManager* elementDataManager = nullptr;

  STATE state = STATE::DISABLE;
  STATE nextState = STATE::DISABLE;
  // A pulse run is in progress (or was refused until the next reset or unlock).
  bool anim = false;

  void Inject(engine::Container& c) override;
  void Awake() override;

  void ResetState();
  void NewElementUnlocked();
  void CheckAvailability();

 private:
  bool BothFamiliesGrown() const;
  void Show(bool shown);

  ScopedListener listeners_[4]{};
  engine::SequenceHandle pulses_{};
};

}  // namespace game
