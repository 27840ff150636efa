#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Storage of tween records. Records keep their address for their whole life (a callback may start
// new tweens while another record is being advanced) and are reused after release, so a steady
// game allocates nothing here. A record's generation changes on every release, which is how
// handles and lists tell a reused record from the one they knew.
class TweenPool {
 public:
  TweenPool();
  TweenPool(const TweenPool&) = delete;
  TweenPool& operator=(const TweenPool&) = delete;

  // A fresh record, in use and with default settings.
  uint32_t Acquire();
  // Resets the record (and the children of a sequence) and makes it free for reuse.
  void Release(uint32_t index);
  // Releases every record.
  void ReleaseAll();

  Tween& operator[](uint32_t index) { return slots_[index]; }
  const Tween& operator[](uint32_t index) const { return slots_[index]; }
  // The live record with this index and generation, or null once it died or was reused.
  Tween* Find(uint32_t index, uint32_t generation);
  size_t size() const { return slots_.size(); }

 private:
  std::deque<Tween> slots_{};
  std::vector<uint32_t> free_{};
};

}  // namespace engine
