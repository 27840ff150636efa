/*
 * Keeps a heap of free indices beside the list of pooled objects. Awake lists the children,
 * OnActiveSelfChanged lists an entry again when it goes inactive, and GetObject takes the highest
 * index or instantiates a copy. One flag per entry keeps an index from being in the heap twice.
 */
#include "game/field/Pool.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"

namespace game {

void Pool::Inject(engine::Container& c) {
  container = &c;
}

void Pool::Awake() {
  const auto& children = gameObject().children();
  objects.reserve(children.size());
  for (const auto& child : children) {
    objects.push_back(child.get());
    child->SetActive(false);
  }
  free_.reserve(objects.size());
  listed_.assign(objects.size(), 0);
  // The children were switched off before being watched, so each is listed here by hand.
  for (size_t i = 0; i < objects.size(); ++i) {
    Watch(i);
    MarkFree(i);
  }
}

void Pool::Watch(size_t index) {
  objects[index]->WatchActiveSelf(this, alive_, static_cast<int>(index));
}

void Pool::MarkFree(size_t index) {
  if (index >= listed_.size() || listed_[index]) {
    return;
  }
  listed_[index] = 1;
  free_.push_back(index);
  std::push_heap(free_.begin(), free_.end());
}

void Pool::OnActiveSelfChanged(engine::GameObject& /*object*/, bool active, int tag) {
  if (!active) {
    MarkFree(static_cast<size_t>(tag));
  }
}

engine::GameObject& Pool::GetObject() {
  while (!free_.empty()) {
    std::pop_heap(free_.begin(), free_.end());
    const size_t index = free_.back();
    free_.pop_back();
    listed_[index] = 0;
    engine::GameObject* entry = objects[index];
    // An entry activated by someone else is dropped here and listed again when it next goes
    // inactive.
    if (!entry->activeSelf()) {
      entry->SetActive(true);
      return *entry;
    }
  }
  assert(prefab && "a pool copies its first entry from its template");
  assert(container);
  engine::GameObject& copy = container->Instantiate(prefab, &gameObject());
  objects.push_back(&copy);
  // Must grow before the entry is watched, because MarkFree ignores an index beyond listed_.
  listed_.push_back(0);
  free_.reserve(objects.size());
  Watch(objects.size() - 1);
  copy.SetActive(true);
  return copy;
}

}  // namespace game
