#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
class Container;
class GameObject;
}  // namespace engine

namespace game {

// Hands out pooled objects (elements, merge effects) so that play never destroys them: an object
// returns to the pool by being deactivated, and the pool grows by one copy only when every
// object it holds is in use.
//
// The pool watches its entries' active flags, so it knows which are free without looking at
// every entry: a merge-heavy field hands out and takes back hundreds of objects.
class Pool : public engine::Component, private engine::ActiveSelfWatcher {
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
  void OnActiveSelfChanged(engine::GameObject& object, bool active, int tag) override;
  // Lists an entry as free unless it is listed already.
  void MarkFree(size_t index);
  // Starts watching the entry at this index of objects.
  void Watch(size_t index);

  engine::Container* container = nullptr;
  // Indices of entries seen going inactive, a max-heap so the last one in list order comes out
  // first. Every inactive entry is listed; one activated by someone else stays listed until
  // GetObject meets it and drops it.
  std::vector<size_t> free_{};
  std::vector<char> listed_{};  // per entry: its index is in free_
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
