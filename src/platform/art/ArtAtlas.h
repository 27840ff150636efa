#pragma once

#include <string>
#include <vector>

namespace platform {

class ArtLibrary;

// One picture's place in an atlas: where its pixels are, and what the engine's sprite of that
// name needs besides (size, pixels per unit, 9-slice border).
struct AtlasEntry {
  std::string name{};
  int x = 0;  // top-left corner in the atlas, pixels, y down
  int y = 0;
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100.0f;
  int border = 0;
  int family = -1;  // element pictures: their family and 0-based rank; -1 otherwise
  int rank = -1;
};

// The generated art of one edition packed into one picture, for front ends that cannot paint it
// themselves (the browser has neither the emoji font nor the painters' time budget at start-up).
// Every picture is painted exactly as the desktop paints it, then copied into shelves with a
// 2-pixel apron of repeated edge pixels, so linear filtering never bleeds a neighbour in.
class ArtAtlas {
 public:
  struct Element {
    std::string name{};  // the sprite name (the element's emoji)
    int family = 0;
    int rank = 0;
  };

  // Paints every documented picture of `art` and the given element pictures (already registered
  // with art.ElementSprite) and packs them. False with a reason when a picture cannot be painted
  // or the pictures do not fit the largest atlas a browser is sure to take (4096 x 4096).
  static bool Pack(ArtLibrary& art, const std::vector<Element>& elements, ArtAtlas& out,
                   std::string& error);

  // Writes DIR/atlas.png (straight-alpha RGBA) and DIR/atlas.json (the entries, with the
  // atlas size and the edition's palette name). The folder is created when missing. False with a
  // reason when a file cannot be written; a partly written file is removed.
  bool Write(const std::string& dir, const std::string& palette, std::string& error) const;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<AtlasEntry>& entries() const { return entries_; }
  // Straight-alpha RGBA, 4 bytes a pixel, rows top to bottom.
  const std::vector<unsigned char>& rgba() const { return rgba_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<AtlasEntry> entries_{};
  std::vector<unsigned char> rgba_{};
};

}  // namespace platform
