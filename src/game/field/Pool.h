#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class Container;
class GameObject;
}  // namespace engine

// Hands out pooled objects (elements, merge effects) so that play never destroys them: an object
// returns to the pool by being deactivated, and the pool grows by one copy only when every
// object it holds is in use.
class Pool : public engine::Component {
 public:
  // The template of the pool's objects, set in the scene: the factory that built the pool's
  // children. A copy of the first entry is a fresh object from it, since objects of this engine
  // are not copied but built.
  engine::Prefab prefab{};

  // The pooled objects in list order; filled from the pool object's children when created. The
  // pool never removes an entry.
  std::vector<engine::GameObject*> objects{};

  void Inject(engine::Container& c) override;
  // Takes every child as an entry and deactivates it.
  void Awake() override;

  // The last inactive entry in list order, activated. When every entry is in use, a copy of the
  // first entry is made through the container (so its components are injected), put under the
  // pool and appended. A pool needs at least one child (or its template) to copy from.
  engine::GameObject& GetObject();

 private:
  engine::Container* container = nullptr;
};
