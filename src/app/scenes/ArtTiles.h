#pragma once

#include "game/field/FieldTiles.h"

namespace platform {
class GameArt;
}

namespace app {

// Tiles of the field's layers made by the art library, which knows its own pictures (the water
// animates through its frames). A name the art library cannot make gives no tile and one log line.
game::FieldTiles::Factory ArtTileFactory(platform::GameArt& art);

}  // namespace app
