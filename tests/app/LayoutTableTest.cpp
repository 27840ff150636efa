// The game screen on every window it may get: the whole field (its cells, shore and water) on the
// screen and clear of the HUD, the HUD's labels clear of each other, in both orientations and
// editions, with and without safe-area insets, as the app builds the scene. Checked from the scene
// (rectangles and the camera), not from pixels. Then in every language: the same, and every text
// of the HUD, of every dialog and of the main menu inside its rectangle, laid out as the renderers
// lay it out (wrapped, shrunk no further than engine::kMinTextScale) with the desktop's faces.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/driver/HeadlessRunner.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Grid.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextPlacement.h"
#include "engine/render/Tilemap.h"
#include "engine/services/Clock.h"
#include "engine/services/Localization.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/BoostManager.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldDrawer.h"
#include "game/field/ProfitPopUp.h"
#include "game/scene/FieldView.h"
#include "game/services/Languages.h"
#include "game/shops/MessageBoxCoinShop.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxBonusCrate.h"
#include "game/ui/MessageBoxBuyTile.h"
#include "game/ui/MessageBoxDestroyElement.h"
#include "game/ui/MessageBoxExit.h"
#include "game/ui/MessageBoxExitGameChina.h"
#include "game/ui/MessageBoxGDRP.h"
#include "game/ui/MessageBoxLanguage.h"
#include "game/ui/MessageBoxLevelUp.h"
#include "game/ui/MessageBoxNewElement.h"
#include "game/ui/MessageBoxOfflineEarnings.h"
#include "game/ui/MessageBoxOptions.h"
#include "game/ui/MessageBoxProgressTransfer.h"
#include "game/ui/MessageBoxRateMe.h"
#include "game/ui/MessageBoxTimeWarp.h"
#include "game/ui/ReadableText.h"
#include "game/ui/SimpleMessageBox.h"
#include "game/ui/WaitScreen.h"
#include "platform/art/ArtNames.h"
#include "platform/render/TextCache.h"
#include "platform/text/FontMeasure.h"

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
  LaidOutGame(const std::string& edition, int width, int height, SafeAreaInsets insets,
              const std::string& language = "English", int sceneIndex = 1, float dpi = 160.0f) {
    engine::Clock::TimePoint start{};
    engine::ParseIso8601("2026-01-01T12:00:00Z", start);
    auto audio = std::make_unique<engine::RecordingAudioDevice>();
    audio_ = audio.get();
    SessionOptions options;
    options.edition = edition;
    options.width = width;
    options.height = height;
    options.safeArea = insets;
    options.dpi = dpi;
    options.seed = 7;
    options.language = language;
    auto store = engine::KeyValueStore::InMemory();
    std::string importError;
    EXPECT_TRUE(engine::ImportStoreJson(*store, BusyStore(), importError)) << importError;
    AppError error;
    opened = session_.Open(options, std::move(store), std::make_unique<engine::FakeClock>(start),
                           std::move(audio), error) &&
             session_.StartScene(sceneIndex, error);
    EXPECT_TRUE(opened) << error.line;
    frames_ = std::make_unique<HeadlessFrames>(session_, *audio_);
    if (!opened || sceneIndex != 1) {
      Run(0.5f);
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
  GameSession& session() { return session_; }
  platform::FontLibrary& fonts() { return session_.fonts(); }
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
  float dpi = 160.0f;
};

const Window kWindows[] = {
    {320, 480, {}},
    {390, 844, {}},                           // a phone's browser, portrait (CSS pixels)
    {390, 844, {0, 47, 0, 34}},               // ... behind a notch and a home bar
    {844, 390, {}},                           // the same phone turned
    {844, 390, {47, 0, 47, 21}},              // ... with its insets
    {2532, 1170, {141, 0, 141, 63}, 480.0f},  // ... in device pixels, as the browser hands them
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

std::string WindowName(const Window& w) {
  return std::to_string(w.width) + "x" + std::to_string(w.height) + " inset " +
         std::to_string(w.insets.left) + "," + std::to_string(w.insets.top) + "," +
         std::to_string(w.insets.right) + "," + std::to_string(w.insets.bottom);
}

// The field on screen, clear of the HUD, and the HUD's labels clear of each other.
void ExpectFieldAndHudLaidOut(LaidOutGame& game, const Window& w) {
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

  // The elements' rank numbers are painted into their pictures; they read as the smallest
  // text does. A field cell is one world unit.
  const float cellPixels = static_cast<float>(w.height) / (2.0f * game.camera().orthographicSize);
  const float rankPixels = cellPixels * platform::art_names::kRankDigitsHeight /
                           static_cast<float>(platform::art_names::kElementPixels);
  EXPECT_GE(rankPixels + kEpsilon, game::readable_text::MinimumPixels(w.width, w.height))
      << "rank digits " << rankPixels << " pixels high in a cell of " << cellPixels;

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

TEST_P(LayoutTableTest, TheWholeFieldShowsClearOfTheHudAndNoLabelCoversAnother) {
  for (const Window& w : kWindows) {
    SCOPED_TRACE(std::string(GetParam()) + " " + WindowName(w));
    LaidOutGame game(GetParam(), w.width, w.height, w.insets, "English", 1, w.dpi);
    ASSERT_TRUE(game.opened);
    ExpectFieldAndHudLaidOut(game, w);
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, LayoutTableTest, ::testing::Values("lumenta", "brimvale"));

// A text as the player sees it: the picture the renderer draws for it (its words measured in the
// game's font at the size it is drawn, wrapped where the renderer wraps), placed in its box as
// its alignment puts it, cut to its mask; screen pixels, y down.
struct DrawnText {
  const engine::Text* text = nullptr;
  engine::Rect rect{};
  int pixels = 0;  // the letters' size
};

bool Drawn(platform::FontLibrary& fonts, const engine::DrawItem& item, float screenHeight,
           DrawnText& out) {
  const auto* text = static_cast<const engine::Text*>(item.source);
  if (text == nullptr || text->text().empty() || item.color.a <= 0.0f) {
    return false;
  }
  const engine::TextRaster raster = engine::RasterOf(item, 1.0f);
  int w = 0;
  int h = 0;
  if (raster.size <= 0 || !platform::MeasureText(fonts, text->text(), raster, w, h)) {
    return false;
  }
  const engine::Rect box = engine::UnturnedRect(item);
  const float top = screenHeight - (box.y + box.height);
  const engine::Vector2 at = engine::TextCorner(text->alignment, box.x, top, box.width, box.height,
                                                static_cast<float>(w), static_cast<float>(h));
  engine::Rect r{at.x, at.y, static_cast<float>(w), static_cast<float>(h)};
  if (item.clipped) {
    const engine::Rect clip{item.clip.x, screenHeight - (item.clip.y + item.clip.height),
                            item.clip.width, item.clip.height};
    const float x0 = std::max(r.x, clip.x);
    const float y0 = std::max(r.y, clip.y);
    const float x1 = std::min(r.x + r.width, clip.x + clip.width);
    const float y1 = std::min(r.y + r.height, clip.y + clip.height);
    if (x1 - x0 < 1.0f || y1 - y0 < 1.0f) {
      return false;  // scrolled out of its list
    }
    r = {x0, y0, x1 - x0, y1 - y0};
  }
  out = {text, r, raster.size};
  return true;
}

const game::MessageBox* DialogOf(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (const auto* box = o->GetComponent<game::MessageBox>()) {
      return box;
    }
  }
  return nullptr;
}

std::string NameOf(const engine::Text& text) {
  std::string path = text.gameObject().name();
  for (const engine::GameObject* p = text.gameObject().parent(); p != nullptr; p = p->parent()) {
    path = p->name() + "/" + path;
  }
  return path;
}

bool OnBanner(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o->name() == "AdBanner") {
      return true;
    }
  }
  return false;
}

// Every text the screen draws now that belongs to the dialog (all of them for null), and the
// advert banner's, which the dialog must keep clear of as well.
std::vector<DrawnText> DrawnTexts(LaidOutGame& game, const game::MessageBox* dialog) {
  std::vector<DrawnText> out;
  const engine::DrawList list = engine::BuildDrawList(game.scene());
  const float height = static_cast<float>(game.screen().height());
  for (const engine::DrawItem& item : list.ui()) {
    if (item.kind != engine::DrawKind::Text) {
      continue;
    }
    DrawnText drawn;
    if (!Drawn(game.fonts(), item, height, drawn)) {
      continue;
    }
    if (dialog != nullptr && DialogOf(drawn.text->gameObject()) != dialog &&
        !OnBanner(drawn.text->gameObject())) {
      continue;
    }
    out.push_back(drawn);
  }
  return out;
}

// Opens a dialog as the game opens it (the shops through their own Show, the others through
// their MessageBox, every piece of them shown), and closes it again.
void Open(game::MessageBox& box, bool open) {
  engine::GameObject& o = box.gameObject();
  if (auto* shop = o.GetComponent<game::MessageBoxCrystalShop>()) {
    open ? shop->Show() : shop->Close();
  } else if (auto* coins = o.GetComponent<game::MessageBoxCoinShop>()) {
    open ? coins->Show() : coins->Close();
  } else {
    open ? box.Show() : box.Close();
  }
}

class DialogTextTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DialogTextTest, EveryTextShowsWholeOnTheScreenClearOfTheOthersAndLargeEnoughToRead) {
  for (const Window& w : kWindows) {
    const std::string at = std::string(GetParam()) + " " + std::to_string(w.width) + "x" +
                           std::to_string(w.height) + " inset " + std::to_string(w.insets.left) +
                           "," + std::to_string(w.insets.top) + "," +
                           std::to_string(w.insets.right) + "," + std::to_string(w.insets.bottom);
    SCOPED_TRACE(at);
    LaidOutGame game(GetParam(), w.width, w.height, w.insets, "English", 1, w.dpi);
    ASSERT_TRUE(game.opened);
    const float smallest = game::readable_text::MinimumPixels(w.width, w.height);
    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(w.width),
                              static_cast<float>(w.height)};

    // The game screen itself: the HUD and the pop-ups.
    for (const DrawnText& t : DrawnTexts(game, nullptr)) {
      EXPECT_GE(static_cast<float>(t.pixels), smallest)
          << NameOf(*t.text) << " '" << t.text->text() << "'";
    }

    // The banner's strip, y down as the texts are: no dialog's text may hide under it.
    engine::Rect banner{};
    const bool bannerShown = game.RectOf("AdBanner/Strip", banner);
    banner.y = static_cast<float>(w.height) - (banner.y + banner.height);

    std::vector<game::MessageBox*> dialogs = game.scene().FindObjectsOfType<game::MessageBox>(true);
    ASSERT_GE(dialogs.size(), 10u);
    for (game::MessageBox* box : dialogs) {
      SCOPED_TRACE(box->gameObject().name());
      Open(*box, true);
      game.Run(1.0f);
      const std::vector<DrawnText> texts = DrawnTexts(game, box);
      EXPECT_FALSE(texts.empty());
      for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& a = texts[i];
        EXPECT_GE(static_cast<float>(a.pixels), smallest)
            << NameOf(*a.text) << " '" << a.text->text() << "'";
        EXPECT_TRUE(Inside(a.rect, screen))
            << NameOf(*a.text) << " '" << a.text->text() << "' " << Describe(a.rect);
        if (bannerShown && !OnBanner(a.text->gameObject())) {
          EXPECT_FALSE(Overlap(a.rect, banner))
              << NameOf(*a.text) << " '" << a.text->text() << "' under the banner";
        }
        for (size_t j = i + 1; j < texts.size(); ++j) {
          const DrawnText& b = texts[j];
          EXPECT_FALSE(Overlap(a.rect, b.rect))
              << NameOf(*a.text) << " '" << a.text->text() << "' " << Describe(a.rect) << " and "
              << NameOf(*b.text) << " '" << b.text->text() << "' " << Describe(b.rect);
        }
      }
      Open(*box, false);
      game.Run(0.6f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, DialogTextTest, ::testing::Values("lumenta", "brimvale"));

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

// ---- Every language ----

// A text drawn in this frame, laid into its box as the renderers lay it.
struct LaidText {
  std::string name{};  // "<parent>/<object>"
  std::string text{};
  const engine::Text* source = nullptr;
  engine::TextRaster raster{};
  engine::FittedText fitted{};
  engine::Rect box{};  // engine pixels
  bool clipped = false;
};

std::vector<LaidText> DrawnTexts(LaidOutGame& game) {
  std::vector<LaidText> out;
  const engine::DrawList list = engine::BuildDrawList(game.scene());
  platform::FontLibrary& fonts = game.session().fonts();
  for (const engine::DrawItem& item : list.ui()) {
    if (item.kind != engine::DrawKind::Text) {
      continue;
    }
    const auto* text = static_cast<const engine::Text*>(item.source);
    // The screenshot renders at the screen's size: one output pixel a screen pixel.
    const engine::TextRaster raster = engine::RasterOf(item, 1.0f);
    if (text->text().empty() || raster.size <= 0) {
      continue;
    }
    LaidText t;
    const engine::GameObject& o = text->gameObject();
    t.name = (o.parent() != nullptr ? o.parent()->name() + "/" : std::string()) + o.name();
    t.text = text->text();
    t.source = text;
    t.raster = raster;
    platform::FontMeasure measure(fonts, fonts.TextFace(t.text));
    t.fitted = engine::FitText(t.text, raster.size, raster.wrap, raster.boxHeight, measure,
                               raster.singleLine);
    t.box = engine::UnturnedRect(item);
    t.clipped = item.clipped;
    out.push_back(std::move(t));
  }
  return out;
}

std::string Describe(const LaidText& t) {
  return t.name + " \"" + t.text + "\" needs " + std::to_string(t.fitted.width) + " x " +
         std::to_string(t.fitted.height) + " px at " + std::to_string(t.fitted.size) + " px (of " +
         std::to_string(t.raster.size) + ") and has " + std::to_string(t.raster.wrap) + " x " +
         std::to_string(t.raster.boxHeight);
}

// Every text drawn now (or only `only`'s) fits its rectangle, and its picture is on the screen
// unless a mask clips it (a shop's scrolled rows). Returns how many texts it looked at.
size_t ExpectTextsInside(LaidOutGame& game, const std::string& what,
                         const engine::Text* only = nullptr) {
  const engine::Rect screen{0.0f, 0.0f, static_cast<float>(game.screen().width()),
                            static_cast<float>(game.screen().height())};
  size_t seen = 0;
  for (const LaidText& t : DrawnTexts(game)) {
    if (only != nullptr && t.source != only) {
      continue;
    }
    ++seen;
    EXPECT_TRUE(t.fitted.fits) << what << ": " << Describe(t);
    if (!t.clipped) {
      // Where the renderer puts the picture in its box (y downwards there).
      const float top = screen.height - (t.box.y + t.box.height);
      const engine::Vector2 at = engine::TextCorner(
          t.source->alignment, t.box.x, top, t.box.width, t.box.height,
          static_cast<float>(t.fitted.width), static_cast<float>(t.fitted.height));
      const engine::Rect picture{at.x, at.y, static_cast<float>(t.fitted.width),
                                 static_cast<float>(t.fitted.height)};
      EXPECT_TRUE(Inside(picture, screen))
          << what << ": " << t.name << " \"" << t.text << "\" drawn at " << Describe(picture)
          << ", off the screen";
    }
  }
  return seen;
}

template <typename T>
T& Dialog(LaidOutGame& game) {
  T* dialog = game.scene().FindObjectOfType<T>(/*includeInactive=*/true);
  EXPECT_NE(dialog, nullptr) << "no dialog in the scene";
  return *dialog;
}

// Every dialog at once (texts may overlap: each is checked in its own box). The crystal shop and
// the buy-tile dialog's second mode open in a second pass.
void OpenEveryDialog(LaidOutGame& game, int pass) {
  if (pass == 0) {
    Dialog<MessageBoxLanguage>(game).Show();  // closes the options: they open after it
    Dialog<MessageBoxOptions>(game).Show();
    Dialog<MessageBoxRateMe>(game).Show();
    Dialog<MessageBoxExit>(game).Show();
    Dialog<MessageBoxGDRP>(game).Show();
    Dialog<MessageBoxLevelUp>(game).Show();
    Dialog<MessageBoxOfflineEarnings>(game).Show();
    Dialog<MessageBoxTimeWarp>(game).Show();
    Dialog<MessageBoxBonusCrate>(game).Show();
    Dialog<MessageBoxNewElement>(game).Show();
    Dialog<MessageBoxDestroyElement>(game).Show();
    Dialog<MessageBoxBuyTile>(game).ShowCrystalMode();
    Dialog<MessageBoxExitGameChina>(game).Show();
    Dialog<MessageBoxCoinShop>(game).Show();
    Dialog<SimpleMessageBox>(game).NoMoreSpaceMessage();
    Dialog<WaitScreen>(game).EnableWait();
  } else {
    Dialog<MessageBoxCrystalShop>(game).Show();
    Dialog<MessageBoxBuyTile>(game).ShowAdMode();
  }
  game.Run(1.0f);  // every window has grown to its size
}

engine::GameObject* Descendant(engine::GameObject& root, std::string_view name) {
  for (const auto& child : root.children()) {
    if (child->name() == name) {
      return child.get();
    }
    if (engine::GameObject* found = Descendant(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

// The text of the object name anywhere under the object ancestor (as the driver's taps name it).
engine::Text* LabelAt(LaidOutGame& game, std::string_view ancestor, std::string_view name) {
  engine::GameObject* root = game.scene().Find(ancestor);
  engine::GameObject* o = root != nullptr ? Descendant(*root, name) : nullptr;
  return o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
}

// A label that shows changing texts shows each in turn, and each fits.
void ExpectEachFits(LaidOutGame& game, engine::Text& label, const std::vector<std::string>& texts,
                    const std::string& what) {
  for (const std::string& text : texts) {
    label.SetText(text);
    EXPECT_EQ(ExpectTextsInside(game, what + " " + label.gameObject().name(), &label), 1u)
        << what << ": " << label.gameObject().name() << " is not drawn";
  }
}

struct LanguageCase {
  const char* edition;
  std::string_view language;
};

std::vector<LanguageCase> EveryLanguage() {
  std::vector<LanguageCase> out;
  for (const char* edition : {"lumenta", "brimvale"}) {
    for (const Language& l : Languages()) {
      out.push_back({edition, l.table});
    }
  }
  return out;
}

class LanguageLayoutTest : public ::testing::TestWithParam<LanguageCase> {};

const Window kLanguageWindows[] = {{320, 480, {}}, {540, 960, {}}, {1280, 720, {}}};

TEST_P(LanguageLayoutTest, EveryTextStaysInsideItsRectangle) {
  const LanguageCase& c = GetParam();
  for (const Window& w : kLanguageWindows) {
    const std::string at =
        std::string(c.edition) + " " + std::string(c.language) + " " + WindowName(w);
    SCOPED_TRACE(at);
    {
      LaidOutGame menu(c.edition, w.width, w.height, w.insets, std::string(c.language), 0);
      ASSERT_TRUE(menu.opened);
      EXPECT_EQ(menu.session().app().localization().language(), c.language);
      EXPECT_GE(ExpectTextsInside(menu, "main menu"), 2u);
    }
    LaidOutGame game(c.edition, w.width, w.height, w.insets, std::string(c.language));
    ASSERT_TRUE(game.opened);
    const engine::Localization& texts = game.session().app().localization();
    ASSERT_EQ(texts.language(), c.language);
    ExpectFieldAndHudLaidOut(game, w);
    EXPECT_GE(ExpectTextsInside(game, "HUD"), 9u);

    OpenEveryDialog(game, 0);
    EXPECT_GE(ExpectTextsInside(game, "dialogs"), 60u);
    // Texts a dialog changes while it shows: every element's name where a name is shown, every
    // way an export or import ends, every new element's title.
    std::vector<std::string> names;
    for (const ElementData& family : game.scene().container().Get<ElementDataManager>().data) {
      for (const ElementDataItem& item : family.elements) {
        names.push_back(texts.Get(item.key));
      }
    }
    ASSERT_GE(names.size(), 40u);
    for (const char* dialog : {"MessageBoxNewElement", "MessageBoxBonusCrate"}) {
      engine::Text* label = LabelAt(game, dialog, "ElementName");
      ASSERT_NE(label, nullptr) << dialog;
      ExpectEachFits(game, *label, names, "names");
    }
    if (engine::Text* title = LabelAt(game, "MessageBoxNewElement", "Title")) {
      ExpectEachFits(game, *title,
                     {texts.Get("new_element_title1"), texts.Get("new_element_title2"),
                      texts.Get("new_element_title3")},
                     "titles");
    }
    auto& transfer = Dialog<MessageBoxProgressTransfer>(game);
    for (const char* term :
         {"export_done", "export_failed", "import_unreadable", "import_too_large", "import_empty",
          "import_not_json", "import_repeated_key", "import_not_progress", "import_not_saved"}) {
      transfer.Show(term[0] == 'e' ? "export_title" : "import_title", term,
                    "/home/player/.local/share/mergegame/lumenta/mergegame-progress.json");
      EXPECT_GE(ExpectTextsInside(game, std::string("transfer ") + term), 1u);
    }
    // The tutorial's hint, with each lesson's line.
    auto& tutorial = Dialog<TutorialManager>(game);
    ASSERT_NE(tutorial.tutorialLabel, nullptr);
    if (auto* canvas = tutorial.gameObject().GetComponent<engine::Canvas>()) {
      canvas->SetEnabled(true);
    }
    tutorial.tutorialLabel->gameObject().SetActive(true);
    game.Run(0.1f);
    ExpectEachFits(game, *tutorial.tutorialLabel,
                   {texts.Get("tutorial_taptaptap"), texts.Get("tutorial_open_crate"),
                    texts.Get("tutorial_merge_similar")},
                   "tutorial");

    OpenEveryDialog(game, 1);
    EXPECT_GE(ExpectTextsInside(game, "shop"), 10u);
    // Every element's name on a crystal-shop row.
    engine::Text* rowName = LabelAt(game, "CrystalShopItem_Inanimate_1", "Name");
    ASSERT_NE(rowName, nullptr);
    ExpectEachFits(game, *rowName, names, "shop names");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageLayoutTest, ::testing::ValuesIn(EveryLanguage()),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                           return std::string(info.param.edition) + "_" +
                                  std::string(info.param.language);
                         });

}  // namespace
