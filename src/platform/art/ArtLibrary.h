#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/render/Tile.h"
#include "platform/art/ArtCache.h"
#include "platform/art/GameArt.h"
#include "platform/art/Palette.h"
#include "platform/art/PixelCanvas.h"
#include "platform/render/SpritePixels.h"
#include "platform/text/FontLibrary.h"

namespace engine {
class SpriteLibrary;
}

namespace platform {

// The game's generated pictures by name (ArtNames.h lists them), painted in one edition's
// palette. Sprites are handed out at once with their sizes; their pixels are painted on first
// demand (when a renderer first draws them), so start-up only pays for what is shown.
class ArtLibrary final : public GameArt, public SpriteSource {
 public:
  // A library for the palette "lumenta" or "brimvale". Opens the fonts when they are not open
  // yet. Null with a one-line reason (also logged) for an unknown palette or a missing font.
  static std::unique_ptr<ArtLibrary> Create(FontLibrary& fonts, std::string_view palette,
                                            std::string& error);

  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  const Palette& palette() const override { return palette_; }

  // The sprite of a documented name, the same shared sprite on every call. Null with a reason
  // for a name that is not documented.
  std::shared_ptr<const engine::Sprite> Sprite(std::string_view name, std::string& error) override;

  // A tile showing the named picture. "tile_water" animates through its frames; the others are
  // still. Null with a reason for an unknown name.
  std::shared_ptr<const engine::Tile> MakeTile(std::string_view name, std::string& error) override;

  // The picture of an element: its emoji (the sprite's name is the emoji text) on a disc coloured
  // by family (0, 1, ...) and rank (0-based index; the badge shows index + 1; a negative rank
  // gives a shop icon without a badge). Registering the
  // same emoji again replaces its family and rank. Null with a reason naming the emoji when the
  // emoji font has no glyph for its first code point.
  std::shared_ptr<const engine::Sprite> ElementSprite(std::string_view emoji, int family,
                                                      int rankIndex, std::string& error) override;

  // Registers every documented name (and the element sprites made so far) with the library.
  void RegisterAll(engine::SpriteLibrary& library) override;

  // SpriteSource: paints the named picture on first demand.
  std::shared_ptr<SpritePixels> Pixels(std::string_view name, std::string& error) override;

  // The painted canvas of a name (documented or a registered element), without caching; for
  // tools and tests. False with a reason for an unknown name.
  bool Paint(std::string_view name, PixelCanvas& out, std::string& error);

  // How many pictures have been made so far (painted or read from the cache).
  size_t paintedCount() const { return pixels_.size(); }

  // Keeps the pictures painted in this cache and takes those painted before from it (see
  // ArtCache): a picture is then painted only the first time this build shows it.
  void SetCache(std::unique_ptr<ArtCache> cache) { cache_ = std::move(cache); }
  const ArtCache* cache() const { return cache_.get(); }

 private:
  struct ElementRank {
    int family = 0;
    int rankIndex = 0;
  };

  ArtLibrary(FontLibrary& fonts, Palette palette) : fonts_(fonts), palette_(std::move(palette)) {}

  bool PaintElement(std::string_view emoji, const ElementRank& rank, PixelCanvas& out,
                    std::string& error);
  bool RenderEmoji(std::string_view emoji, PixelCanvas& out, std::string& error);
  // The edition's name in the bold face, white, for the title.
  bool PaintTitle(PixelCanvas& out, std::string& error);
  const PixelCanvas& RankNumber(int rank);

  FontLibrary& fonts_;
  Palette palette_{};
  std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> sprites_{};
  std::map<std::string, ElementRank, std::less<>> elements_{};
  std::map<std::string, std::shared_ptr<SpritePixels>, std::less<>> pixels_{};
  std::map<int, PixelCanvas> numbers_{};
  std::unique_ptr<ArtCache> cache_{};
};

}  // namespace platform
