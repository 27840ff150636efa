#include "engine/ui/SpatialNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kMinStep = 1.0f;

std::optional<Rect> RectOf(const Button& b) {
  const auto* rect = b.gameObject().GetComponent<RectTransform>();
  if (rect == nullptr) {
    return std::nullopt;
  }
  return rect->WorldRect();
}

std::optional<Vector2> CentreOf(const Button& b) {
  const std::optional<Rect> r = RectOf(b);
  return r ? std::optional<Vector2>(r->Center()) : std::nullopt;
}

// How far v lies outside [low, high]; 0 inside.
float Outside(float v, float low, float high) {
  return v < low ? low - v : v > high ? v - high : 0.0f;
}

}  // namespace

Button* SpatialNeighbour(const Button& from, const std::vector<Button*>& among,
                         MoveDirection direction) {
  const std::optional<Rect> fromRect = RectOf(from);
  if (!fromRect) {
    return nullptr;
  }
  const std::optional<Vector2> origin = fromRect->Center();
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (Button* b : among) {
    if (b == nullptr || b == &from) {
      continue;
    }
    const std::optional<Rect> r = RectOf(*b);
    if (!r) {
      continue;
    }
    const Vector2 c = r->Center();
    const float dx = c.x - origin->x;
    const float dy = c.y - origin->y;  // screen pixels count upwards
    const bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    const float along = direction == MoveDirection::Left    ? -dx
                        : direction == MoveDirection::Right ? dx
                        : direction == MoveDirection::Up    ? dy
                                                            : -dy;
    // Across the direction, a button counts as in line as far as its rectangle reaches: a wide
    // button straight above is above, wherever its centre is.
    const float across = horizontal ? Outside(origin->y, r->y, r->y + r->height)
                                    : Outside(origin->x, r->x, r->x + r->width);
    // That way means beyond `from`'s own edge: a neighbour in the same row, a little higher or
    // lower, is not above or below it.
    const float edge = (horizontal ? fromRect->width : fromRect->height) * 0.5f;
    if (along <= edge + kMinStep) {
      continue;
    }
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  return best;
}

void SortInReadingOrder(std::vector<Button*>& buttons) {
  struct Placed {
    Vector2 centre{};
    Button* button = nullptr;
  };
  std::vector<Placed> placed;
  std::vector<Button*> unplaced;
  for (Button* b : buttons) {
    if (const std::optional<Vector2> c = b != nullptr ? CentreOf(*b) : std::nullopt) {
      placed.push_back({*c, b});
    } else {
      unplaced.push_back(b);
    }
  }
  // Top first; then each row, begun by its highest button, takes every button within the
  // tolerance below it and is read from the left.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.centre.y > b.centre.y; });
  buttons.clear();
  for (size_t first = 0; first < placed.size();) {
    size_t end = first + 1;
    while (end < placed.size() && placed[first].centre.y - placed[end].centre.y < kRowTolerance) {
      ++end;
    }
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(first),
                     placed.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Placed& a, const Placed& b) { return a.centre.x < b.centre.x; });
    for (size_t i = first; i < end; ++i) {
      buttons.push_back(placed[i].button);
    }
    first = end;
  }
  // Without a place on the screen, last, as they came.
  buttons.insert(buttons.end(), unplaced.begin(), unplaced.end());
}

}  // namespace engine
