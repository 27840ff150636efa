/*
 * Checks that ArtAtlas packs the named art and a few element discs into one picture, and that the
 * files it writes can be read back. The fixture opens the fonts, creates an ArtLibrary and
 * registers four elements with it; both tests then pack that library with the same element list.
 * One test inspects the packed entries and pixels in memory, the other the PNG and JSON on disk.
 * Elements must be registered with the library before Pack, which is given just their names,
 * families and ranks.
 */
#include "platform/art/ArtAtlas.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "../PlatformFixture.h"
#include "platform/art/ArtLibrary.h"
#include "platform/art/ArtNames.h"

namespace platform_test {
namespace {

using platform::ArtAtlas;
using platform::AtlasEntry;

class ArtAtlasTest : public ::testing::Test {
 protected:
  // Members are initialised in order of declaration, so holder_ has to stay above fonts_:
  // OpenFonts fills holder_ and returns a reference into it. Declared the other way round, holder_
  // would be constructed after it had been filled.
  ArtAtlasTest() : fonts_(OpenFonts(holder_)) {
    std::string error;
    art_ = platform::ArtLibrary::Create(fonts_, "lumenta", error);
    EXPECT_TRUE(art_) << error;
    // Two ranks of each family are enough to show how elements are packed.
    for (int family = 0; family < 2; ++family) {
      for (int rank = 0; rank < 2; ++rank) {
        const std::string emoji = family == 0
                                      ? (rank == 0 ? "\xE2\x9C\xA8" : "\xF0\x9F\x94\xA5")
                                      : (rank == 0 ? "\xF0\x9F\x8C\xB1" : "\xF0\x9F\x8C\xBF");
        EXPECT_TRUE(art_->ElementSprite(emoji, family, rank, error)) << error;
        // Family is the outer loop, so elements_[1] is family 0, rank 1 and the last one is family
        // 1, rank 1. The checks on entries.back() rest on this order.
        elements_.push_back({emoji, family, rank});
      }
    }
  }

  std::unique_ptr<platform::FontLibrary> holder_;
  platform::FontLibrary& fonts_;
  // Declared after the fonts it was created with, so it is destroyed before them.
  std::unique_ptr<platform::ArtLibrary> art_;
  std::vector<ArtAtlas::Element> elements_;
};

TEST_F(ArtAtlasTest, EveryPictureIsPackedOnceWithoutOverlapAndWithItsPixels) {
  ArtAtlas atlas;
  std::string error;
  ASSERT_TRUE(ArtAtlas::Pack(*art_, elements_, atlas, error)) << error;

  const auto& entries = atlas.entries();
  // Compared with ASSERT, since the checks further down call back() and need a list that is not
  // empty.
  ASSERT_EQ(entries.size(), std::size(platform::art_names::kArt) + elements_.size());
  std::set<std::string> names;
  for (const AtlasEntry& e : entries) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name << " packed twice";
    // Inside the atlas with the 2-pixel apron around it.
    EXPECT_GE(e.x, 2);
    EXPECT_GE(e.y, 2);
    EXPECT_LE(e.x + e.width + 2, atlas.width());
    EXPECT_LE(e.y + e.height + 2, atlas.height());
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    for (size_t j = i + 1; j < entries.size(); ++j) {
      const AtlasEntry& a = entries[i];
      const AtlasEntry& b = entries[j];
      // The gap of 4 is two aprons of 2 pixels side by side: a sprite at x = 2 that is 128 wide
      // lets its right-hand neighbour start at 134 or later. Being apart along one axis is enough.
      const bool apart = a.x + a.width + 4 <= b.x || b.x + b.width + 4 <= a.x ||
                         a.y + a.height + 4 <= b.y || b.y + b.height + 4 <= a.y;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }

  // The atlas holds what the desktop paints, byte for byte (the centre pixel of the coin and of
  // an element), and the apron repeats the edge.
  for (const std::string name : {"icon_coin", elements_[1].name.c_str()}) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const AtlasEntry& e) { return e.name == name; });
    ASSERT_NE(it, entries.end());
    platform::PixelCanvas canvas;
    ASSERT_TRUE(art_->Paint(name, canvas, error)) << error;
    ASSERT_EQ(canvas.width(), it->width);
    const int cx = it->width / 2, cy = it->height / 2;
    const engine::Color c = canvas.ColorAt(cx, cy);
    // Rows follow one another with no padding, four bytes to a pixel. In an atlas 100 wide, pixel
    // (20, 10) starts at byte (10 * 100 + 20) * 4 = 4080, with red at +0, green at +1 and alpha at
    // +3.
    const size_t at = (static_cast<size_t>(it->y + cy) * static_cast<size_t>(atlas.width()) +
                       static_cast<size_t>(it->x + cx)) *
                      4;
    EXPECT_NEAR(atlas.rgba()[at + 0], c.r * 255.0f, 1.0f) << name;
    EXPECT_NEAR(atlas.rgba()[at + 1], c.g * 255.0f, 1.0f) << name;
    EXPECT_NEAR(atlas.rgba()[at + 3], c.a * 255.0f, 1.0f) << name;
    const size_t edge =
        (static_cast<size_t>(it->y) * static_cast<size_t>(atlas.width()) + it->x) * 4;
    // The outermost corner of the apron, two pixels up and two left of the sprite. The subtraction
    // is done before the cast to size_t, so it relies on x and y being at least 2, as checked
    // above.
    const size_t apron =
        (static_cast<size_t>(it->y - 2) * static_cast<size_t>(atlas.width()) + it->x - 2) * 4;
    EXPECT_EQ(atlas.rgba()[edge + 3], atlas.rgba()[apron + 3]) << name;
  }
  const auto panel = std::find_if(entries.begin(), entries.end(),
                                  [](const AtlasEntry& e) { return e.name == "panel"; });
  ASSERT_NE(panel, entries.end());
  // The border has to travel with the entry, or a stretched panel would lose the width of its
  // edges.
  EXPECT_EQ(panel->border, 32);
  // Named art comes first and elements follow in the order given.
  EXPECT_EQ(entries.back().family, 1);
  EXPECT_EQ(entries.back().rank, 1);
}

TEST_F(ArtAtlasTest, WritesAPictureAndAnIndexThatReadBack) {
  ArtAtlas atlas;
  std::string error;
  ASSERT_TRUE(ArtAtlas::Pack(*art_, elements_, atlas, error)) << error;
  // The process id keeps test processes running side by side out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("atlas-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  // Neither folder exists at this point, so Write has to create both levels.
  ASSERT_TRUE(atlas.Write((dir / "deep").string(), "lumenta", error)) << error;

  SDL_Surface* png = IMG_Load((dir / "deep" / "atlas.png").string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, atlas.width());
  EXPECT_EQ(png->h, atlas.height());
  SDL_FreeSurface(png);

  std::ifstream in(dir / "deep" / "atlas.json");
  const nlohmann::json index = nlohmann::json::parse(in);
  EXPECT_EQ(index["palette"], "lumenta");
  EXPECT_EQ(index["width"], atlas.width());
  ASSERT_EQ(index["sprites"].size(), atlas.entries().size());
  EXPECT_EQ(index["sprites"][0]["name"], atlas.entries()[0].name);
  // Named art carries no family. The test uses contains() because operator[] on a const json must
  // not be given a key that is absent.
  EXPECT_FALSE(index["sprites"][0].contains("family"));
  EXPECT_EQ(index["sprites"].back()["family"], 1);

  // A folder that is a file cannot take the atlas: refused with a reason, nothing left behind.
  std::ofstream(dir / "file") << "x";
  // The temporary stream above closes at the end of its statement, so the file is already on disk
  // when Write is asked to use it as a folder.
  EXPECT_FALSE(atlas.Write((dir / "file").string(), "lumenta", error));
  EXPECT_NE(error.find("cannot"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform_test
