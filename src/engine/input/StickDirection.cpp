/*
 * Turns stick positions into single moves: the stronger axis names a candidate direction, and the
 * remembered one decides whether this is a new push, a release or nothing.
 */
#include "engine/input/StickDirection.h"

#include <cmath>

namespace engine {

namespace {

// How far the stick leans towards the direction (negative when away from it).
float Towards(MoveDirection d, float x, float y) {
  switch (d) {
    case MoveDirection::Left:
      return -x;
    case MoveDirection::Right:
      return x;
    case MoveDirection::Up:
      return y;
    case MoveDirection::Down:
      return -y;
  }
  return 0.0f;
}

MoveDirection Stronger(float x, float y) {
  if (std::fabs(x) >= std::fabs(y)) {
    return x < 0.0f ? MoveDirection::Left : MoveDirection::Right;
  }
  return y < 0.0f ? MoveDirection::Down : MoveDirection::Up;
}

}  // namespace

std::optional<MoveDirection> StickDirection::Update(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    return std::nullopt;
  }
  const MoveDirection stronger = Stronger(x, y);
  const bool pushed = Towards(stronger, x, y) >= kPush;
  if (held_) {
    if (pushed && stronger != *held_) {
      held_ = stronger;
      return held_;
    }
    // Only the lean along the held direction counts: with Right held, (0.3, 0.5) leans 0.3, below
    // 0.35, and releases, though Up at 0.5 is no push yet.
    if (Towards(*held_, x, y) < kRelease) {
      held_.reset();
    }
    return std::nullopt;
  }
  if (pushed) {
    held_ = stronger;
    return held_;
  }
  return std::nullopt;
}

}  // namespace engine
