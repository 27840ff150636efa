#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ItemGeometry.h"

namespace engine {

// Which rectangles of a frame a renderer that keeps its last presented picture must draw again,
// found by comparing the frame's items with those of that picture, item by item: an item whose
// digest (FrameDigest::OfItem) pairs with one of the last picture's stayed where it was; what
// pairs with nothing appeared, vanished or changed, and its box, old or new, is drawn again
// (everything touching it, in order, over the clear colour). The desktop's SdlRenderer and the
// browser's WebRenderer share it, so both redraw the same rectangles of the same frame.
//
// A frame is drawn whole instead when there is no kept picture, when the frame's own key (the
// camera's view, the clear colour, the sizes) changed, when items that stayed swapped their order
// (where two of them overlap, the picture would show the old order), when there are more than
// kMostRegions separate rectangles, or when they cover most of the output (drawing it region by
// region then costs more than drawing it once).
//
// Keeps its storage from frame to frame: a steady frame allocates nothing.
class FrameDamage {
 public:
  static constexpr size_t kMostRegions = 96;

  // The output box of one item of the frame (ItemOutputBox), asked only for items that are new
  // or changed, and for every item of a frame drawn whole; the others keep last picture's.
  class Boxes {
   public:
    virtual PixelRect Box(size_t item) = 0;

   protected:
    ~Boxes() = default;
  };

  FrameDamage();

  // Compares the frame (each item's digest in draw-list order, its key, its output size) with the
  // last one presented. True when only regions() need drawing again; false when the frame is to
  // be drawn whole, regions() then holding the whole output. Either way, box(i) is each item's
  // output box afterwards.
  bool Compare(std::span<const uint64_t> digests, uint64_t key, int outputWidth, int outputHeight,
               Boxes& boxes);
  // The compared frame was drawn and presented: the next one is compared with it. Called after
  // drawing (box() then holds the last picture's boxes no more).
  void Presented();
  // The kept picture is gone (a new render target, a lost context): the next frame is whole.
  void Forget() { shown_ = false; }

  const std::vector<PixelRect>& regions() const { return damage_; }
  const PixelRect& box(size_t item) const { return boxes_[item]; }
  bool Touches(size_t item, const PixelRect& region) const;
  // The item's index in the last presented frame, or -1 when it is new or changed there.
  int32_t matched(size_t item) const { return item < matched_.size() ? matched_[item] : -1; }
  // The pixels of the regions (they do not overlap).
  int64_t area() const;

  // The frame's key: what every pixel depends on besides its items.
  static uint64_t KeyOf(bool world, const Rect& view, Color clear, const OutputMap& map,
                        int screenWidth, int screenHeight);

 private:
  bool FindDamage(Boxes& boxes);
  void AddDamage(PixelRect r);

  bool shown_ = false;
  uint64_t key_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<PixelRect> boxes_{};
  std::vector<PixelRect> shownBoxes_{};
  std::vector<std::pair<uint64_t, uint32_t>> sorted_{};  // (digest, index), for matching
  std::vector<std::pair<uint64_t, uint32_t>> shownSorted_{};
  std::vector<int32_t> matched_{};
  std::vector<PixelRect> damage_{};
};

}  // namespace engine
