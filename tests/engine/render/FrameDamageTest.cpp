/*
 * Checks how FrameDamage finds the parts of a frame that must be drawn again. Compare matches the
 * new frame's item digests with those of the kept picture and asks a Boxes object for output boxes
 * where it needs them. It returns true when drawing the regions is enough and false when the frame
 * must be drawn whole. Presented then makes the compared frame the kept picture, so the order is
 * Compare, Presented, Compare.
 */
#include "engine/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine_test {
namespace {

using engine::FrameDamage;
using engine::PixelRect;

// An item of a frame: its digest and its output box.
struct Item {
  uint64_t digest;
  PixelRect box;
};

class ListBoxes final : public FrameDamage::Boxes {
 public:
  explicit ListBoxes(const std::vector<Item>& items) : items_(items) {}
  PixelRect Box(size_t i) override {
    // Records the index before answering, so a test can tell which items were measured and which
    // kept the box known from the last picture.
    asked.push_back(i);
    return items_[i].box;
  }
  std::vector<size_t> asked;

 private:
  // A reference, not a copy: the vector must outlive this object, so callers pass a named one.
  const std::vector<Item>& items_;
};

constexpr int kW = 400;
constexpr int kH = 800;

// Compares `frame` with the picture of `before` (presented first, whole).
struct Outcome {
  bool partial = false;
  std::vector<PixelRect> regions;
  std::vector<size_t> asked;
};
Outcome Compare(const std::vector<Item>& before, const std::vector<Item>& frame,
                uint64_t keyBefore = 1, uint64_t key = 1, int width = kW) {
  FrameDamage damage;
  auto digests = [](const std::vector<Item>& items) {
    std::vector<uint64_t> out;
    for (const Item& i : items) {
      out.push_back(i.digest);
    }
    return out;
  };
  ListBoxes first(before);
  EXPECT_FALSE(damage.Compare(digests(before), keyBefore, kW, kH, first)) << "no kept picture yet";
  EXPECT_EQ(damage.regions(), (std::vector<PixelRect>{{0, 0, kW, kH}}));
  // Without this call there would still be no kept picture, and the comparison below would give
  // the whole frame again.
  damage.Presented();
  ListBoxes boxes(frame);
  Outcome o;
  o.partial = damage.Compare(digests(frame), key, width, kH, boxes);
  o.regions = damage.regions();
  // Sorted by y, then x, so the expected lists don't depend on the order in which regions are
  // found.
  std::sort(o.regions.begin(), o.regions.end(), [](const PixelRect& a, const PixelRect& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  o.asked = boxes.asked;
  // Holds for items whose box was not asked for as well, and also when the frame is drawn whole.
  for (size_t i = 0; i < frame.size(); ++i) {
    EXPECT_EQ(damage.box(i), frame[i].box) << "item " << i << "'s box after the comparison";
  }
  return o;
}

const PixelRect kWhole{0, 0, kW, kH};
const Item kA{10, {10, 10, 20, 20}};
const Item kB{20, {100, 100, 20, 20}};
const Item kC{30, {300, 600, 40, 40}};

TEST(FrameDamageTest, RegionsAreWhatAppearedVanishedOrChanged) {
  struct Case {
    const char* name;
    std::vector<Item> before;
    std::vector<Item> frame;
    bool partial;
    std::vector<PixelRect> regions;
  };
  const Item movedB{21, {110, 100, 20, 20}};   // overlaps its old box: one region
  const Item farB{22, {100, 500, 20, 20}};     // far from it: two
  const Item touchingA{11, {30, 10, 20, 20}};  // shares an edge with its old box
  // Regions join the old and the new box. Moving from x 100 to 110 at width 20 covers 100 to 130,
  // hence a width of 30. The box at (380, 790) keeps 20 × 10 of its 50 × 50 within 400 × 800. The
  // last row changes 200,000 of 320,000 pixels, which is too much for a partial frame.
  const Case cases[] = {
      {"nothing changed", {kA, kB, kC}, {kA, kB, kC}, true, {}},
      {"one moved a little", {kA, kB, kC}, {kA, movedB, kC}, true, {{100, 100, 30, 20}}},
      {"one moved far",
       {kA, kB, kC},
       {kA, farB, kC},
       true,
       {{100, 100, 20, 20}, {100, 500, 20, 20}}},
      {"touching boxes merge", {kA, kB}, {touchingA, kB}, true, {{10, 10, 40, 20}}},
      {"one appeared", {kA, kC}, {kA, kB, kC}, true, {{100, 100, 20, 20}}},
      {"one vanished", {kA, kB, kC}, {kA, kC}, true, {{100, 100, 20, 20}}},
      {"the same picture twice, one more", {kA, kA}, {kA, kA, kA}, true, {{10, 10, 20, 20}}},
      {"boxes are cut to the output",
       {kA},
       {kA, {40, {380, 790, 50, 50}}},
       true,
       {{380, 790, 20, 10}}},
      {"an item outside the output", {kA}, {kA, {41, {500, 900, 20, 20}}}, true, {}},
      {"stayed items swapped their order", {kA, kB, kC}, {kB, kA, kC}, false, {kWhole}},
      {"most of the output changed", {kA}, {kA, {50, {0, 0, 400, 500}}}, false, {kWhole}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Compare(c.before, c.frame);
    EXPECT_EQ(o.partial, c.partial);
    EXPECT_EQ(o.regions, c.regions);
  }
}

// The items are the same in both frames, so the key or the width alone must force the whole frame.
// The region then has the new width, not that of the kept picture.
TEST(FrameDamageTest, AnotherKeyOrSizeDrawsTheFrameWhole) {
  const Outcome key = Compare({kA, kB}, {kA, kB}, 1, 2);
  EXPECT_FALSE(key.partial);
  EXPECT_EQ(key.regions, std::vector<PixelRect>{kWhole});
  const Outcome size = Compare({kA, kB}, {kA, kB}, 1, 1, kW + 2);
  EXPECT_FALSE(size.partial);
  EXPECT_EQ(size.regions, (std::vector<PixelRect>{{0, 0, kW + 2, kH}}));
}

TEST(FrameDamageTest, TooManySeparateRegionsDrawTheFrameWhole) {
  std::vector<Item> before;
  std::vector<Item> many;
  std::vector<Item> fewer;
  // Runs one past the limit. Boxes of 4 pixels on a 20-pixel grid leave gaps of 16, so none of
  // them merge and each changed item counts as one region.
  for (size_t i = 0; i <= FrameDamage::kMostRegions; ++i) {
    const int x = static_cast<int>(i % 20) * 20;
    const int y = static_cast<int>(i / 20) * 20;
    before.push_back({100 + i, {x, y, 4, 4}});
    many.push_back({1000 + i, {x, y, 4, 4}});
    // The last item stays as it was, which leaves exactly kMostRegions changed: the largest number
    // still drawn in parts.
    fewer.push_back(i < FrameDamage::kMostRegions ? many.back() : before.back());
  }
  EXPECT_FALSE(Compare(before, many).partial);
  const Outcome o = Compare(before, fewer);
  EXPECT_TRUE(o.partial);
  EXPECT_EQ(o.regions.size(), FrameDamage::kMostRegions);
}

TEST(FrameDamageTest, BoxesAreAskedOnlyForWhatIsNewOrChanged) {
  // Index 1 has a new digest and index 3 is an added item. kA and kC match by digest, so their
  // boxes are not asked for.
  const Outcome o = Compare({kA, kB, kC}, {kA, {21, {110, 100, 20, 20}}, kC, {60, {0, 0, 5, 5}}});
  EXPECT_EQ(o.asked, (std::vector<size_t>{1, 3}));
}

TEST(FrameDamageTest, AForgottenPictureIsDrawnWholeThenComparedAgain) {
  FrameDamage damage;
  const std::vector<Item> items{kA, kB};
  const std::vector<uint64_t> digests{kA.digest, kB.digest};
  ListBoxes boxes(items);
  EXPECT_FALSE(damage.Compare(digests, 1, kW, kH, boxes));
  damage.Presented();
  EXPECT_TRUE(damage.Compare(digests, 1, kW, kH, boxes));
  EXPECT_TRUE(damage.regions().empty());
  damage.Presented();
  // Drops the picture just presented, so the next Compare returns false although the digests have
  // not changed.
  damage.Forget();
  EXPECT_FALSE(damage.Compare(digests, 1, kW, kH, boxes));
  damage.Presented();
  EXPECT_TRUE(damage.Compare(digests, 1, kW, kH, boxes));
  // An item is reported as kept with its index in the last picture.
  EXPECT_EQ(damage.matched(0), 0);
  EXPECT_EQ(damage.matched(1), 1);
}

}  // namespace
}  // namespace engine_test
