/*
 * Picks the smallest text size from the screen's shorter side, so turning the device changes
 * nothing: 539 x 960 gives 9, 540 x 960 gives 12.
 */
#include "game/ui/ReadableText.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace game::readable_text {

float MinimumPixels(int width, int height) {
  return std::min(width, height) < kSmallScreenSide ? kSmallScreenPixels : kPixels;
}

float MinimumPixels(const engine::Screen& screen) {
  return MinimumPixels(screen.width(), screen.height());
}

}  // namespace game::readable_text
