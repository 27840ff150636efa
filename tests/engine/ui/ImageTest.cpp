/*
 * An image is checked for how it limits its fill amount and how it sizes its rectangle from a
 * sprite. The first test needs no scene, while the second needs a RectTransform on the same object
 * because that is where SetNativeSize writes.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

#include "UiFixture.h"

namespace engine {
namespace {

TEST(Image, FillAmountIsClampedToZeroOne) {
  struct Case {
    float given;
    float kept;
  };
  const Case cases[] = {{0.25f, 0.25f},
                        {0.0f, 0.0f},
                        {1.0f, 1.0f},
                        {-0.5f, 0.0f},
                        {1.5f, 1.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  Image image;
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  // The last row matters most: NaN compares false with everything, so a clamp made of plain
  // comparisons could let it through, but here it must become 0.
  for (const Case& c : cases) {
    image.SetFillAmount(c.given);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.kept) << "given " << c.given;
  }
}

TEST(Image, SetNativeSizeUsesTheSpritePixelsAndCollapsesStretchedAnchors) {
  ui_test::UiScene ui;
  GameObject& o = ui.scene.CreateObject("Icon");
  RectTransform& rt = o.AddComponent<RectTransform>();
  // The anchors start out stretched so that their collapse onto one point can be seen.
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  Image& image = o.AddComponent<Image>();

  image.SetNativeSize();  // no sprite: unchanged
  EXPECT_FLOAT_EQ(rt.anchorMax.x, 1.0f);

  image.sprite = Sprite::Make("icon", 120, 80);
  image.SetNativeSize();
  // The maximum anchor moves onto the minimum. With no span between the anchors, sizeDelta is the
  // size itself, 120 × 80.
  EXPECT_EQ(rt.anchorMax, rt.anchorMin);
  EXPECT_FLOAT_EQ(rt.sizeDelta.x, 120.0f);
  EXPECT_FLOAT_EQ(rt.sizeDelta.y, 80.0f);

  // A sprite drawn at 200 pixels per unit is half as large on the canvas.
  image.sprite = Sprite::Make("hires", 120, 80, 200.0f);
  image.SetNativeSize();
  EXPECT_FLOAT_EQ(rt.sizeDelta.x, 60.0f);
  EXPECT_FLOAT_EQ(rt.sizeDelta.y, 40.0f);
}

}  // namespace
}  // namespace engine
