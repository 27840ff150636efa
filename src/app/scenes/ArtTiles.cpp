/*
 * Makes tiles by name through the art library, logging the error when none results.
 */
#include "app/scenes/ArtTiles.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/art/GameArt.h"

namespace app {

game::FieldTiles::Factory ArtTileFactory(platform::GameArt& art) {
  // The factory holds art by reference, so art must outlive it.
  return [&art](std::string_view name) -> game::FieldTiles::Tile {
    std::string error;
    game::FieldTiles::Tile tile = art.MakeTile(name, error);
    if (!tile) {
      engine::Log::Error(error);
    }
    return tile;
  };
}

}  // namespace app
