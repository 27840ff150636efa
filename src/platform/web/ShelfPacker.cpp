/*
 * Hands out rectangles from left to right on shelves stacked down the page; top_ and each shelf's
 * filled only grow until Reset.
 */
#include "platform/web/ShelfPacker.h"

namespace platform {

ShelfPacker::ShelfPacker(int width, int height) : width_(width), height_(height) {
  shelves_.reserve(static_cast<size_t>(height > 0 ? height / kShelfStep : 0));
}

void ShelfPacker::Reset() {
  shelves_.clear();
  top_ = 0;
}

std::optional<engine::PixelRect> ShelfPacker::Place(int width, int height) {
  if (width <= 0 || height <= 0 || width > width_ || height > height_) {
    return std::nullopt;
  }
  // Rounds up to a multiple of kShelfStep: 17 becomes 24, 16 stays 16.
  const int rounded = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
  auto take = [&](Shelf& shelf) {
    const engine::PixelRect r{shelf.filled, shelf.y, width, height};
    shelf.filled += width;
    return r;
  };
  for (Shelf& shelf : shelves_) {
    if (shelf.height == rounded && width_ - shelf.filled >= width) {
      return take(shelf);
    }
  }
  // Capped so that a rectangle of the full page height still fits: on a page 100 high, 100 rounds
  // to 104.
  const int tall = std::min(rounded, height_);
  if (height_ - top_ >= tall) {
    shelves_.push_back({top_, tall, 0});
    top_ += tall;
    return take(shelves_.back());
  }
  // The page's rows are all given out: a taller shelf with room wastes some of its height.
  Shelf* best = nullptr;
  // The shortest shelf that fits wins, to waste the fewest rows.
  for (Shelf& shelf : shelves_) {
    if (shelf.height >= height && width_ - shelf.filled >= width &&
        (best == nullptr || shelf.height < best->height)) {
      best = &shelf;
    }
  }
  if (best != nullptr) {
    return take(*best);
  }
  return std::nullopt;
}

}  // namespace platform
