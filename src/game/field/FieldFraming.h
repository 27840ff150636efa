#pragma once

#include "engine/core/Math.h"

namespace game {

// Where an orthographic camera goes so that a world rectangle shows as large as it can inside a
// part of the screen: the field inside what the HUD leaves free.
struct FieldFrame {
  engine::Vector2 centre{};       // the camera's world x and y
  float orthographicSize = 0.0f;  // half the visible height, world units

  // From this scale up (pixels per world unit) the scale is rounded down to a whole number.
  static constexpr float kWholePixelsFrom = 4.0f;

  // Frames `world` (world units, y up) in `area` (screen pixels, lower-left origin) of a screen
  // `screen` pixels big: the larger scale at which both sides fit, rounded down to whole pixels
  // per unit, the rectangle's centre on the area's centre and its lower-left corner on a pixel
  // corner. False, leaving `out` alone, for an empty rectangle, area or screen.
  static bool InArea(const engine::Rect& world, const engine::Rect& area, engine::Vector2 screen,
                     FieldFrame& out);
};

}  // namespace game
