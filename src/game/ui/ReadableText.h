#pragma once

namespace engine {
class Screen;
}  // namespace engine

namespace game {

// The smallest text the game draws, in screen pixels: what still reads at arm's length on a
// small phone (9 pixels where the screen's shorter side is under 540 pixels) and, from a
// 540 x 960 phone up, 12 pixels. Texts whose size follows something else (a profit pop-up
// follows the field's zoom) never go below it.
namespace readable_text {

inline constexpr float kSmallScreenPixels = 9.0f;
inline constexpr float kPixels = 12.0f;
inline constexpr int kSmallScreenSide = 540;  // shorter side below this: a small screen

float MinimumPixels(int width, int height);
float MinimumPixels(const engine::Screen& screen);

}  // namespace readable_text

}  // namespace game
