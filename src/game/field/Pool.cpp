#include "game/field/Pool.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"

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
}

engine::GameObject& Pool::GetObject() {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if (!(*it)->activeSelf()) {
      (*it)->SetActive(true);
      return **it;
    }
  }
  assert(prefab && "a pool copies its first entry from its template");
  assert(container);
  engine::GameObject& copy = container->Instantiate(prefab, &gameObject());
  objects.push_back(&copy);
  copy.SetActive(true);
  return copy;
}
