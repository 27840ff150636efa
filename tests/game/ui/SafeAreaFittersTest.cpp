// The header, hung from the top of the safe area and below the banner, and the footer, standing
// on its bottom, with its slide in and out.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "game/ui/Footer.h"
#include "game/ui/FooterFitter.h"
#include "game/ui/HeaderFitter.h"
#include "game/ui/RectTransformVerticalAnimation.h"
#include "game/ui/SafeAreaLayout.h"

using namespace game;

namespace {

using ui_test::HudFixture;

// Distances from the screen edges in pixels, in the order SetSafeAreaInsets takes them.
struct Insets {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// Builds a strip of full width, 250 units high, with anchors and pivot on the same edge. Its
// anchored y is then the distance from that edge: negative values push a header down, positive
// ones lift a footer up.
std::unique_ptr<engine::GameObject> Band(const char* name, bool top) {
  auto o = HudFixture::UiObject(name, {0.0f, 250.0f});
  auto& rect = *o->GetComponent<engine::RectTransform>();
  rect.anchorMin = {0.0f, top ? 1.0f : 0.0f};
  rect.anchorMax = {1.0f, top ? 1.0f : 0.0f};
  rect.pivot = {0.5f, top ? 1.0f : 0.0f};
  return o;
}

struct HeaderFixture {
  explicit HeaderFixture(int width, int height, Insets insets = {}) {
    f.screen.SetSize(width, height);
    f.screen.SetSafeAreaInsets(insets.left, insets.top, insets.right, insets.bottom);
    auto o = Band("Header", /*top=*/true);
    // The callback reads banner at the time of the call and holds a pointer to this fixture, so
    // the fixture must stay where it was built. It is set before the object joins the scene and
    // the first frame fits the header.
    o->AddComponent<HeaderFitter>().bannerHeight = [this] { return banner; };
    header = &f.Add<HeaderFitter>(std::move(o));
    f.Frame();
  }
  float Y() const { return header->rectTransform->anchoredPosition().y; }

  HudFixture f;
  HeaderFitter* header = nullptr;
  float banner = 50.0f;
};

// Insets and banner height are both in pixels and add up before scaling. At 540 pixels wide, a 40
// pixel inset gives 80 units and the 50 pixel banner 100 more, hence -180. The bottom inset of 30
// has no effect on the header.
TEST(SafeAreaFittersTest, TheHeaderHangsBelowTheTopInsetAndTheBannerInCanvasUnits) {
  struct Case {
    int width, height;
    Insets insets;
    float withoutBanner, withBanner;  // anchored y
  };
  const Case cases[] = {
      // 540 x 960: 2 canvas units per pixel; a 50 pixel banner takes 100 units.
      {540, 960, {}, 0.0f, -100.0f},
      {540, 960, {0.0f, 40.0f, 0.0f, 30.0f}, -80.0f, -180.0f},
      // Landscape 1920 x 1080 matches the height: 1920 / 1080 units per pixel.
      {1920, 1080, {}, 0.0f, -50.0f * 1920.0f / 1080.0f},
      // A square screen is portrait: 1080 units wide on 1080 pixels.
      {1080, 1080, {0.0f, 20.0f, 0.0f, 0.0f}, -20.0f, -70.0f},
  };
  for (const Case& c : cases) {
    HeaderFixture h(c.width, c.height, c.insets);
    h.f.Run(0.05f);
    EXPECT_FLOAT_EQ(h.Y(), c.withoutBanner) << c.width << "x" << c.height;
    h.f.bus->TriggerEvent(GameEvent::BANNER_SHOWN);
    EXPECT_TRUE(h.header->useBannerOffset);
    h.f.Run(0.05f);
    EXPECT_NEAR(h.Y(), c.withBanner, 1e-3) << c.width << "x" << c.height;
    h.f.bus->TriggerEvent(GameEvent::BANNER_HIDDEN);
    h.f.Run(0.05f);
    EXPECT_FLOAT_EQ(h.Y(), c.withoutBanner);
  }
}

TEST(SafeAreaFittersTest, TheHeaderRefitsOnResizeAndKeepsClearOfSideNotches) {
  HeaderFixture h(540, 960);
  h.f.screen.SetSize(1920, 1080);
  h.f.screen.SetSafeAreaInsets(90.0f, 0.0f, 45.0f, 0.0f);  // a notch on the left
  h.f.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  h.f.Run(0.05f);
  // The world rectangle is in pixels with y pointing up, so the top edge must lie at 1080 and the
  // sides at 90 and 1875.
  const engine::Rect onScreen = h.header->rectTransform->WorldRect();
  EXPECT_NEAR(onScreen.x, 90.0f, 0.01f);
  EXPECT_NEAR(onScreen.x + onScreen.width, 1920.0f - 45.0f, 0.01f);
  EXPECT_NEAR(onScreen.y + onScreen.height, 1080.0f, 0.01f);
}

// The two animations are declared before the scene, so they are destroyed after it and the
// footer's pointers to them hold for as long as the footer lives.
struct FooterFixture {
  FooterFixture() {
    slideIn.duration = 0.3f;
    slideOut.reverse = true;
    slideOut.duration = 0.2f;
    f.screen.SetSafeAreaInsets(0.0f, 0.0f, 0.0f, 34.0f);
    auto o = Band("Footer", /*top=*/false);
    o->AddComponent<FooterFitter>();
    auto& footer = o->AddComponent<Footer>();
    footer.appearAnimation = &slideIn;
    footer.disappearAnimation = &slideOut;
    fitter = &f.Add<FooterFitter>(std::move(o));
    this->footer = fitter->gameObject().GetComponent<Footer>();
    f.Frame();
  }
  float Y() const { return fitter->rectTransform->anchoredPosition().y; }

  RectTransformVerticalAnimation slideIn;
  RectTransformVerticalHide slideOut;
  HudFixture f;
  FooterFitter* fitter = nullptr;
  Footer* footer = nullptr;
};

// The position is read straight after the event with no frame in between, whereas the header tests
// run a few frames first. The second screen scales 27 pixels by 1920 / 1080, giving 48 units.
TEST(SafeAreaFittersTest, TheFooterStandsOnTheBottomInsetAtOnce) {
  FooterFixture ff;
  EXPECT_FLOAT_EQ(ff.Y(), 68.0f);  // 34 pixels at 2 units each
  EXPECT_NEAR(ff.fitter->rectTransform->WorldRect().y, 34.0f, 0.01f);

  ff.f.screen.SetSize(1920, 1080);
  ff.f.screen.SetSafeAreaInsets(0.0f, 0.0f, 0.0f, 27.0f);
  ff.f.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  EXPECT_NEAR(ff.Y(), 27.0f * 1920.0f / 1080.0f, 1e-3);
}

// Hide switches the object off at once, yet the slide goes on until the footer lies 250 units
// below the edge. Show must aim at the inset, 68 units, and not at the bare edge.
TEST(SafeAreaFittersTest, TheFooterSlidesOutWhenHiddenAndBackOntoTheInsetWhenShown) {
  FooterFixture ff;
  ff.footer->Hide();
  EXPECT_FALSE(ff.footer->gameObject().activeSelf());
  ff.f.Run(0.3f);
  EXPECT_FLOAT_EQ(ff.Y(), -250.0f);  // its own height downwards

  ff.footer->Show();
  EXPECT_TRUE(ff.footer->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(ff.slideIn.targetPosition, 68.0f);
  // Half of the 0.3 seconds the slide in takes, so the footer must be strictly between its two
  // ends.
  ff.f.Run(0.15f);
  EXPECT_GT(ff.Y(), -250.0f);
  EXPECT_LT(ff.Y(), 68.0f);
  ff.f.Run(0.2f);
  EXPECT_FLOAT_EQ(ff.Y(), 68.0f);

  // A resize while it slides puts it in place at once.
  ff.footer->Hide();
  ff.f.Run(0.1f);
  ff.footer->Show();
  ff.f.Run(0.1f);
  ff.f.bus->TriggerEvent(GameEvent::SCREEN_RESIZED);
  EXPECT_FLOAT_EQ(ff.Y(), 68.0f);
  // Longer than either slide, which shows that the interrupted animation does not pull the footer
  // away from its place again.
  ff.f.Run(0.5f);
  EXPECT_FLOAT_EQ(ff.Y(), 68.0f);
}

}  // namespace
