/*
 * Finds which parts of a frame differ from the last one presented by pairing item digests. Compare
 * sorts the new digests and walks them beside the shown ones, gathering the boxes of unpaired
 * items as damage, or falls back to the whole output. Presented then swaps the compared frame's
 * boxes and digests into the shown set, so it belongs after a Compare of the frame that was drawn.
 */
#include "engine/render/FrameDamage.h"

#include <algorithm>

#include "engine/render/FrameDigest.h"

namespace engine {

FrameDamage::FrameDamage() {
  boxes_.reserve(1024);
  shownBoxes_.reserve(1024);
  sorted_.reserve(1024);
  shownSorted_.reserve(1024);
  matched_.reserve(1024);
  // One spare place, because AddDamage may add a rectangle beyond the limit before FindDamage
  // checks the count.
  damage_.reserve(kMostRegions + 1);
}

uint64_t FrameDamage::KeyOf(bool world, const Rect& view, Color clear, const OutputMap& map,
                            int screenWidth, int screenHeight) {
  uint64_t key = FrameDigest::Mix(0, world);
  for (float f : {view.x, view.y, view.width, view.height, clear.r, clear.g, clear.b,
                  map.outputWidth, map.outputHeight}) {
    key = FrameDigest::MixFloat(key, f);
  }
  // Both sizes share one 64-bit word, the width in the upper half; going through uint32_t keeps a
  // sign from spreading into the other half.
  return FrameDigest::Mix(key, (static_cast<uint64_t>(static_cast<uint32_t>(screenWidth)) << 32) |
                                   static_cast<uint32_t>(screenHeight));
}

bool FrameDamage::Compare(std::span<const uint64_t> digests, uint64_t key, int outputWidth,
                          int outputHeight, Boxes& boxes) {
  const size_t n = digests.size();
  sorted_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    sorted_[i] = {digests[i], static_cast<uint32_t>(i)};
  }
  std::sort(sorted_.begin(), sorted_.end());
  const bool sameFrame = shown_ && key == key_ && outputWidth == width_ && outputHeight == height_;
  key_ = key;
  width_ = outputWidth;
  height_ = outputHeight;
  if (sameFrame && FindDamage(boxes)) {
    return true;
  }
  // FindDamage may have given up halfway, so boxes, matches and damage are all filled afresh.
  boxes_.resize(n);
  matched_.assign(n, -1);
  for (size_t i = 0; i < n; ++i) {
    boxes_[i] = boxes.Box(i);
  }
  damage_.clear();
  damage_.push_back({0, 0, outputWidth, outputHeight});
  return false;
}

void FrameDamage::Presented() {
  shownBoxes_.swap(boxes_);
  shownSorted_.swap(sorted_);
  shown_ = true;
}

bool FrameDamage::FindDamage(Boxes& boxes) {
  const size_t n = sorted_.size();
  // Equal digests pair up in list order; what pairs with nothing appeared or vanished.
  matched_.assign(n, -1);
  boxes_.resize(n);
  damage_.clear();
  size_t a = 0;
  size_t b = 0;
  while (a < sorted_.size() || b < shownSorted_.size()) {
    // Both lists are sorted, so the smaller digest has no partner. New {3, 5, 5} against shown {3,
    // 5, 9} pairs 3 and one 5; the other 5 appeared and 9 vanished.
    if (b == shownSorted_.size() ||
        (a < sorted_.size() && sorted_[a].first < shownSorted_[b].first)) {
      const uint32_t i = sorted_[a++].second;
      boxes_[i] = boxes.Box(i);
      AddDamage(boxes_[i]);
    } else if (a == sorted_.size() || shownSorted_[b].first < sorted_[a].first) {
      AddDamage(shownBoxes_[shownSorted_[b++].second]);
    } else {
      const uint32_t i = sorted_[a++].second;
      const uint32_t was = shownSorted_[b++].second;
      matched_[i] = static_cast<int32_t>(was);
      boxes_[i] = shownBoxes_[was];  // same digest, same geometry
    }
    if (damage_.size() > kMostRegions) {
      return false;
    }
  }
  // Items that stayed must keep their order among themselves, or where two of them overlap the
  // picture would show the old order.
  int32_t last = -1;
  // New items are skipped. Matches 0, 2, 1 fail at the 1, since that item used to be drawn before
  // the one matched to 2.
  for (size_t i = 0; i < n; ++i) {
    if (matched_[i] >= 0) {
      if (matched_[i] < last) {
        return false;
      }
      last = matched_[i];
    }
  }
  // Drawing most of the output region by region costs more than drawing it once.
  return area() * 10 < static_cast<int64_t>(width_) * height_ * 6;
}

void FrameDamage::AddDamage(PixelRect r) {
  // Within the output.
  const int x0 = std::max(r.x, 0);
  const int y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, width_);
  const int y1 = std::min(r.y + r.h, height_);
  if (x1 <= x0 || y1 <= y0) {
    return;
  }
  r = {x0, y0, x1 - x0, y1 - y0};
  // Overlapping (or touching) rectangles merge, so no pixel is drawn twice and the list stays
  // short.
  for (size_t i = 0; i < damage_.size();) {
    const PixelRect& d = damage_[i];
    if (r.x <= d.x + d.w && d.x <= r.x + r.w && r.y <= d.y + d.h && d.y <= r.y + r.h) {
      const int ux0 = std::min(r.x, d.x);
      const int uy0 = std::min(r.y, d.y);
      const int ux1 = std::max(r.x + r.w, d.x + d.w);
      const int uy1 = std::max(r.y + r.h, d.y + d.h);
      r = {ux0, uy0, ux1 - ux0, uy1 - uy0};
      // Overwrites what d refers to, so the union has to be worked out first.
      damage_[i] = damage_.back();
      damage_.pop_back();
      // The grown rectangle may now reach ones already passed over, so the search starts again.
      i = 0;
    } else {
      ++i;
    }
  }
  damage_.push_back(r);
}

// Sharing only an edge does not count here, unlike in AddDamage: 0..10 and 10..20 have no pixel in
// common.
bool FrameDamage::Touches(size_t item, const PixelRect& region) const {
  const PixelRect& b = boxes_[item];
  return b.x < region.x + region.w && region.x < b.x + b.w && b.y < region.y + region.h &&
         region.y < b.y + b.h;
}

int64_t FrameDamage::area() const {
  int64_t sum = 0;
  for (const PixelRect& r : damage_) {
    sum += static_cast<int64_t>(r.w) * r.h;
  }
  return sum;
}

}  // namespace engine
