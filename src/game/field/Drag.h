#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Container;
class GameObject;
}  // namespace engine

namespace game {

// The object being dragged in a scene; at most one at a time. One per scene, made by the
// container, so that a drag never outlives its scene and scenes never see each other's drags.
class DragState {
 public:
  engine::GameObject* draggedItem() const;
  void SetDraggedItem(engine::GameObject* item);

 private:
  engine::GameObject* item_ = nullptr;
  std::weak_ptr<void> life_{};
};

// Lets the player pull an object across the field with the pointer. The pointer handlers are
// virtual so that Element can extend each step.
class Drag : public engine::Component {
 public:
  // Whether the object may be dragged now.
  bool dragEnabled = true;
  engine::Vector3 startPosition{};  // object position when the drag began
  engine::Vector3 currentPos{};     // last pointer position in world space
  engine::Vector3 centerOffset{};   // object position minus pointer position, z 0

  void Inject(engine::Container& c) override;
  void OnDisable() override;

  bool WantsPointer() const override { return true; }
  // Writes "DRAG START", then takes the drag unless dragging is disabled or another object is
  // being dragged.
  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  // Moves the object with the pointer while it is the dragged object and dragging is enabled.
  void OnDrag(const engine::PointerEventData& eventData) override;
  // Lets go of the drag.
  void OnEndDrag(const engine::PointerEventData& eventData) override;

  // The object being dragged in this scene, or null.
  engine::GameObject* draggedItem() const;
  bool IsDragged() const;

 protected:
  DragState* dragState = nullptr;
};

}  // namespace game
