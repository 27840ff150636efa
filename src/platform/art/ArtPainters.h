#pragma once

#include <string_view>

#include "platform/art/Palette.h"
#include "platform/art/PixelCanvas.h"

// The procedural painters behind ArtLibrary, one per kind of picture. Each paints a fresh canvas
// of the documented size (ArtNames.h) in the palette's colours. They are deterministic: the same
// name and palette always give the same pixels.
namespace platform::art {

// Tiles: "tile_ground", "tile_grass", "tile_gold", "tile_shallow", "tile_selection",
// "tile_highlight", "tile_add", "tile_invisible" (frame ignored) and "tile_water" (frame 0..7).
// False for another name.
bool PaintTile(std::string_view name, const Palette& palette, int frame, PixelCanvas& out);

// "box", "chest", "bonus_chest", "cross_promo_chest".
bool PaintContainer(std::string_view name, const Palette& palette, PixelCanvas& out);

// "icon_crystal_blue", "icon_crystal_violet", "icon_coin", "icon_destroy", "icon_star",
// "icon_options".
bool PaintIcon(std::string_view name, PixelCanvas& out);

// "panel", "button", "button_pressed", "background".
bool PaintUi(std::string_view name, const Palette& palette, PixelCanvas& out);

// "tutorial_hand" (a pointing hand, the fingertip at (46, 8)), "tutorial_circle" (the ring that
// pulses under it).
bool PaintTutorial(std::string_view name, const Palette& palette, PixelCanvas& out);

// Effects and marks: "fx_merge_burst" (the burst of a merge), "fx_tile_appear" (a white cell for
// the bought-cell effect to tint), "mark_dot" (a white disc for a tinted attention mark),
// "badge_cell" (the chest button's mark that a cell can be bought), "chevron" (a list's arrow).
bool PaintEffect(std::string_view name, const Palette& palette, PixelCanvas& out);

// "title": the edition's name, given as white letters on transparent (any size; it is fitted),
// rimmed, lit and glowing in the palette's manner, with the edition's ornament above it.
void PaintTitle(const Palette& palette, const PixelCanvas& word, PixelCanvas& out);

// A white rounded rectangle of that size and corner radius, for tinted plain images.
PixelCanvas PaintRoundedRect(int size, float radius);

// How an element's disc looks at a rank (0-based index) in a family.
struct DiscStyle {
  engine::Color inner{};  // centre of the disc
  engine::Color outer{};  // edge of the disc
  engine::Color rim{};
  float rimWidth = 0.0f;   // pixels
  float glow = 0.0f;       // 0..1
  bool goldRim = false;    // rank index 9 and up (rank 10)
  bool doubleRim = false;  // rank index 19 and up (rank 20)
};
DiscStyle ElementDiscStyle(const Palette& palette, int family, int rankIndex);

// An element picture: the disc of the rank, the emoji (any size; it is fitted) and the rank
// badge carrying `number` (white digits on transparent) in the lower-right corner.
PixelCanvas PaintElement(const DiscStyle& style, const PixelCanvas& emoji,
                         const PixelCanvas& number, int size);

}  // namespace platform::art
