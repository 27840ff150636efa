#include "game/field/FieldFraming.h"

#include <algorithm>
#include <cmath>

namespace game {

bool FieldFrame::InArea(const engine::Rect& world, const engine::Rect& area, engine::Vector2 screen,
                        FieldFrame& out) {
  if (!(world.width > 0.0f && world.height > 0.0f && area.width > 0.0f && area.height > 0.0f &&
        screen.x > 0.0f && screen.y > 0.0f)) {
    return false;
  }
  float pixelsPerUnit = std::min(area.width / world.width, area.height / world.height);
  // A whole number of pixels per unit, and the rectangle's corner on a pixel, put every tile
  // edge on a pixel edge: neighbouring tiles then meet without a seam.
  if (pixelsPerUnit >= kWholePixelsFrom) {
    pixelsPerUnit = std::floor(pixelsPerUnit);
  }
  const engine::Vector2 areaCentre = area.Center();
  const engine::Vector2 worldCentre = world.Center();
  // The camera sits on the screen's centre; the area's centre is off it by so many pixels.
  engine::Vector2 centre{worldCentre.x - (areaCentre.x - screen.x * 0.5f) / pixelsPerUnit,
                         worldCentre.y - (areaCentre.y - screen.y * 0.5f) / pixelsPerUnit};
  const float left = std::round((world.x - centre.x) * pixelsPerUnit + screen.x * 0.5f);
  const float bottom = std::round((world.y - centre.y) * pixelsPerUnit + screen.y * 0.5f);
  centre = {world.x - (left - screen.x * 0.5f) / pixelsPerUnit,
            world.y - (bottom - screen.y * 0.5f) / pixelsPerUnit};
  out.centre = centre;
  out.orthographicSize = screen.y / (2.0f * pixelsPerUnit);
  return true;
}

}  // namespace game
