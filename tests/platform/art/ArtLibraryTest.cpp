/*
 * Checks the painted art by measuring pixels rather than comparing with reference images: sizes,
 * mean colours, differences between pictures, clear edges and seams. The fixture opens the fonts
 * once per test, Make builds a library for a palette, and Paint returns one picture as a canvas
 * for the measuring helpers. Element pictures need a registration with a family and rank first,
 * and painting then follows the latest registration of that emoji. Failure tests require messages
 * that name the missing picture, palette, glyph or font file.
 */
#include "platform/art/ArtLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../PlatformFixture.h"
#include "engine/render/SpriteLibrary.h"
#include "platform/art/ArtNames.h"
#include "platform/art/ArtPainters.h"

namespace platform_test {
namespace {

using platform::ArtLibrary;
using platform::PixelCanvas;

class ArtLibraryTest : public ::testing::Test {
 protected:
  ArtLibraryTest() : fonts_(OpenFonts(holder_)) {}

  // A failure is reported here but does not stop the test, and the caller then gets a null
  // pointer. The palette must therefore be one that exists.
  std::unique_ptr<ArtLibrary> Make(const char* palette) {
    std::string error;
    auto art = ArtLibrary::Create(fonts_, palette, error);
    EXPECT_TRUE(art) << error;
    return art;
  }

  // If painting fails, the test is marked as failed and whatever the canvas holds is still
  // returned.
  PixelCanvas Paint(ArtLibrary& art, std::string_view name) {
    PixelCanvas c;
    std::string error;
    EXPECT_TRUE(art.Paint(name, c, error)) << error;
    return c;
  }

  // Must stay declared before fonts_. Members are initialised in declaration order, and the
  // constructor fills this holder while initialising the reference.
  std::unique_ptr<platform::FontLibrary> holder_;
  platform::FontLibrary& fonts_;
};

// Mean straight colour over the opaque pixels.
engine::Color Mean(const PixelCanvas& c) {
  // The channels are summed as premultiplied values and divided by total alpha, so each pixel
  // counts by its opacity. A pixel with red 0.5 and alpha 0.5 beside a clear one gives red 0.5 /
  // 0.5 = 1 and a mean alpha of 0.25. A fully clear picture returns Clear, which avoids dividing
  // by zero.
  double r = 0, g = 0, b = 0, a = 0;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const auto& p = c.at(x, y);
      r += p.r, g += p.g, b += p.b, a += p.a;
    }
  }
  return a > 0 ? engine::Color{float(r / a), float(g / a), float(b / a),
                               float(a / (c.width() * c.height()))}
               : engine::Color::Clear();
}

// Average over the pixels of the four channel differences added together, so 0 means identical and
// 4 is the maximum. A result of 0.05 is about 0.0125 per channel. The loop follows the size of the
// first canvas, so the second must be at least as large.
double Difference(const PixelCanvas& a, const PixelCanvas& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const auto& p = a.at(x, y);
      const auto& q = b.at(x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
    }
  }
  return sum / (a.width() * a.height());
}

TEST_F(ArtLibraryTest, EveryDocumentedNameHasItsSizeAndTexture) {
  for (const char* palette : {"lumenta", "brimvale"}) {
    auto art = Make(palette);
    for (const auto& info : platform::art_names::All()) {
      std::string error;
      auto sprite = art->Sprite(info.name, error);
      ASSERT_TRUE(sprite) << info.name << ": " << error;
      EXPECT_EQ(sprite->width, info.width) << info.name;
      EXPECT_EQ(sprite->height, info.height) << info.name;
      auto pixels = art->Pixels(info.name, error);
      ASSERT_TRUE(pixels) << info.name << ": " << error;
      EXPECT_EQ(pixels->width(), info.width) << info.name;
      EXPECT_EQ(pixels->height(), info.height) << info.name;
      EXPECT_EQ(pixels->border(), info.border) << info.name;
      // Textured, never one flat colour.
      const PixelCanvas c = PixelCanvas::FromSurface(pixels->surface());
      std::set<uint32_t> colours;
      for (int y = 0; y < c.height(); y += 2) {
        for (int x = 0; x < c.width(); x += 2) {
          const engine::Color k = c.ColorAt(x, y);
          colours.insert(uint32_t(k.r * 63) << 18 | uint32_t(k.g * 63) << 12 |
                         uint32_t(k.b * 63) << 6 | uint32_t(k.a * 63));
        }
      }
      EXPECT_GT(colours.size(), 20u) << palette << " " << info.name;
    }
  }
}

TEST_F(ArtLibraryTest, UnknownNamesAreErrorsNamingThem) {
  auto art = Make("lumenta");
  std::string error;
  EXPECT_FALSE(art->Sprite("tile_lava", error));
  EXPECT_NE(error.find("tile_lava"), std::string::npos) << error;
  // Cleared so that the next search cannot succeed on the text left by the previous failure.
  error.clear();
  EXPECT_FALSE(art->Pixels("tile_lava", error));
  EXPECT_NE(error.find("tile_lava"), std::string::npos) << error;
  EXPECT_FALSE(art->MakeTile("tile_lava", error));
  EXPECT_FALSE(ArtLibrary::Create(fonts_, "sepia", error));
  EXPECT_NE(error.find("sepia"), std::string::npos) << error;
}

TEST_F(ArtLibraryTest, PicturesArePaintedOnlyWhenFirstAskedFor) {
  auto art = Make("lumenta");
  engine::SpriteLibrary library;
  art->RegisterAll(library);
  std::string error;
  // Registering an element must not paint it either, so the count below covers the documented
  // names and this emoji.
  art->ElementSprite("🔥", 0, 3, error);
  EXPECT_GE(library.size(), platform::art_names::All().size());
  EXPECT_EQ(art->paintedCount(), 0u);
  auto first = art->Pixels("tile_grass", error);
  // Comparing the pointers shows that the second request returns the same picture object and not
  // an equal repaint.
  EXPECT_EQ(art->Pixels("tile_grass", error), first);
  EXPECT_EQ(art->paintedCount(), 1u);
}

TEST_F(ArtLibraryTest, PalettesPaintTheEditionsInTheirOwnColours) {
  auto lumenta = Make("lumenta");
  auto brimvale = Make("brimvale");
  // Only the order of red and blue is compared, so the shades can be tuned as long as one ground
  // stays cool and the other warm.
  const engine::Color cool = Mean(Paint(*lumenta, "tile_ground"));
  const engine::Color warm = Mean(Paint(*brimvale, "tile_ground"));
  EXPECT_GT(cool.b, cool.r);
  EXPECT_GT(warm.r, warm.b);
}

// The main menu's title: the edition's name in solid letters in the middle of the picture, its
// glow gone before the edges (no box shows round it on the menu's background), cool letters in
// the first edition and warm ones in the second.
TEST_F(ArtLibraryTest, TheTitleIsSolidLettersInTheEditionsColours) {
  PixelCanvas titles[2];
  int i = 0;
  for (const char* palette : {"lumenta", "brimvale"}) {
    SCOPED_TRACE(palette);
    auto art = Make(palette);
    const PixelCanvas c = Paint(*art, "title");
    ASSERT_EQ(c.width(), 900);
    ASSERT_EQ(c.height(), 360);
    // The outermost columns and rows are checked along their whole length, corners included. An
    // alpha below 0.02 counts as gone.
    for (int x : {0, c.width() - 1}) {
      for (int y = 0; y < c.height(); ++y) {
        EXPECT_LT(c.at(x, y).a, 0.02f) << x << "," << y;
      }
    }
    for (int y : {0, c.height() - 1}) {
      for (int x = 0; x < c.width(); ++x) {
        EXPECT_LT(c.at(x, y).a, 0.02f) << x << "," << y;
      }
    }
    // Solid letters across the middle row, the rim dark and the fill light.
    int solid = 0;
    double r = 0, b = 0;
    for (int y = 0; y < c.height(); ++y) {
      for (int x = 0; x < c.width(); ++x) {
        const auto& p = c.at(x, y);
        // Counts nearly opaque pixels whose channels sum to more than 1.8, an average above 0.6.
        // This takes in the light fill and leaves out the dark rim and the fading glow, so the
        // colour totals describe the letters alone.
        if (p.a > 0.98f && p.r + p.g + p.b > 1.8f) {
          ++solid;
          r += p.r;
          b += p.b;
        }
      }
    }
    // A tenth of 900 by 360 is 32400 pixels.
    EXPECT_GT(solid, c.width() * c.height() / 10) << "too little of the word is solid";
    if (std::string(palette) == "lumenta") {
      EXPECT_GT(b, r);
    } else {
      EXPECT_GT(r, b);
    }
    // Kept for the comparison after the loop. Both canvases have passed the size assertions by
    // then, as Difference requires.
    titles[i++] = c;
  }
  EXPECT_GT(Difference(titles[0], titles[1]), 0.05);
}

TEST_F(ArtLibraryTest, WaterAnimatesThroughDistinctFramesThatTile) {
  auto art = Make("lumenta");
  std::string error;
  auto tile = art->MakeTile("tile_water", error);
  ASSERT_TRUE(tile) << error;
  ASSERT_TRUE(tile->animated());
  // An assertion rather than an expectation, because the code below indexes the frames and would
  // divide by zero on an empty list.
  ASSERT_EQ(tile->frames.size(), size_t(platform::art_names::kTileFrames));
  std::vector<PixelCanvas> frames;
  for (const auto& f : tile->frames) {
    frames.push_back(Paint(*art, f->name));
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    // The modulo pairs the last frame with frame 0, so the jump at the end of the loop is measured
    // like the other steps. The step from frame 0 to frame 1 serves as the yardstick.
    const double step = Difference(frames[i], frames[(i + 1) % frames.size()]);
    EXPECT_GT(step, 0.01) << "frame " << i;
    // The last frame leads into the first as smoothly as any other step.
    EXPECT_LT(step, 3.0 * Difference(frames[0], frames[1])) << "frame " << i;
  }
  // Seamless: the left column continues the right one about as well as neighbouring columns do.
  const PixelCanvas& w = frames[0];
  // Mean difference between two columns, using red and blue only.
  auto columnGap = [&](int a, int b) {
    double sum = 0;
    for (int y = 0; y < w.height(); ++y) {
      sum += std::abs(w.at(a, y).r - w.at(b, y).r) + std::abs(w.at(a, y).b - w.at(b, y).b);
    }
    return sum / w.height();
  };
  // Columns 127 and 0 meet when tiles are laid side by side, and 63 and 64 are ordinary neighbours
  // inside the tile. The second check compares the seam with columns half a tile apart: it must be
  // less than half that gap, so a picture without horizontal variation would not pass.
  EXPECT_LT(columnGap(127, 0), 2.5 * columnGap(63, 64));
  EXPECT_LT(columnGap(127, 0), 0.5 * columnGap(0, 64));
}

TEST_F(ArtLibraryTest, ElementDiscsDifferByRankAndFamily) {
  auto art = Make("lumenta");
  std::string error;
  // The same emoji under three registrations: family 0 rank 0, family 0 rank 20, family 1 rank 0.
  auto sprite = art->ElementSprite("💧", 0, 0, error);
  ASSERT_TRUE(sprite) << error;
  EXPECT_EQ(sprite->name, "💧");
  EXPECT_EQ(sprite->width, platform::art_names::kElementPixels);
  // Each variant must be painted before the next registration, because the same emoji is
  // registered again and later paints use the new family and rank.
  const PixelCanvas low = Paint(*art, "💧");
  art->ElementSprite("💧", 0, 20, error);
  const PixelCanvas high = Paint(*art, "💧");
  art->ElementSprite("💧", 1, 0, error);
  const PixelCanvas other = Paint(*art, "💧");
  EXPECT_GT(Difference(low, high), 0.05);
  EXPECT_GT(Difference(low, other), 0.05);

  const auto& palette = art->palette();
  const auto style = [&](int family, int rank) {
    return platform::art::ElementDiscStyle(palette, family, rank);
  };
  // Richer with rank: more saturated edge, thicker rim, more glow; gold from rank 10, two rims
  // from rank 20.
  auto saturation = [](engine::Color c) {
    // Saturation as in HSV: (1, 0.5, 0.25) gives (1 - 0.25) / 1 = 0.75. Black returns 0 instead of
    // dividing by zero.
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0.0f;
  };
  // Saturation must rise at every single rank up to 29, while the rim may stay the same width from
  // one rank to the next but never get thinner.
  for (int rank = 1; rank < 30; ++rank) {
    EXPECT_GT(saturation(style(0, rank).outer), saturation(style(0, rank - 1).outer)) << rank;
    EXPECT_GE(style(0, rank).rimWidth, style(0, rank - 1).rimWidth) << rank;
  }
  // Ranks in the code start at 0, so the tenth rank is 9 and the twentieth is 19. Each pair checks
  // the last rank before the change and the first one after it.
  EXPECT_FALSE(style(0, 8).goldRim);
  EXPECT_TRUE(style(0, 9).goldRim);
  EXPECT_FALSE(style(0, 18).doubleRim);
  EXPECT_TRUE(style(0, 19).doubleRim);
}

TEST_F(ArtLibraryTest, TheRankBadgeCarriesTheNumber) {
  auto art = Make("brimvale");
  std::string error;
  // Two ranks of one style band differ in the badge corner far more than elsewhere.
  art->ElementSprite("🐸", 1, 3, error);
  const PixelCanvas four = Paint(*art, "🐸");
  art->ElementSprite("🐸", 1, 4, error);
  const PixelCanvas five = Paint(*art, "🐸");
  double badge = 0, rest = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Pixels within 16 of (104, 104) count towards the badge and the others towards the rest.
      // Red alone is enough to see the digits change.
      const double d = std::abs(four.at(x, y).r - five.at(x, y).r);
      (std::hypot(x - 104, y - 104) < 16 ? badge : rest) += d;
    }
  }
  const double badgeArea = 3.14159 * 16 * 16;
  // Both sums are turned into averages per pixel, since the badge covers only about 804 of the
  // 16384 pixels. The badge average must be more than 8 times the average elsewhere.
  EXPECT_GT(badge / badgeArea, 8.0 * rest / (128 * 128 - badgeArea));
}

TEST_F(ArtLibraryTest, AMissingGlyphIsAClearError) {
  auto art = Make("lumenta");
  std::string error;
  EXPECT_FALSE(art->ElementSprite("\xEE\x80\x80", 0, 0, error));  // U+E000, private use
  // The message has to give the reason, the code point and the font that was searched, so that a
  // bad emoji in the data can be traced from the text alone.
  EXPECT_NE(error.find("no glyph"), std::string::npos) << error;
  EXPECT_NE(error.find("U+E000"), std::string::npos) << error;
  EXPECT_NE(error.find("NotoColorEmoji"), std::string::npos) << error;
}

TEST(FontLibrary, AMissingFontFileIsAClearStartUpError) {
  platform::UseHeadlessSdlDrivers();
  platform::FontPaths paths;
  paths.emoji = "/nonexistent/fonts/Emoji.ttf";
  // The constructor only takes the paths. A missing file shows up when Open is called.
  platform::FontLibrary fonts(paths);
  std::string error;
  EXPECT_FALSE(fonts.Open(error));
  EXPECT_NE(error.find("/nonexistent/fonts/Emoji.ttf"), std::string::npos) << error;
  // After a failed Open the library stays unusable in a predictable way: no art can be created
  // from it, and even the regular face, whose path was left at its default, comes back as null.
  EXPECT_FALSE(ArtLibrary::Create(fonts, "lumenta", error));
  EXPECT_EQ(fonts.Get(platform::FontFace::Regular, 20), nullptr);
}

// Pictures the scene tints are white where the tint must show as asked: the crystal shop's
// attention mark is yellow or red because its face is white, not the button's teal.
TEST_F(ArtLibraryTest, TintedPicturesAreWhiteWhereTheTintShows) {
  for (const char* palette : {"lumenta", "brimvale"}) {
    auto art = Make(palette);
    const PixelCanvas dot = Paint(*art, "mark_dot");
    const engine::Color centre = dot.ColorAt(dot.width() / 2, dot.height() / 2);
    EXPECT_NEAR(centre.r, 1.0f, 1e-3f) << palette;
    EXPECT_NEAR(centre.g, 1.0f, 1e-3f) << palette;
    EXPECT_NEAR(centre.b, 1.0f, 1e-3f) << palette;
    EXPECT_NEAR(centre.a, 1.0f, 1e-3f) << palette;
    const PixelCanvas tile = Paint(*art, "fx_tile_appear");
    // Sampled a quarter of the way down instead of at the centre, with a looser limit than the
    // dot. The weakest of the three channels must exceed 0.85, which allows light shading but no
    // clear colour cast.
    const engine::Color face = tile.ColorAt(tile.width() / 2, tile.height() / 4);
    EXPECT_GT(std::min({face.r, face.g, face.b}), 0.85f) << palette;
  }
}

}  // namespace
}  // namespace platform_test
