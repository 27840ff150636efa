#pragma once

#include "engine/core/Math.h"

namespace engine {
class Canvas;
class RectTransform;
class Screen;
}  // namespace engine

namespace game {

// How the HUD's edges keep clear of the screen's cut-outs and system bars. The safe area comes in
// screen pixels; rectangles live in canvas units, so every inset is converted with the canvas's
// own height over the screen's.
namespace safe_area {

// "Landscape" is a screen less high than wide; a square screen is portrait.
bool IsLandscape(const engine::Screen& screen);

// Canvas units per screen pixel: the canvas's height over the screen's height.
float UnitsPerPixel(float canvasHeight, const engine::Screen& screen);
// The height of the canvas the rectangle belongs to, in canvas units (the root's size when its
// object carries no rectangle of its own).
float CanvasHeight(const engine::Canvas& canvas);

// The anchored y of a header hung from the top edge: below the top inset, and below the banner
// (bannerPixels high) when one shows.
float HeaderY(const engine::Screen& screen, float canvasHeight, float bannerPixels);
// The anchored y of a footer standing on the bottom edge: above the bottom inset.
float FooterY(const engine::Screen& screen, float canvasHeight);

// For a rectangle stretched across its parent: pulls its left and right edges in by the side
// insets (a notch on either side in landscape). A rectangle with fixed horizontal anchors is
// left alone.
void FitSides(engine::RectTransform& rect, const engine::Screen& screen, float canvasHeight);

}  // namespace safe_area

}  // namespace game
