#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// A 64-bit fingerprint of what a frame shows. Two frames with equal digests look the same, so a
// front end that kept the last presented digest can skip drawing and presenting an unchanged
// frame. Everything that reaches pixels goes in: each item's kind, sprite (the tile frame
// included), colour, geometry, sorting order and clip; an image's fill; a text's string, size
// and alignment; and, for the whole frame, the camera's view, the screen size and the clear
// colour.
class FrameDigest {
 public:
  static uint64_t OfItem(const DrawItem& item);
  // Order matters: the same items drawn in another order give another digest.
  static uint64_t OfItems(std::span<const DrawItem> items);
  static uint64_t OfFrame(const DrawList& list, const Rect& view, int screenWidth, int screenHeight,
                          Color clear);
  // The same digests from the items' own digests (OfItem of each, in list order), for a caller
  // that keeps them to compare frames item by item.
  static uint64_t OfDigests(std::span<const uint64_t> items);
  static uint64_t OfFrame(std::span<const uint64_t> world, std::span<const uint64_t> ui,
                          const Rect& view, int screenWidth, int screenHeight, Color clear);
  static uint64_t Mix(uint64_t seed, uint64_t value);
  static uint64_t MixFloat(uint64_t seed, float value);
};

// Which bottom layers of the world have held still, so that a renderer can keep them drawn in
// a cached picture and redraw only what moves on top. A layer is the run of world items sharing
// one sorting order. A layer that changes again within kAnimatingGap of its last change is taken
// to be animating and drawn directly (wobbles and pop-ups step 20 times a second, with frames
// that change nothing in between); one that changes more seldom (a tile frame of the water, an
// element that landed) is cached again at once, so slow animations cost one redraw of the
// cache per step of theirs.
class StillLayers {
 public:
  struct Result {
    size_t items = 0;     // world items, from the first, that belong to still layers
    uint64_t digest = 0;  // of those items
  };

  StillLayers() { layers_.reserve(32); }
  static constexpr double kAnimatingGap = 0.1;

  // Feeds one frame's world items (sorted by sorting order, as in a draw list), drawn at `now`
  // (seconds, any steady clock); without a time, calls are taken as frames 1/60 s apart.
  Result Update(std::span<const DrawItem> world, double now = -1.0);
  // The same, with each world item's OfItem digest already worked out (one per item).
  Result Update(std::span<const DrawItem> world, std::span<const uint64_t> digests, double now);

 private:
  struct Layer {
    int order = 0;
    uint64_t digest = 0;
    double lastChange = -1e300;  // when its items last changed (not counting their first frame)
  };
  Result Feed(std::span<const DrawItem> world, const uint64_t* digests, double now);

  uint64_t fed_ = 0;  // frames fed, for the clock of calls without a time

  std::vector<Layer> layers_{};
  std::vector<Layer> next_{};
};

}  // namespace engine
