/*
 * Lays out the HUD over the real game scene and compares where its pieces land with the safe area
 * and with the field as the camera shows it. Each test makes its own HudScene, loads it once for a
 * screen size, and then alternates changes (a resize, an event, a touch) with Run, because layout,
 * glides and input advance only in frames. UI rectangles and the projected field are both in
 * screen pixels with y growing upward, so they can be compared directly.
 */
#include "app/scenes/HudView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsInstaller.h"
#include "game/economy/CoinsManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/scene/GameWorld.h"
#include "game/services/MaxAdProvider.h"
#include "game/ui/ChestButton.h"

using namespace game;
using namespace app;

namespace {

// The fixed step of every simulated frame. No real time is involved, so how far an animation has
// come after a Run does not depend on the machine.
constexpr float kFrame = 1.0f / 60.0f;

// Half a pixel of tolerance on each side lets a piece that is flush with the edge pass despite
// rounding: with outer.x at 0, an inner.x of -0.4 is inside and -0.6 is not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  constexpr float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e &&
         inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: a header whose
// bottom is at 800 clears a field whose top is at 800. Unlike Inside, there is no tolerance.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The game scene as the app builds it, with the HUD, on a screen of the given size.
struct HudScene {
  // The order matters: the screen has its size and insets, and the settings and the screen are
  // bound in the project container, before the scene is built on them.
  void Load(int width, int height, float insetLeft = 0, float insetTop = 0, float insetRight = 0,
            float insetBottom = 0) {
    screen.SetSize(width, height);
    screen.SetSafeAreaInsets(insetLeft, insetTop, insetRight, insetBottom);
    app.resources().AddRoot(MERGEGAME_ASSET_DIR);
    std::string error;
    ASSERT_TRUE(settings.Load(app.resources(), "lumenta", error)) << error;
    settings.InstallBindings(app.projectContainer());
    app.projectContainer().BindInstance<engine::Screen>(screen);
    app.localization().LoadFromText(R"({"full":"FULL","per_second":"/s"})", "English");
    bool built = false;
    // The builder runs inside LoadSceneNow below. It refers to the locals built and error, so it
    // must not run again once Load has returned.
    app.scenes().Register(1, "game", [&](engine::Scene& s) {
      built = GameWorld::Build(s, {}, game, error);
      BuildHudView(s, options, &hud);
    });
    app.scenes().LoadSceneNow(1);
    ASSERT_TRUE(built) << error;
    scene = app.scenes().active();
    game.camera->SetScreen(&screen);
    // Touches given to input reach the scene through this hook, so a test has to run a frame after
    // each one. The hook keeps the address of this HudScene, which therefore must not be copied or
    // moved after Load.
    app.SetInputHook([this] { input.Dispatch(*scene, game.camera, screen); });
    Run(0.5f);  // the first resize event has laid everything out
  }

  // Rounds to the nearest whole number of frames: 0.1 s is 6 steps, and kFrame itself is exactly
  // one. Anything shorter than half a frame runs none.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      app.Step(kFrame);
    }
  }

  // Where the field shows on the screen: everything its tiles cover (cells, shore, water),
  // through the camera as it stands now.
  engine::Rect FramedFieldOnScreen() const {
    // Two opposite corners are enough because the camera is taken to look straight on: the
    // rectangle stays upright on the screen, with a as its lower left corner.
    const engine::Rect world = game.fieldDrawer->DrawnWorldRect();
    const engine::Vector2 a = game.camera->WorldToScreenPoint({world.x, world.y, 0.0f}, screen);
    const engine::Vector2 b = game.camera->WorldToScreenPoint(
        {world.x + world.width, world.y + world.height, 0.0f}, screen);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }

  // Find passes over inactive objects, so the name must belong to a piece that is active at that
  // moment.
  const engine::RectTransform& RectOf(const char* name) const {
    engine::GameObject* o = scene->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<engine::RectTransform>();
  }

  // Labels on any canvas other than the HUD's are left out, as are texts of another role and those
  // switched off, so the layout checks see just what the player reads on the HUD.
  std::vector<const engine::Text*> ShownLabels() const {
    std::vector<const engine::Text*> out;
    for (const engine::Text* t : scene->FindObjectsOfType<engine::Text>()) {
      if (t->role == engine::TextRole::Label && t->isActiveAndEnabled() &&
          engine::Canvas::Of(t->gameObject()) == hud.canvas) {
        out.push_back(t);
      }
    }
    return out;
  }

  // Declared before app and so destroyed after it: the settings outlive the app whose project
  // container they filled.
  SettingsInstaller settings;
  engine::App app;
  engine::Screen screen{540, 960};
  engine::Input input;
  GameWorld game;
  HudViewOptions options;
  HudView hud;
  engine::Scene* scene = nullptr;
};

const char* const kNamedPieces[] = {
    "ChestButton",
    "CoinsIndicator",
    "LevelIndicator",
    "MultiplierIndicator",
    "ResourceLabelInanimate",
    "ResourceLabelLife",
    "ProfitRateIndicatorInanimate",
    "ProfitRateIndicatorLife",
    "Header",
    "Footer",
};

// The names serve as lookup keys, so each must be found and must be unique; Find reports a second
// match through its flag.
TEST(HudViewTest, EveryPieceIsFoundByTheNameOfItsComponent) {
  HudScene t;
  t.Load(540, 960);
  engine::Scene* scene = t.scene;
  for (const char* name : kNamedPieces) {
    bool ambiguous = false;
    EXPECT_NE(scene->Find(name, &ambiguous), nullptr) << name;
    EXPECT_FALSE(ambiguous) << name;
  }
  EXPECT_EQ(scene->Find("ChestButton")->GetComponent<ChestButton>(), t.hud.chestButton);
  // At 540x960 both sides are half of this reference, so the canvas scale is 0.5 there.
  EXPECT_EQ(t.hud.canvas->scaler.referenceResolution, (engine::Vector2{1080.0f, 1920.0f}));
}

struct ScreenCase {
  int width, height;
  float left, top, right, bottom;
};

// Every case starts from a fresh scene. The layout at rest is checked first, then the banner is
// shown in the same scene and the header is measured during its move and after it.
TEST(HudViewTest, TheHudStaysInsideTheSafeAreaAndOffTheFieldWithReadableLabels) {
  const ScreenCase cases[] = {
      {540, 960, 0, 0, 0, 0},   {540, 960, 0, 44, 0, 34},    {1080, 2340, 0, 120, 0, 90},
      {1920, 1080, 0, 0, 0, 0}, {1920, 1080, 90, 0, 60, 40},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " inset " +
                 std::to_string(c.left) + "," + std::to_string(c.top));
    HudScene t;
    t.Load(c.width, c.height, c.left, c.top, c.right, c.bottom);
    const engine::Rect safe = t.screen.safeArea();
    const engine::Rect field = t.FramedFieldOnScreen();
    ASSERT_GT(field.width, 0.0f);
    // Turns font sizes from canvas units into screen pixels. At a scale of 0.5, a label needs a
    // font size of at least 32 to pass the 16 pixel check.
    const float scale = t.hud.canvas->scaleFactor();

    const std::vector<const engine::Text*> labels = t.ShownLabels();
    EXPECT_GE(labels.size(), 7u);  // the multiplier label shows only above x1
    for (const engine::Text* label : labels) {
      const engine::Rect r = label->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
      EXPECT_TRUE(Inside(r, safe)) << label->gameObject().name();
      EXPECT_FALSE(Overlap(r, field)) << label->gameObject().name();
      // At least 16 pixels high on either screen.
      EXPECT_GE(static_cast<float>(label->fontSize) * scale, 16.0f) << label->gameObject().name();
    }
    for (const char* name : {"HeaderContent", "ChestButton"}) {
      const engine::Rect r = t.RectOf(name).WorldRect();
      EXPECT_TRUE(Inside(r, safe)) << name;
      EXPECT_FALSE(Overlap(r, field)) << name;
    }
    // The footer is held to this only in portrait; in landscape the chest button leaves the bottom
    // row and the footer panel hides, which the next test covers.
    if (c.height > c.width) {
      EXPECT_FALSE(Overlap(t.RectOf("Footer").WorldRect(), field));
    }
    // With the banner at the top, the header moves below it and still keeps off the field. The
    // scene's ad provider gives the height: 53 dp on a phone, 93 dp on these 160 dpi screens,
    // which all measure more than 6.5 inches.
    // A banner that comes in play (after the scene's opening) brings the header down over its
    // arrival, without a jump, and the field settles below in a short glide.
    t.Run(0.5f);  // past the scene's opening
    // This is the bottom edge of the header, so a header on its way down shows as a falling value.
    const float before = t.RectOf("HeaderContent").WorldRect().y;
    t.scene->container().Get<EventManager>().TriggerEvent(GameEvent::BANNER_SHOWN);
    t.Run(0.1f);
    const float banner = t.game.adProvider->BannerHeight();
    EXPECT_FLOAT_EQ(banner, 93.0f);
    // Six frames in, the header must have left its place without having arrived. From 800 with a
    // banner of 93, the value has to lie between 708 and 799.
    const float moving = t.RectOf("HeaderContent").WorldRect().y;
    EXPECT_LT(moving, before - 1.0f);
    EXPECT_GT(moving, before - banner + 1.0f) << "the header jumped";
    t.Run(2.0f);
    const engine::Rect header = t.RectOf("HeaderContent").WorldRect();
    // The top edge of the header rests one banner height below the top of the safe area: a safe
    // top at 900 puts it at 807, within half a pixel.
    EXPECT_NEAR(header.y + header.height, safe.y + safe.height - banner, 0.5f);
    const engine::Rect below = t.FramedFieldOnScreen();
    EXPECT_FALSE(Overlap(header, below));
    EXPECT_TRUE(Inside(below, safe));
  }
}

TEST(HudViewTest, InLandscapeTheChestButtonStandsBesideTheFieldAndTheFooterPanelHides) {
  HudScene t;
  t.Load(540, 960);
  engine::Scene* scene = t.scene;
  const engine::Rect portrait = t.RectOf("ChestButton").WorldRect();
  // Shows that Find sees the panel in portrait; without this, the null result in landscape would
  // prove nothing.
  EXPECT_TRUE(scene->Find("FooterPanel") != nullptr);
  t.screen.SetSize(1920, 1080);
  t.Run(0.5f);
  const engine::Rect landscape = t.RectOf("ChestButton").WorldRect();
  const engine::Rect field = t.FramedFieldOnScreen();
  EXPECT_GT(landscape.x, field.x + field.width);   // to the right of the field
  EXPECT_GT(landscape.y, 1080.0f * 0.25f);         // up beside it, not in the bottom row
  EXPECT_EQ(scene->Find("FooterPanel"), nullptr);  // inactive
  // Turning back must bring the button to where it started, so the layout may not carry anything
  // over from landscape.
  t.screen.SetSize(540, 960);
  t.Run(0.5f);
  const engine::Rect back = t.RectOf("ChestButton").WorldRect();
  EXPECT_NEAR(back.x, portrait.x, 0.5f);
  EXPECT_NEAR(back.y, portrait.y, 0.5f);
  EXPECT_NE(scene->Find("FooterPanel"), nullptr);
}

TEST(HudViewTest, ATapOnTheChestButtonFillsItAndTheLabelsFollowTheGame) {
  HudScene t;
  t.Load(540, 960);
  engine::Scene* scene = t.scene;
  // With the chest's own filling off and the progress at zero, whatever the button holds after the
  // tap comes from the click alone and can be compared exactly.
  t.settings.config.noChestFill = true;
  t.hud.chestButton->chestReadyProgress = 0.0f;
  const engine::Vector2 at = t.RectOf("ChestButton").WorldRect().Center();
  // Press and release go into separate frames, so the scene gets to see the pointer down before it
  // goes up.
  t.input.PointerDown(0, at);
  t.Run(kFrame);
  t.input.PointerUp(0, at);
  t.Run(kFrame);
  const float boost = t.settings.config.chestBoostOnClick;
  EXPECT_FLOAT_EQ(t.hud.chestButton->chestReadyProgress, boost);
  const auto* percent = scene->Find("ChestButton")->GetComponent<engine::Text>();
  EXPECT_EQ(percent->text(), ChestButton::FormatPercent(boost));

  scene->container().Get<CoinsManager>().SetCoins(12345.0);
  // No frame runs after SetCoins, so the label has to change during the call itself. 12345 is
  // 12.345 thousand, shown with two decimals.
  EXPECT_EQ(scene->Find("CoinsIndicator")->GetComponent<engine::Text>()->text(), "12.35k");
}

}  // namespace
