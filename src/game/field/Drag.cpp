/*
 * Lets one object at a time follow the pointer. DragState holds the current object together with
 * its lifetime, and each Drag compares itself with it to decide whether an event concerns it. A
 * drag is claimed in OnBeginDrag, moves the object in OnDrag and is released in OnEndDrag or when
 * the object is disabled.
 */
#include "game/field/Drag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/input/PointerEventData.h"

namespace game {

engine::GameObject* DragState::draggedItem() const {
  // An object destroyed while dragged reads as null, which frees the drag for the next one.
  return life_.expired() ? nullptr : item_;
}

void DragState::SetDraggedItem(engine::GameObject* item) {
  item_ = item;
  life_ = item ? item->lifetime() : std::weak_ptr<void>{};
}

void Drag::Inject(engine::Container& c) {
  dragState = &c.Get<DragState>();
}

void Drag::OnDisable() {
  // An object that leaves the field mid-drag must not keep the drag from everyone else.
  if (IsDragged()) {
    dragState->SetDraggedItem(nullptr);
  }
}

engine::GameObject* Drag::draggedItem() const {
  return dragState ? dragState->draggedItem() : nullptr;
}

bool Drag::IsDragged() const {
  return draggedItem() == &gameObject();
}

void Drag::OnBeginDrag(const engine::PointerEventData& eventData) {
  engine::Log::Info("DRAG START");
  if (!dragEnabled || draggedItem() != nullptr) {
    return;
  }
  dragState->SetDraggedItem(&gameObject());
  const engine::Vector3 position = transform().position();
  // Keeps the grabbed point under the pointer: an object at x 5 grabbed at x 4.5 stays 0.5 to the
  // right of it instead of jumping to centre itself.
  centerOffset = position - eventData.worldPosition;
  centerOffset.z = 0.0f;
  startPosition = position;
}

void Drag::OnDrag(const engine::PointerEventData& eventData) {
  if (!IsDragged()) {
    return;
  }
  currentPos = eventData.worldPosition;
  if (dragEnabled) {
    engine::Vector3 pointer = eventData.worldPosition;
    pointer.z = startPosition.z;
    transform().SetPosition(pointer + centerOffset);
  }
}

void Drag::OnEndDrag(const engine::PointerEventData& /*eventData*/) {
  if (IsDragged()) {
    dragState->SetDraggedItem(nullptr);
  }
}

}  // namespace game
