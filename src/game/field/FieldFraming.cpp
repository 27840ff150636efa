#include "game/field/FieldFraming.h"

#include <algorithm>

bool FieldFrame::InArea(const engine::Rect& world, const engine::Rect& area, engine::Vector2 screen,
                        FieldFrame& out) {
  if (!(world.width > 0.0f && world.height > 0.0f && area.width > 0.0f && area.height > 0.0f &&
        screen.x > 0.0f && screen.y > 0.0f)) {
    return false;
  }
  const float pixelsPerUnit = std::min(area.width / world.width, area.height / world.height);
  const engine::Vector2 areaCentre = area.Center();
  const engine::Vector2 worldCentre = world.Center();
  // The camera sits on the screen's centre; the area's centre is off it by so many pixels.
  out.centre = {worldCentre.x - (areaCentre.x - screen.x * 0.5f) / pixelsPerUnit,
                worldCentre.y - (areaCentre.y - screen.y * 0.5f) / pixelsPerUnit};
  out.orthographicSize = screen.y / (2.0f * pixelsPerUnit);
  return true;
}
