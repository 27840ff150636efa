#pragma once

#include <vector>

#include "engine/ui/Button.h"

namespace engine {

// Finding the way between buttons by where they stand on the screen, for controls that have no
// neighbour links (a dialog's buttons, the HUD's): a dialog's layout changes with its content and
// the screen's shape, and links written by hand would go stale with it. Positions are the centres
// of the buttons' rectangles in screen pixels; a button without a RectTransform is never chosen.

// The nearest of `among` that lies in the direction from `from` (its centre beyond `from`'s edge
// on that side), preferring ones in line: the distance between the centres along the direction plus
// twice how far `from`'s centre lies beside the candidate's rectangle across it (nothing when the
// rectangle spans it). Null when none lies that way. `from` itself is skipped.
Button* SpatialNeighbour(const Button& from, const std::vector<Button*>& among,
                         MoveDirection direction);

// Sorts buttons as text is read: rows from the top of the screen, each from the left. A row
// starts at its highest button and takes the buttons whose centres lie less than kRowTolerance
// below it, so a row of buttons of slightly different sizes stays one row. Buttons without a
// RectTransform go last, in the order they came.
inline constexpr float kRowTolerance = 16.0f;
void SortInReadingOrder(std::vector<Button*>& buttons);

}  // namespace engine
