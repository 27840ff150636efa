#pragma once

#include <span>
#include <string_view>

// The names of the generated pictures, as skins and scene builders write them. Every name here is
// painted on first use by ArtLibrary in the edition's palette; any other name is an error, except
// element pictures, which are named by their emoji and registered with ArtLibrary::ElementSprite.
//
// Sizes are pixels; world sprites (tiles, boxes, chests, elements) use 128 pixels per unit, so one
// of them fills one field cell of 1 × 1 units. UI pictures use 100 pixels per unit, one canvas unit
// per pixel at native size. Panels and buttons carry a 9-slice border: their corners keep their
// size however far the image is stretched.
//
//   tile_ground          earth with speckles and pebbles              128 × 128
//   tile_grass           grass with blades                            128 × 128
//   tile_gold            golden paving with glints (paid cells)       128 × 128
//   tile_shallow         sandy shallow edge with foam lines           128 × 128
//   tile_water           water, first frame of the animation          128 × 128
//   tile_water_0 .. _7   the water animation's frames (8 at 5 fps)    128 × 128
//   tile_selection       bright frame with corner brackets, clear     128 × 128
//   tile_highlight       soft glow over a similar element             128 × 128
//   tile_add             plus sign on a dashed square (buyable cell)  128 × 128
//   tile_invisible       faint hatching outside the field             128 × 128
//   box                  wooden crate with straps and rivets          128 × 128
//   chest                wooden chest with lid and lock               128 × 128
//   bonus_chest          golden chest with sparkles                   128 × 128
//   cross_promo_chest    purple chest with a star                     128 × 128
//   icon_crystal_blue    faceted blue crystal                          96 × 96
//   icon_crystal_violet  faceted violet crystal                        96 × 96
//   icon_coin            gold coin with an embossed star               96 × 96
//   icon_destroy         red disc with a white cross (world sprite)    96 × 96
//   icon_star            gold star (rating dialog)                     96 × 96
//   icon_options         white cog (options button)                    96 × 96
//   panel                rounded dialog panel, border 32               96 × 96
//   button               rounded button, border 30                    128 × 80
//   button_pressed       the same pressed in                          128 × 80
//   background           vertical gradient with stars or hills        360 × 640
//   tutorial_hand        pointing hand, fingertip at (46, 8)          128 × 160
//   tutorial_circle      bright ring the tutorial pulses              160 × 160
//   fx_merge_burst       rays and a ring thrown out by a merge        128 × 128
//   fx_tile_appear       a white cell, tinted by the bought-cell fx   128 × 128
//   mark_dot             white disc with a dark outline (tinted)       64 × 64
//   badge_cell           a buyable cell with a gold plus (chest mark)  96 × 96
//   chevron              white arrow pointing right (list scroll cue)  48 × 96
//   title                the edition's name in drawn letters          900 × 360
//                        (rimmed, lit, with a crystal or a sprig above)
namespace platform::art_names {

inline constexpr int kTileFrames = 8;
inline constexpr float kWaterFramesPerSecond = 5.0f;

struct ArtInfo {
  std::string_view name{};
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100.0f;
  int border = 0;  // 9-slice border on every side, pixels; 0 = stretch whole
};

inline constexpr ArtInfo kArt[] = {
    {"tile_ground", 128, 128, 128.0f, 0},
    {"tile_grass", 128, 128, 128.0f, 0},
    {"tile_gold", 128, 128, 128.0f, 0},
    {"tile_shallow", 128, 128, 128.0f, 0},
    {"tile_water", 128, 128, 128.0f, 0},
    {"tile_water_0", 128, 128, 128.0f, 0},
    {"tile_water_1", 128, 128, 128.0f, 0},
    {"tile_water_2", 128, 128, 128.0f, 0},
    {"tile_water_3", 128, 128, 128.0f, 0},
    {"tile_water_4", 128, 128, 128.0f, 0},
    {"tile_water_5", 128, 128, 128.0f, 0},
    {"tile_water_6", 128, 128, 128.0f, 0},
    {"tile_water_7", 128, 128, 128.0f, 0},
    {"tile_selection", 128, 128, 128.0f, 0},
    {"tile_highlight", 128, 128, 128.0f, 0},
    {"tile_add", 128, 128, 128.0f, 0},
    {"tile_invisible", 128, 128, 128.0f, 0},
    {"box", 128, 128, 128.0f, 0},
    {"chest", 128, 128, 128.0f, 0},
    {"bonus_chest", 128, 128, 128.0f, 0},
    {"cross_promo_chest", 128, 128, 128.0f, 0},
    {"icon_crystal_blue", 96, 96, 100.0f, 0},
    {"icon_crystal_violet", 96, 96, 100.0f, 0},
    {"icon_coin", 96, 96, 100.0f, 0},
    {"icon_destroy", 96, 96, 128.0f, 0},
    {"icon_star", 96, 96, 100.0f, 0},
    {"icon_options", 96, 96, 100.0f, 0},
    {"panel", 96, 96, 100.0f, 32},
    {"button", 128, 80, 100.0f, 30},
    {"button_pressed", 128, 80, 100.0f, 30},
    {"background", 360, 640, 100.0f, 0},
    {"tutorial_hand", 128, 160, 100.0f, 0},
    {"tutorial_circle", 160, 160, 100.0f, 0},
    {"fx_merge_burst", 128, 128, 128.0f, 0},
    {"fx_tile_appear", 128, 128, 128.0f, 0},
    {"mark_dot", 64, 64, 100.0f, 0},
    {"badge_cell", 96, 96, 100.0f, 0},
    {"chevron", 48, 96, 100.0f, 0},
    {"title", 900, 360, 100.0f, 0},
};

// Element pictures (emoji on a rank disc).
inline constexpr int kElementPixels = 128;
inline constexpr float kElementPixelsPerUnit = 128.0f;
// The rank badge of an element picture, in its pixels: a pill in the lower-right corner whose
// digits are fitted into kRankDigitsWidth x kRankDigitsHeight. One digit fills the height, as
// do two; the layout tests read the height to know how tall a rank shows on the screen.
inline constexpr float kRankBadgeCentreX = 100.0f;
inline constexpr float kRankBadgeCentreY = 103.0f;
inline constexpr float kRankBadgeHalfWidth = 27.0f;
inline constexpr float kRankBadgeHalfHeight = 22.0f;
inline constexpr float kRankDigitsWidth = 44.0f;
inline constexpr float kRankDigitsHeight = 36.0f;

// The entry of a documented name, or null.
inline const ArtInfo* Find(std::string_view name) {
  for (const ArtInfo& info : kArt) {
    if (info.name == name) {
      return &info;
    }
  }
  return nullptr;
}

inline std::span<const ArtInfo> All() {
  return kArt;
}

}  // namespace platform::art_names
