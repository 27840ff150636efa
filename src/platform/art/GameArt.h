#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/render/Tile.h"
#include "platform/art/Palette.h"

namespace engine {
class SpriteLibrary;
}

namespace platform {

// The edition's pictures as the scene builders ask for them: named sprites, field tiles, element
// pictures and the palette. The desktop paints them itself (ArtLibrary); the browser reads the
// atlas the desktop exported (AtlasArt). Both hand out the same sprites for the same names, with
// the same sizes, pixels per unit and 9-slice borders, so a scene is built the same way on both.
//
// Sprites are shared: the same name gives the same sprite on every call, for the life of the art.
class GameArt {
 public:
  virtual ~GameArt() = default;

  // The colours of the edition the art is painted in (backgrounds, advert cards).
  virtual const Palette& palette() const = 0;

  // The sprite of a picture's name (ArtNames.h). Null with a one-line reason for a name the art
  // does not have.
  virtual std::shared_ptr<const engine::Sprite> Sprite(std::string_view name,
                                                       std::string& error) = 0;

  // A tile showing the named picture. "tile_water" animates through its frames; the others are
  // still. Null with a reason for an unknown name.
  virtual std::shared_ptr<const engine::Tile> MakeTile(std::string_view name,
                                                       std::string& error) = 0;

  // The picture of an element: its emoji on a disc coloured by family and 0-based rank (a
  // negative rank: a shop icon without a rank badge). The sprite is named by the emoji. Null with
  // a reason naming the emoji when the art cannot show it.
  virtual std::shared_ptr<const engine::Sprite> ElementSprite(std::string_view emoji, int family,
                                                              int rankIndex,
                                                              std::string& error) = 0;

  // Registers every named picture and every element picture made so far with the scene's
  // library, so sprites asked for by name find the art.
  virtual void RegisterAll(engine::SpriteLibrary& library) = 0;
};

}  // namespace platform
