/*
 * Checks when the text cache reuses a texture and how large the text it draws comes out. Each test
 * opens the fonts, makes a small software target and builds a cache on its renderer. Reuse is read
 * from rendered(), which has to rise on a miss and stay still on a hit; layout is read from the
 * returned width and height.
 */
#include "platform/render/TextCache.h"

#include <gtest/gtest.h>

#include "../PlatformFixture.h"

namespace platform_test {
namespace {

engine::TextRaster Raster(int size, int wrap, platform::TextHAlign align, int boxHeight = 0) {
  engine::TextRaster r;
  r.size = size;
  r.wrap = wrap;
  r.align = align;
  r.boxHeight = boxHeight;
  return r;
}

TEST(TextCache, KeepsTheMostRecentlyUsedTextsWithinItsBound) {
  std::unique_ptr<platform::FontLibrary> holder;
  platform::FontLibrary& fonts = OpenFonts(holder);
  SoftwareTarget target(64, 64);
  // Declared after the target and the fonts, so it is destroyed before the renderer and the
  // library it was given.
  platform::TextCache cache(target.renderer, fonts, 3);
  using platform::TextHAlign;
  const auto* a = cache.Get("alpha", Raster(20, 0, TextHAlign::Left));
  ASSERT_TRUE(a);
  EXPECT_GT(a->width, 20);
  cache.Get("beta", Raster(20, 0, TextHAlign::Left));
  cache.Get("gamma", Raster(20, 0, TextHAlign::Left));
  EXPECT_EQ(cache.rendered(), 3u);
  cache.Get("alpha", Raster(20, 0, TextHAlign::Left));  // hit: alpha is now the most recent
  EXPECT_EQ(cache.rendered(), 3u);
  cache.Get("delta", Raster(20, 0, TextHAlign::Left));  // evicts beta, the least recently used
  EXPECT_EQ(cache.size(), 3u);
  // The cache now holds gamma, alpha and delta, so both calls are hits and the count stays at 4:
  // the first three texts plus delta. Beta then has to be drawn again, which proves it was the one
  // evicted.
  cache.Get("alpha", Raster(20, 0, TextHAlign::Left));
  cache.Get("gamma", Raster(20, 0, TextHAlign::Left));
  EXPECT_EQ(cache.rendered(), 4u);
  cache.Get("beta", Raster(20, 0, TextHAlign::Left));
  EXPECT_EQ(cache.rendered(), 5u);
  // Size, wrap width and alignment are part of what a texture is.
  cache.Get("beta", Raster(24, 0, TextHAlign::Left));
  EXPECT_EQ(cache.rendered(), 6u);
}

TEST(TextCache, WrapsTextWiderThanItsWidthAndBreaksLines) {
  std::unique_ptr<platform::FontLibrary> holder;
  platform::FontLibrary& fonts = OpenFonts(holder);
  SoftwareTarget target(64, 64);
  platform::TextCache cache(target.renderer, fonts);
  using platform::TextHAlign;
  // Dereferencing copies each result, so the sizes compared below do not depend on an entry
  // staying in the cache.
  const auto one = *cache.Get("Buy the chest now", Raster(20, 1000, TextHAlign::Center));
  const auto wrapped = *cache.Get("Buy the chest now", Raster(20, 100, TextHAlign::Center));
  const auto broken = *cache.Get("Buy\nnow", Raster(20, 1000, TextHAlign::Center));
  EXPECT_LE(wrapped.width, 100);
  EXPECT_GE(wrapped.height, 2 * one.height);
  // At a width of 1000 the second line comes from the newline alone. Two pixels of slack are left
  // against twice the single line.
  EXPECT_GE(broken.height, 2 * one.height - 2);
  // An empty text gives null, so a caller has to check before dereferencing.
  EXPECT_EQ(cache.Get("", Raster(20, 0, TextHAlign::Left)), nullptr);
}

TEST(TextCache, ATextTooTallForItsBoxIsDrawnSmallerInsideIt) {
  std::unique_ptr<platform::FontLibrary> holder;
  platform::FontLibrary& fonts = OpenFonts(holder);
  SoftwareTarget target(64, 64);
  platform::TextCache cache(target.renderer, fonts);
  using platform::TextHAlign;
  const auto free = *cache.Get("Merge two equal elements", Raster(40, 200, TextHAlign::Center));
  const auto boxed =
      *cache.Get("Merge two equal elements", Raster(40, 200, TextHAlign::Center, 100));
  EXPECT_GT(free.height, 100);  // three lines at 40
  EXPECT_LE(boxed.height, 100);
  EXPECT_LE(boxed.width, 200);
  EXPECT_GE(boxed.height, 2 * 24);  // two lines, not one tiny one
  // Kept on one line, a text shrinks where another wraps.
  engine::TextRaster link = Raster(40, 200, TextHAlign::Center, 100);
  const auto wrapped = *cache.Get("Merge elements", link);
  EXPECT_GT(wrapped.height, 80);  // two lines at 40
  link.singleLine = true;
  // Text, size, wrap and box are unchanged, so the two-line texture would come back here if
  // singleLine were not part of the key.
  const auto one = *cache.Get("Merge elements", link);
  EXPECT_LE(one.width, 200);
  EXPECT_LT(one.height, 40);
}

TEST(TextCache, CjkLinesAreCutToTheirLineBoxAndFollowTheHanFace) {
  std::unique_ptr<platform::FontLibrary> holder;
  platform::FontLibrary& fonts = OpenFonts(holder);
  SoftwareTarget target(64, 64);
  platform::TextCache cache(target.renderer, fonts);
  using platform::TextHAlign;
  // 1.25 em a line, not Noto CJK's own 1.45.
  const auto one = *cache.Get("合并元素", Raster(40, 0, TextHAlign::Left));
  // 40 × 1.25 = 50 pixels a line, hence 100 for the two lines below.
  EXPECT_EQ(one.height, 50);
  const auto two = *cache.Get("合并\n元素", Raster(40, 0, TextHAlign::Left));
  EXPECT_EQ(two.height, 100);
  EXPECT_EQ(two.width, 80);  // two full-width characters
  // Another Han face draws ideographs anew; kana and Latin were never in it.
  const size_t rendered = cache.rendered();
  cache.Get("合并元素", Raster(40, 0, TextHAlign::Left));
  // A hit under the unchanged face shows that the extra render further down comes from SetHanFace.
  EXPECT_EQ(cache.rendered(), rendered);
  fonts.SetHanFace(platform::FontFace::Japanese);
  cache.Get("合并元素", Raster(40, 0, TextHAlign::Left));
  EXPECT_EQ(cache.rendered(), rendered + 1);
}

}  // namespace
}  // namespace platform_test
