// The game screen on every window it may get: the whole field (its cells, shore and water) on the
// screen and clear of the HUD, the HUD's labels clear of each other, in both orientations and
// editions, with and without safe-area insets, as the app builds the scene. Checked from the scene
// (rectangles and the camera), not from pixels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/driver/HeadlessRunner.h"
#include "app/scenes/FieldView.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/BoostManager.h"
#include "game/field/Element.h"
#include "game/field/FieldDrawer.h"
#include "game/field/ProfitPopUp.h"

using namespace game;
using namespace app;

namespace {

constexpr float kEpsilon = 0.5f;  // pixels

// A 6 x 6 field with every cell taken, large balances and a high level: the busiest HUD.
std::string BusyStore() {
  std::string types;
  std::string elements;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const int type = (x + y) % 2;
      types += std::to_string(type) + ",";
      elements += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(type) + "," +
                  std::to_string((x * 3 + y * 5) % 9) + ",0,";
    }
  }
  return R"({"field_rows":"6,6,6,6,6,6,","field_types":")" + types + R"(","elements":")" +
         elements +
         R"(","Inanimate":"201800","Life":"99660000","coins":"123456","max_unlocked":"[8,8]",)"
         R"("experience":"{\"level\":12,\"experience\":3.0}","tutorial_complete":1,"GDRP":1})";
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - kEpsilon && inner.y >= outer.y - kEpsilon &&
         inner.x + inner.width <= outer.x + outer.width + kEpsilon &&
         inner.y + inner.height <= outer.y + outer.height + kEpsilon;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width - kEpsilon && b.x < a.x + a.width - kEpsilon &&
         a.y < b.y + b.height - kEpsilon && b.y < a.y + a.height - kEpsilon;
}

std::string Describe(const engine::Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + ")";
}

// The game scene as the app builds it, on a screen of the given size and insets, settled.
class LaidOutGame {
 public:
  LaidOutGame(const std::string& edition, int width, int height, SafeAreaInsets insets) {
    engine::Clock::TimePoint start{};
    engine::ParseIso8601("2026-01-01T12:00:00Z", start);
    auto audio = std::make_unique<engine::RecordingAudioDevice>();
    audio_ = audio.get();
    SessionOptions options;
    options.edition = edition;
    options.width = width;
    options.height = height;
    options.safeArea = insets;
    options.seed = 7;
    auto store = engine::KeyValueStore::InMemory();
    std::string importError;
    EXPECT_TRUE(engine::ImportStoreJson(*store, BusyStore(), importError)) << importError;
    AppError error;
    opened = session_.Open(options, std::move(store), std::make_unique<engine::FakeClock>(start),
                           std::move(audio), error) &&
             session_.StartScene(1, error);
    EXPECT_TRUE(opened) << error.line;
    frames_ = std::make_unique<HeadlessFrames>(session_, *audio_);
    if (!opened) {
      return;
    }
    // The countdown of a temporary multiplier shows the multiplier's badge, its timer and its
    // label too (the indicator listens from its start, on the first frame).
    Run(0.1f);
    scene().container().Get<BoostManager>().ActivateTemporaryMultiplier(2, 600.0f);
    Run(1.0f);  // the first resize event (0.1 s) has laid everything out, the banner is up
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      frames_->RunFrame();
    }
  }

  engine::Scene& scene() { return *session_.app().scenes().active(); }
  const engine::Screen& screen() { return session_.screen(); }
  engine::Camera& camera() { return *engine::Camera::Main(scene()); }
  FieldDrawer& drawer() { return *scene().FindObjectOfType<FieldDrawer>(); }

  // Everything the field's tile layers cover, through the camera: each layer's cells, moved by
  // its tile anchor (a tile is one cell).
  engine::Rect FieldOnScreen() {
    engine::RectBuilder box;
    std::vector<engine::Tilemap*> layers;
    drawer().gameObject().GetComponentsInChildren<engine::Tilemap>(layers);
    for (const engine::Tilemap* layer : layers) {
      if (layer->tileCount() == 0) {
        continue;
      }
      const engine::Vector3 cell = drawer().grid->cellSize;
      const engine::Vector3 below{(layer->tileAnchor.x - 0.5f) * cell.x,
                                  (layer->tileAnchor.y - 0.5f) * cell.y, 0.0f};
      const engine::Bounds b = layer->localBounds();
      for (const engine::Vector3 corner : {b.min + below, b.max + below}) {
        const engine::Vector2 p =
            camera().WorldToScreenPoint(layer->transform().TransformPoint(corner), screen());
        box.Add({p.x, p.y, 0.0f});
      }
    }
    return box.rect();
  }

  // The screen rectangle of an active object, by name; false when it is not on screen.
  bool RectOf(const char* name, engine::Rect& out) {
    engine::GameObject* o = scene().Find(name);
    if (o == nullptr || !o->activeInHierarchy()) {
      return false;
    }
    const engine::Canvas* canvas = engine::Canvas::Of(*o);
    if (canvas != nullptr && !canvas->rootCanvas()->enabled()) {
      return false;
    }
    out = o->GetComponent<engine::RectTransform>()->WorldRect();
    return true;
  }

  // The HUD's labels on screen, with their rectangles.
  std::vector<std::pair<std::string, engine::Rect>> HudLabels() {
    std::vector<std::pair<std::string, engine::Rect>> out;
    std::vector<engine::Text*> texts;
    scene().Find("HudCanvas")->GetComponentsInChildren<engine::Text>(texts);
    for (const engine::Text* t : texts) {
      if (t->role == engine::TextRole::Label && t->isActiveAndEnabled()) {
        out.emplace_back(t->gameObject().name(),
                         t->gameObject().GetComponent<engine::RectTransform>()->WorldRect());
      }
    }
    return out;
  }

  bool opened = false;

 private:
  GameSession session_;
  engine::RecordingAudioDevice* audio_ = nullptr;
  std::unique_ptr<HeadlessFrames> frames_;
};

struct Window {
  int width, height;
  SafeAreaInsets insets;
};

const Window kWindows[] = {
    {320, 480, {}},
    {540, 960, {}},
    {540, 960, {0, 44, 0, 34}},
    {800, 992, {}},
    {768, 1024, {}},
    {1080, 1080, {}},  // square: portrait
    {1080, 2340, {0, 120, 0, 90}},
    {1024, 768, {}},
    {1280, 720, {}},
    {1280, 720, {80, 0, 80, 30}},
    {1920, 1080, {}},
    {1920, 1080, {90, 0, 60, 40}},
    {2340, 1080, {120, 0, 120, 0}},
    {3840, 2160, {}},
};

// The controls and panels the field must keep clear of (those on screen).
const char* const kHudPieces[] = {"HeaderContent",     "FooterPanel",    "ChestButton",
                                  "CrystalShopButton", "CoinShopButton", "OptionsButton",
                                  "AdBanner/Strip"};

// Pictures beside the labels, which no label may cover.
const char* const kHudIcons[] = {"CoinIcon", "CrystalBlueIcon", "CrystalVioletIcon",
                                 "LevelProgressBack", "TemporaryMultiplierTimer"};

class LayoutTableTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LayoutTableTest, TheWholeFieldShowsClearOfTheHudAndNoLabelCoversAnother) {
  for (const Window& w : kWindows) {
    const std::string at = std::string(GetParam()) + " " + std::to_string(w.width) + "x" +
                           std::to_string(w.height) + " inset " + std::to_string(w.insets.left) +
                           "," + std::to_string(w.insets.top) + "," +
                           std::to_string(w.insets.right) + "," + std::to_string(w.insets.bottom);
    SCOPED_TRACE(at);
    LaidOutGame game(GetParam(), w.width, w.height, w.insets);
    ASSERT_TRUE(game.opened);
    const engine::Rect safe = game.screen().safeArea();
    const bool landscape = w.height < w.width;

    // The field, water included, is on the screen, inside the safe area, and as large as the
    // HUD lets it be: it touches what it is framed against on one axis at least.
    const engine::Rect field = game.FieldOnScreen();
    ASSERT_GT(field.width, 0.0f);
    EXPECT_TRUE(Inside(field, safe)) << Describe(field) << " in " << Describe(safe);
    for (const char* name : kHudPieces) {
      engine::Rect piece;
      if (game.RectOf(name, piece)) {
        EXPECT_FALSE(Overlap(field, piece))
            << name << " " << Describe(piece) << " over the field " << Describe(field);
      }
    }
    // Nothing of the HUD under the banner.
    engine::Rect banner;
    if (game.RectOf("AdBanner/Strip", banner)) {
      for (const char* name : kHudPieces) {
        engine::Rect piece;
        if (std::string(name) != "AdBanner/Strip" && game.RectOf(name, piece)) {
          EXPECT_FALSE(Overlap(banner, piece)) << name << " under the banner";
        }
      }
    }
    engine::Rect header;
    engine::Rect chest;
    ASSERT_TRUE(game.RectOf("HeaderContent", header));
    ASSERT_TRUE(game.RectOf("ChestButton", chest));
    if (landscape) {
      // Balances and level on the left, the chest button on the right, the field between them
      // taking the height.
      EXPECT_LE(header.x + header.width, field.x + kEpsilon);
      EXPECT_GE(chest.x, field.x + field.width - kEpsilon);
      // As large as the room between the columns lets it be, on one side at least.
      const float free = header.y + header.height - safe.y;
      EXPECT_TRUE(field.height > 0.9f * free ||
                  field.width > 0.9f * (chest.x - header.x - header.width))
          << Describe(field);
    } else {
      engine::Rect footer;
      ASSERT_TRUE(game.RectOf("FooterPanel", footer));
      EXPECT_GE(header.y, field.y + field.height - kEpsilon);
      EXPECT_LE(footer.y + footer.height, field.y + kEpsilon);
      const float free = header.y - footer.y - footer.height;
      EXPECT_TRUE(field.height > 0.9f * free || field.width > 0.9f * safe.width) << Describe(field);
    }

    // Labels inside the safe area, clear of each other and of the icons beside them.
    const auto labels = game.HudLabels();
    EXPECT_GE(labels.size(), 9u);  // the multiplier and its countdown show too
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_TRUE(Inside(labels[i].second, safe)) << labels[i].first;
      for (size_t j = i + 1; j < labels.size(); ++j) {
        EXPECT_FALSE(Overlap(labels[i].second, labels[j].second))
            << labels[i].first << " " << Describe(labels[i].second) << " and " << labels[j].first
            << " " << Describe(labels[j].second);
      }
      for (const char* icon : kHudIcons) {
        engine::Rect r;
        if (game.RectOf(icon, r)) {
          EXPECT_FALSE(Overlap(labels[i].second, r)) << labels[i].first << " and " << icon;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, LayoutTableTest, ::testing::Values("lumenta", "brimvale"));

TEST(LayoutResizeTest, TurningTheWindowMovesTheHudToTheSidesAndBack) {
  LaidOutGame game("lumenta", 540, 960, {});
  ASSERT_TRUE(game.opened);
  engine::Rect portraitChest;
  ASSERT_TRUE(game.RectOf("ChestButton", portraitChest));
  auto& screen = const_cast<engine::Screen&>(game.screen());
  screen.SetSize(1280, 720);
  game.Run(3.0f);  // the camera glides to the new framing
  engine::Rect header;
  engine::Rect chest;
  ASSERT_TRUE(game.RectOf("HeaderContent", header));
  ASSERT_TRUE(game.RectOf("ChestButton", chest));
  engine::Rect field = game.FieldOnScreen();
  EXPECT_LE(header.x + header.width, field.x + kEpsilon);
  EXPECT_GE(chest.x, field.x + field.width - kEpsilon);
  EXPECT_TRUE(Inside(field, screen.safeArea()));
  EXPECT_FALSE(game.RectOf("FooterPanel", header));  // hidden in landscape

  screen.SetSize(540, 960);
  game.Run(3.0f);
  ASSERT_TRUE(game.RectOf("ChestButton", chest));
  EXPECT_NEAR(chest.x, portraitChest.x, kEpsilon);
  EXPECT_NEAR(chest.y, portraitChest.y, kEpsilon);
  ASSERT_TRUE(game.RectOf("HeaderContent", header));
  field = game.FieldOnScreen();
  EXPECT_GE(header.y, field.y + field.height - kEpsilon);
}

TEST(ProfitPopUpLayoutTest, APopUpIsSmallerThanAnElementAndShowsItsAmountBesideTheIcon) {
  LaidOutGame game("lumenta", 540, 960, {});
  ASSERT_TRUE(game.opened);
  Element* element = nullptr;
  for (Element* e : game.scene().FindObjectsOfType<Element>()) {
    if (e->profitPopUp != nullptr) {
      element = e;
      break;
    }
  }
  ASSERT_NE(element, nullptr);
  ProfitPopUp& popUp = *element->profitPopUp;
  popUp.Show(ElementType::Inanimate, 12345);
  game.Run(0.1f);

  EXPECT_EQ(popUp.text->text(), "12.35k");
  EXPECT_EQ(popUp.sprite->sprite->name, "icon_crystal_blue");
  const engine::Rect icon = popUp.sprite->bounds();
  const auto* body = element->gameObject().GetComponent<engine::SpriteRenderer>();
  const engine::Rect elementBounds = body->bounds();
  EXPECT_LT(icon.width, 0.5f * elementBounds.width);
  EXPECT_LT(icon.height, 0.5f * elementBounds.height);
  // Icon and amount together no wider than the element.
  EXPECT_LE(popUp.SpriteWidth() + popUp.TextWidth(), elementBounds.width);

  // The amount is a label on its own canvas, under the HUD, beside the icon on the screen.
  const engine::Text* label = popUp.amountLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "12.35k");
  EXPECT_GT(label->color.a, 0.0f);
  const engine::Canvas* layer = engine::Canvas::Of(label->gameObject());
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->rootCanvas()->sortOrder, FieldViewOrder::kPopUpCanvas);
  EXPECT_LT(layer->rootCanvas()->sortOrder,
            engine::Canvas::Of(*game.scene().Find("HudCanvas"))->sortOrder);
  const engine::Rect text = label->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
  const engine::Camera& camera = game.camera();
  const engine::Vector2 iconRight = camera.WorldToScreenPoint(
      {icon.x + icon.width, icon.y + 0.5f * icon.height, 0.0f}, game.screen());
  EXPECT_NEAR(text.x, iconRight.x, 1.5f);
  EXPECT_NEAR(text.y + 0.5f * text.height, iconRight.y, 1.5f);
  // Its letters are smaller than the element on the screen.
  const float elementPixels = elementBounds.height * static_cast<float>(game.screen().height()) /
                              (2.0f * camera.orthographicSize);
  const float letterPixels = static_cast<float>(label->fontSize) * layer->scaleFactor();
  EXPECT_GT(letterPixels, 0.0f);
  EXPECT_LT(letterPixels, 0.5f * elementPixels);

  // Faded out, the label goes with the pop-up, off the layer (nothing lays it out or lists it
  // until the next payout); an element back in the pool takes its label out.
  game.Run(2.0f);
  EXPECT_EQ(label->color.a, 0.0f);
  EXPECT_FALSE(label->gameObject().activeInHierarchy());
  popUp.Show(ElementType::Life, 3);
  EXPECT_TRUE(label->gameObject().activeInHierarchy());
  game.Run(0.1f);
  EXPECT_EQ(label->text(), "3");
  EXPECT_GT(label->color.a, 0.0f);
  popUp.gameObject().SetActive(false);
  EXPECT_EQ(label->color.a, 0.0f);
  EXPECT_FALSE(label->gameObject().activeInHierarchy());
}

}  // namespace
