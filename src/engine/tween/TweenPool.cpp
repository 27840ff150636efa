/*
 * Hands out tween records by index, the most recently freed slot first, growing the deque only
 * when none is free; Release resets a record before listing it, so Acquire just marks it used.
 */
#include "engine/tween/TweenPool.h"

#include <cassert>
#include <utility>

namespace engine {
namespace {

constexpr size_t kInitialFree = 256;

}  // namespace

TweenPool::TweenPool() {
  free_.reserve(kInitialFree);
}

uint32_t TweenPool::Acquire() {
  uint32_t index = 0;
  if (free_.empty()) {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  Tween& t = slots_[index];
  assert(!t.inUse);
  t.inUse = true;
  return index;
}

void TweenPool::Release(uint32_t index) {
  Tween& t = slots_[index];
  // ReleaseAll may reach a child already released with its sequence; listing it twice would give
  // one index to two owners.
  if (!t.inUse) {
    return;
  }
  for (const SequenceItem& item : t.items) {
    if (item.child != kNoTween) {
      Release(item.child);
    }
  }
  // Keep the timeline's buffer so a reused sequence does not allocate again.
  std::vector<SequenceItem> items = std::move(t.items);
  items.clear();
  // Carried across the reset: released at generation 4, the record returns as 5 and Find(index, 4)
  // gives null.
  const uint32_t generation = t.generation + 1;
  t = Tween{};
  t.items = std::move(items);
  t.generation = generation;
  free_.push_back(index);
}

void TweenPool::ReleaseAll() {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Release(i);
  }
}

Tween* TweenPool::Find(uint32_t index, uint32_t generation) {
  if (index >= slots_.size()) {
    return nullptr;
  }
  Tween& t = slots_[index];
  return t.Alive() && t.generation == generation ? &t : nullptr;
}

}  // namespace engine
