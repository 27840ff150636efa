#include "platform/web/ShelfPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform_test {
namespace {

using engine::PixelRect;
using platform::ShelfPacker;

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Labels of a few heights, as a game's texts come: every place inside the page, none over
// another, until the page is full.
TEST(ShelfPackerTest, PlacesLabelsInsideThePageWithoutOverlapUntilItIsFull) {
  ShelfPacker packer(256, 128);
  std::vector<PixelRect> placed;
  const int heights[] = {22, 30, 22, 58, 30, 22};
  for (int i = 0;; ++i) {
    const int w = 20 + (i * 37) % 90;
    const int h = heights[i % 6];
    const std::optional<PixelRect> r = packer.Place(w, h);
    if (!r) {
      break;
    }
    EXPECT_EQ(r->w, w);
    EXPECT_EQ(r->h, h);
    EXPECT_GE(r->x, 0);
    EXPECT_GE(r->y, 0);
    EXPECT_LE(r->x + r->w, 256);
    EXPECT_LE(r->y + r->h, 128);
    for (const PixelRect& other : placed) {
      ASSERT_FALSE(Overlap(*r, other)) << "label " << i;
    }
    placed.push_back(*r);
    ASSERT_LT(i, 1000);
  }
  // Full: about as many pixels placed as the page has (shelves waste up to a step of height).
  int area = 0;
  for (const PixelRect& r : placed) {
    area += r.w * r.h;
  }
  EXPECT_GT(area, 256 * 128 * 6 / 10);
}

TEST(ShelfPackerTest, LabelsOfOneHeightShareAShelf) {
  ShelfPacker packer(256, 128);
  const std::optional<PixelRect> a = packer.Place(100, 20);
  const std::optional<PixelRect> b = packer.Place(100, 23);  // the same shelf: up to 24
  const std::optional<PixelRect> c = packer.Place(100, 20);  // no room left on it
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->y, b->y);
  EXPECT_EQ(b->x, 100);
  EXPECT_GT(c->y, a->y);
  EXPECT_EQ(packer.used(), 48);
}

TEST(ShelfPackerTest, ATallerShelfTakesWhatNoNewShelfCanOnceTheRowsAreGiven) {
  ShelfPacker packer(100, 64);
  ASSERT_TRUE(packer.Place(40, 40));   // a 40-row shelf
  ASSERT_TRUE(packer.Place(100, 24));  // the last 24 rows
  const std::optional<PixelRect> small = packer.Place(30, 10);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->y, 0) << "beside the first, on the shelf tall enough";
  EXPECT_EQ(small->x, 40);
}

TEST(ShelfPackerTest, TooLargeOrEmptyIsRefusedAndResetGivesThePageBack) {
  ShelfPacker packer(64, 64);
  EXPECT_FALSE(packer.Place(65, 10));
  EXPECT_FALSE(packer.Place(10, 65));
  EXPECT_FALSE(packer.Place(0, 10));
  ASSERT_TRUE(packer.Place(64, 64));
  EXPECT_FALSE(packer.Place(1, 1)) << "full";
  packer.Reset();
  EXPECT_EQ(packer.used(), 0);
  const std::optional<PixelRect> again = packer.Place(10, 10);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x, 0);
  EXPECT_EQ(again->y, 0);
}

}  // namespace
}  // namespace platform_test
