#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/render/ItemGeometry.h"

namespace platform {

// Places rectangles in a page of a fixed size, row by row on shelves: each shelf is as tall as
// the rectangles it takes (rounded up to kShelfStep, so labels of one size share a shelf), and a
// rectangle goes on the first shelf of its height with room left, else on a new shelf, else on
// any taller shelf with room. Nothing placed is ever moved or given back one by one: when the
// page is full the owner empties it (Reset) and places what it still needs again. Labels come
// and go in families of a few sizes, which shelves pack tightly without the bookkeeping of
// freeing.
class ShelfPacker {
 public:
  static constexpr int kShelfStep = 8;

  ShelfPacker(int width, int height);

  // A place for a width × height rectangle, or nothing when the page has no room for it (or it
  // is larger than the page).
  std::optional<engine::PixelRect> Place(int width, int height);
  // Everything placed is forgotten.
  void Reset();

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows of the page given to shelves so far.
  int used() const { return top_; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int filled = 0;  // pixels from the left
  };

  int width_ = 0;
  int height_ = 0;
  int top_ = 0;
  std::vector<Shelf> shelves_{};
};

}  // namespace platform
