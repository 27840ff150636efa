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

std::optional<Vector2> CentreOf(const Button& b) {
  const auto* rect = b.gameObject().GetComponent<RectTransform>();
  if (rect == nullptr) {
    return std::nullopt;
  }
  return rect->WorldRect().Center();
}

}  // namespace

Button* SpatialNeighbour(const Button& from, const std::vector<Button*>& among,
                         MoveDirection direction) {
  const std::optional<Vector2> origin = CentreOf(from);
  if (!origin) {
    return nullptr;
  }
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (Button* b : among) {
    if (b == nullptr || b == &from) {
      continue;
    }
    const std::optional<Vector2> c = CentreOf(*b);
    if (!c) {
      continue;
    }
    const float dx = c->x - origin->x;
    const float dy = c->y - origin->y;  // screen pixels count upwards
    float along = 0.0f;
    float across = 0.0f;
    switch (direction) {
      case MoveDirection::Left:
        along = -dx;
        across = dy;
        break;
      case MoveDirection::Right:
        along = dx;
        across = dy;
        break;
      case MoveDirection::Up:
        along = dy;
        across = dx;
        break;
      case MoveDirection::Down:
        along = -dy;
        across = dx;
        break;
    }
    if (along <= kMinStep) {
      continue;
    }
    const float score = along + 2.0f * std::fabs(across);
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
