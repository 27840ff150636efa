#pragma once

#include <string_view>

#include "game/field/FieldTiles.h"

namespace engine {
class SpriteLibrary;
}
namespace platform {
class ArtLibrary;
}

// The editions' skins name their pictures in their own words ("iron_chest", "tile_moss"), while
// the art module paints a fixed set of names in the edition's palette ("chest", "tile_grass").
// These helpers bridge the two.

// The art module's name for a picture a skin names; the name itself when the art module knows
// it or has nothing like it.
std::string_view ArtNameOf(std::string_view skinName);

// Registers every picture of the art library with the scene's sprites, each also under the
// skin names that stand for it, so that whatever the skin names draws.
void RegisterArt(platform::ArtLibrary& art, engine::SpriteLibrary& sprites);

// Tiles of the field's layers from the art library (the water animated), by skin name. A name
// the art library cannot make gives no tile (the library has logged why).
FieldTiles::Factory ArtTileFactory(platform::ArtLibrary& art);
