#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class SpriteLibrary;
struct Tile;
}  // namespace engine

namespace game {

struct SkinContainer;

// The tiles of the field's layers, made once from the names in an edition's skin. Tiles are
// shared read-only by every cell that shows them, so a redraw only moves pointers.
struct FieldTiles {
  using Tile = std::shared_ptr<const engine::Tile>;
  // Turns an art name into a tile; the front end may give one that knows its own pictures.
  using Factory = std::function<Tile(std::string_view name)>;

  // The water animation of the art module: frames named "<water>_0" .. "<water>_7", five a second:
  // every other step of the idle animations' 10 Hz grid, so the water adds no frames of its own.
  static constexpr int kWaterFrames = 8;
  static constexpr float kWaterFramesPerSecond = 5.0f;

  Tile ground{};
  Tile grass{};
  Tile gold{};
  Tile shallow{};
  Tile water{};  // null when the skin has no water
  Tile addCell{};
  Tile invisibleCell{};
  Tile selection{};
  Tile similarHighlight{};

  // Every tile the skin names, through factory when one is given, else as a still tile of the
  // named sprite (the water animated through its frames). An empty name gives no tile. sprites
  // may be null: the sprites are then made by name alone at one cell of size.
  static FieldTiles FromSkin(const SkinContainer& skin, const Factory& factory,
                             engine::SpriteLibrary* sprites);
};

}  // namespace game
