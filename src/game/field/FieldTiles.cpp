/*
 * Builds the field's tiles from the names in a skin. FromSkin sends each name through one local
 * function, which gives null for an empty name, asks the factory when there is one, and otherwise
 * builds a still or an animated tile. Both builders take their sprites from SpriteNamed, which
 * works with or without a sprite library.
 */
#include "game/field/FieldTiles.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/Tile.h"
#include "game/ui/SkinContainer.h"

namespace game {

namespace {

// A world sprite of the art module fills one cell: 128 pixels at 128 pixels per unit.
constexpr int kCellPixels = 128;

std::shared_ptr<const engine::Sprite> SpriteNamed(std::string_view name,
                                                  engine::SpriteLibrary* sprites) {
  if (sprites != nullptr) {
    return sprites->Get(name);
  }
  return engine::Sprite::Make(std::string(name), kCellPixels, kCellPixels,
                              static_cast<float>(kCellPixels));
}

FieldTiles::Tile StillTile(std::string_view name, engine::SpriteLibrary* sprites) {
  auto tile = std::make_shared<engine::Tile>();
  tile->sprite = SpriteNamed(name, sprites);
  return tile;
}

// The plain name stays as the tile's own sprite beside the numbered frames; 8 frames at 5 a second
// last 1.6 seconds.
FieldTiles::Tile WaterTile(std::string_view name, engine::SpriteLibrary* sprites) {
  auto tile = std::make_shared<engine::Tile>();
  tile->sprite = SpriteNamed(name, sprites);
  tile->frames.reserve(FieldTiles::kWaterFrames);
  for (int i = 0; i < FieldTiles::kWaterFrames; ++i) {
    tile->frames.push_back(SpriteNamed(std::string(name) + "_" + std::to_string(i), sprites));
  }
  tile->framesPerSecond = FieldTiles::kWaterFramesPerSecond;
  return tile;
}

}  // namespace

FieldTiles FieldTiles::FromSkin(const SkinContainer& skin, const Factory& factory,
                                engine::SpriteLibrary* sprites) {
  auto make = [&](const std::string& name, bool animated) -> Tile {
    if (name.empty()) {
      return nullptr;
    }
    // The factory's result is taken as it is, null included, and the factory is not told that the
    // water is animated.
    if (factory) {
      return factory(name);
    }
    return animated ? WaterTile(name, sprites) : StillTile(name, sprites);
  };
  FieldTiles tiles;
  tiles.ground = make(skin.groundTile, false);
  tiles.grass = make(skin.grassTile, false);
  tiles.gold = make(skin.goldTile, false);
  tiles.shallow = make(skin.shallowTile, false);
  tiles.water = make(skin.waterTile, true);
  tiles.addCell = make(skin.addCellTile, false);
  tiles.invisibleCell = make(skin.invisibleCellTile, false);
  tiles.selection = make(skin.selectionTile, false);
  tiles.similarHighlight = make(skin.similarHighlightTile, false);
  return tiles;
}

}  // namespace game
