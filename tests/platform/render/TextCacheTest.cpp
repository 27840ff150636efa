#include "platform/render/TextCache.h"

#include <gtest/gtest.h>

#include "../PlatformFixture.h"

namespace platform_test {
namespace {

TEST(TextCache, KeepsTheMostRecentlyUsedTextsWithinItsBound) {
  std::unique_ptr<platform::FontLibrary> holder;
  platform::FontLibrary& fonts = OpenFonts(holder);
  SoftwareTarget target(64, 64);
  platform::TextCache cache(target.renderer, fonts, 3);
  using platform::TextHAlign;
  const auto* a = cache.Get("alpha", 20, 0, 0, TextHAlign::Left);
  ASSERT_TRUE(a);
  EXPECT_GT(a->width, 20);
  cache.Get("beta", 20, 0, 0, TextHAlign::Left);
  cache.Get("gamma", 20, 0, 0, TextHAlign::Left);
  EXPECT_EQ(cache.rendered(), 3u);
  cache.Get("alpha", 20, 0, 0, TextHAlign::Left);  // hit: alpha is now the most recent
  EXPECT_EQ(cache.rendered(), 3u);
  cache.Get("delta", 20, 0, 0, TextHAlign::Left);  // evicts beta, the least recently used
  EXPECT_EQ(cache.size(), 3u);
  cache.Get("alpha", 20, 0, 0, TextHAlign::Left);
  cache.Get("gamma", 20, 0, 0, TextHAlign::Left);
  EXPECT_EQ(cache.rendered(), 4u);
  cache.Get("beta", 20, 0, 0, TextHAlign::Left);
  EXPECT_EQ(cache.rendered(), 5u);
  // Size, wrap width and alignment are part of what a texture is.
  cache.Get("beta", 24, 0, 0, TextHAlign::Left);
  EXPECT_EQ(cache.rendered(), 6u);
}

TEST(TextCache, WrapsTextWiderThanItsWidthAndBreaksLines) {
  std::unique_ptr<platform::FontLibrary> holder;
  platform::FontLibrary& fonts = OpenFonts(holder);
  SoftwareTarget target(64, 64);
  platform::TextCache cache(target.renderer, fonts);
  using platform::TextHAlign;
  const auto one = *cache.Get("Buy the chest now", 20, 1000, 0, TextHAlign::Center);
  const auto wrapped = *cache.Get("Buy the chest now", 20, 100, 0, TextHAlign::Center);
  const auto broken = *cache.Get("Buy\nnow", 20, 1000, 0, TextHAlign::Center);
  EXPECT_LE(wrapped.width, 100);
  EXPECT_GE(wrapped.height, 2 * one.height);
  EXPECT_GE(broken.height, 2 * one.height - 2);
  EXPECT_EQ(cache.Get("", 20, 0, 0, TextHAlign::Left), nullptr);
}

}  // namespace
}  // namespace platform_test
