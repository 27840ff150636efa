#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art/ArtAtlas.h"
#include "platform/art/GameArt.h"
#include "platform/art/Palette.h"

namespace platform {

// Where a sprite's pixels are in the atlas picture. AtlasArt puts one in the texture slot of
// every sprite it hands out, so the browser's renderer finds the rectangle without a lookup;
// a renderer may also put one there itself (width 0: a sprite it could not find, drawn as
// nothing and reported once).
struct AtlasRegion {
  int x = 0;  // top-left corner, pixels, y down
  int y = 0;
  int width = 0;
  int height = 0;
  int border = 0;  // 9-slice border on every side, pixels
};

// The edition's pictures read from the atlas index that `mergegame --export-art DIR` writes
// (DIR/atlas.json beside DIR/atlas.png): the same sprites as ArtLibrary paints on the desktop,
// with the same names, sizes, pixels per unit and 9-slice borders, and the same tiles (the water
// animating through its frames). It paints nothing and opens no font: the pixels are in the
// atlas picture, which the renderer uploads.
//
// The index comes over the network, so it is read as untrusted input: anything malformed,
// truncated, out of the atlas's bounds or repeated is refused with a one-line reason, never a
// crash.
class AtlasArt final : public GameArt {
 public:
  // Indexes larger than this are refused before they are parsed (a real one is about 30 kB).
  static constexpr size_t kMaxIndexBytes = 4 * 1024 * 1024;
  // The largest atlas side a browser is sure to take as one texture.
  static constexpr int kMaxAtlasSide = 8192;

  // The art of the index file at `path`. Null with a one-line reason (also logged) when the file
  // cannot be read or is not a valid index.
  static std::unique_ptr<AtlasArt> Load(const std::string& path, std::string& error);
  // The art of an index's text. Null with a one-line reason when it is not a valid index.
  static std::unique_ptr<AtlasArt> Parse(std::string_view json, std::string& error);

  AtlasArt(const AtlasArt&) = delete;
  AtlasArt& operator=(const AtlasArt&) = delete;

  // GameArt.
  const Palette& palette() const override { return palette_; }
  std::shared_ptr<const engine::Sprite> Sprite(std::string_view name, std::string& error) override;
  std::shared_ptr<const engine::Tile> MakeTile(std::string_view name, std::string& error) override;
  // The atlas's picture of that emoji, which the export painted for one family and rank; asking
  // for another family or rank is refused (the browser cannot repaint it).
  std::shared_ptr<const engine::Sprite> ElementSprite(std::string_view emoji, int family,
                                                      int rankIndex, std::string& error) override;
  void RegisterAll(engine::SpriteLibrary& library) override;

  // The rectangle of any picture in the atlas by name; null when there is none.
  const AtlasRegion* Region(std::string_view name) const;

  // The atlas picture's size in pixels, as the index gives it.
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<AtlasEntry>& entries() const { return entries_; }

 private:
  struct Indexed {
    AtlasEntry entry{};
    std::shared_ptr<AtlasRegion> region{};
  };

  AtlasArt() = default;
  std::shared_ptr<const engine::Sprite> Make(const Indexed& indexed);

  Palette palette_{};
  int width_ = 0;
  int height_ = 0;
  std::vector<AtlasEntry> entries_{};
  std::map<std::string, Indexed, std::less<>> byName_{};
  std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> sprites_{};
  std::vector<std::string> elements_{};  // element pictures handed out, in order
};

}  // namespace platform
