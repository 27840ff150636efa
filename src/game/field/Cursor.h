#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Canvas;
class Container;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class EventManager;
class FieldDrawer;
class GameManager;

// A frame on the user interface that marks the selected control, with one selection per level of
// dialog nesting (the modality level). Dialogs raise the level when they open and lower it when
// they close; shop dialogs write Target as the player moves between their buttons and scroll to
// follow UI_SELECTION_CHANGED. Lowering a level also clears the selection on the field.
//
// Every frame the frame glides towards the current target, so it follows a target that moves or
// resizes (a row of a scrolling list). A glide runs on real time and settles on its destination
// within transitionTime; a destination that moves starts a new glide from where the frame is.
// Found among active objects by the composition.
class Cursor : public engine::Component {
 public:
  // A destination closer than this (pixels, canvas units) to the one being glided to is the same.
  static constexpr float kSameDestination = 0.01f;

  // Set in the scene.
  float transitionTime = 0.2f;  // seconds of a glide
  float oversizeScale = 1.1f;   // how much larger than its target the frame is

  // The frame's own rectangle and its canvas, taken when the cursor wakes (dialogs may move it
  // before its Start).
  engine::RectTransform* rectTransform = nullptr;
  engine::Canvas* canvas = nullptr;
  // The last position computed for the frame (world units of the UI, i.e. screen pixels).
  engine::Vector2 currentPosition{};

  // Injected. The drawer and the bus are required: the cursor lives only in the game scene. The
  // game manager is absent from a scene of the field's drawing alone, which has no selected
  // element to clear.
  GameManager* gameManager = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  EventManager* eventManager = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  void Start() override;
  // Glides towards Target (MoveToObject(Target(), false)) and advances the glide.
  void Update() override;

  // The object stored for the current level; null when none is, or when it has been destroyed.
  engine::GameObject* Target() const;
  // Stores value for the current level and raises UI_SELECTION_CHANGED, unless value is null or
  // already the stored one.
  void SetTarget(engine::GameObject* value);

  // Writes Target, then places the frame on the current level's target when it has a UI
  // rectangle: its size becomes the target's size as drawn on the screen, in the frame's canvas
  // units (the target's local scale when both canvases scale alike), × oversizeScale; its position
  // the target's world position plus the rectangle's centre scaled by the target's overall scale.
  // instant jumps there; otherwise a glide starts. Without a target or one with no rectangle, the
  // frame stays.
  void MoveToObject(engine::GameObject* newTarget, bool instant);

  // One more open dialog; returns the new level. The dialog then moves the frame instantly to
  // its default button.
  int32_t ModalityLevelUp();
  // One dialog fewer (never below 0), a glide back to the target of the new level, then
  // Deselect. Returns the new level.
  int32_t ModalityLevelDown();
  int32_t GetModalityLevel() const { return _modalityLevel; }

  // Clears the field's selection mark and similar-elements highlight and the game manager's
  // selected element.
  void Deselect();

  bool gliding() const { return gliding_; }

 private:
  struct StoredTarget {
    engine::GameObject* object = nullptr;
    std::weak_ptr<void> lifetime{};
  };

  void TakeFrame();
  // Where the frame goes for target; false when the target has no UI rectangle.
  bool Destination(const engine::GameObject& target, engine::Vector2& position,
                   engine::Vector2& size) const;
  void Place(engine::Vector2 position, engine::Vector2 size);
  engine::Vector2 FramePosition() const;
  engine::Vector2 FrameSize() const;
  void AdvanceGlide(float seconds);

  int32_t _modalityLevel = 0;
  std::map<int32_t, StoredTarget> _targets{};

  bool gliding_ = false;
  float glideElapsed_ = 0.0f;
  engine::Vector2 fromPosition_{};
  engine::Vector2 toPosition_{};
  engine::Vector2 fromSize_{};
  engine::Vector2 toSize_{};
};

}  // namespace game
