/*
 * Lets pictures be found under the names the skins use, through one table of aliases. RegisterArt
 * stores the library's pictures under their own names and again under each alias, while
 * ArtTileFactory translates a name at the moment a tile is asked for. Both read the same table, so
 * a new alias serves sprites and tiles alike.
 */
#include "app/scenes/ArtAliases.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "platform/art/ArtLibrary.h"
#include "platform/art/ArtNames.h"

namespace {

struct Alias {
  std::string_view skin;
  std::string_view art;
};

// Skin names without a picture of their own, and the picture that shows them.
constexpr Alias kAliases[] = {
    // Lumenta
    {"tile_shallow_sand", "tile_shallow"},
    {"tile_add_cell", "tile_add"},
    // Brimvale
    {"iron_chest", "chest"},
    {"brass_bonus_chest", "bonus_chest"},
    {"crate", "box"},
    {"tile_cliff", "tile_shallow"},
    {"tile_cobble", "tile_ground"},
    {"tile_moss", "tile_grass"},
    {"tile_moat", "tile_water"},
    {"tile_selection_brass", "tile_selection"},
    {"tile_highlight_ember", "tile_highlight"},
    {"tile_add_cell_brass", "tile_add"},
};

}  // namespace

// Looks up one step only, so an alias must point directly at an art name. An unknown name comes
// back as the caller's own view and lives no longer than the caller's text.
std::string_view ArtNameOf(std::string_view skinName) {
  for (const Alias& alias : kAliases) {
    if (alias.skin == skinName) {
      return alias.art;
    }
  }
  return skinName;
}

void RegisterArt(platform::ArtLibrary& art, engine::SpriteLibrary& sprites) {
  art.RegisterAll(sprites);
  std::string error;
  for (const Alias& alias : kAliases) {
    sprites.Register(std::string(alias.skin), art.Sprite(alias.art, error));
    // Any alias of tile_water also needs its numbered frames: "tile_moat_0" is registered with the
    // picture "tile_water_0", and so on up to kTileFrames - 1.
    if (alias.art == "tile_water") {
      // The water's frames go by the skin's name too.
      for (int i = 0; i < platform::art_names::kTileFrames; ++i) {
        std::string skinFrame(alias.skin);
        std::string artFrame(alias.art);
        for (std::string* name : {&skinFrame, &artFrame}) {
          name->push_back('_');
          name->append(std::to_string(i));
        }
        sprites.Register(std::move(skinFrame), art.Sprite(artFrame, error));
      }
    }
  }
}

FieldTiles::Factory ArtTileFactory(platform::ArtLibrary& art) {
  // The library is captured by reference and must outlive the returned factory.
  return [&art](std::string_view name) -> FieldTiles::Tile {
    std::string error;
    FieldTiles::Tile tile = art.MakeTile(ArtNameOf(name), error);
    if (!tile) {
      engine::Log::Error(error);
    }
    return tile;
  };
}
