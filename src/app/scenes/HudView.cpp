#include "app/scenes/HudView.h"

#include <string>
#include <string_view>

#include "app/scenes/UiBuilder.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FieldDrawer.h"
#include "game/field/TileAvailableIndicator.h"
#include "game/services/SoundFX.h"
#include "game/ui/Background.h"
#include "game/ui/ChestButton.h"
#include "game/ui/CoinsIndicator.h"
#include "game/ui/FieldViewport.h"
#include "game/ui/Footer.h"
#include "game/ui/FooterFitter.h"
#include "game/ui/HudCanvasMatch.h"
#include "game/ui/LevelIndicator.h"
#include "game/ui/MultiplierIndicator.h"
#include "game/ui/OrientationChange.h"
#include "game/ui/ProfitRateIndicator.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/RectTransformVerticalAnimation.h"
#include "game/ui/ResourceLabel.h"
#include "game/ui/ScreenResizeDetector.h"
#include "game/ui/UIScaler.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Both editions paint their panels dark and their buttons in a middle tone: light text reads
// on either.
const Color kInk = Color::Hex(0xF6F3EA);
const Color kSoftInk = Color::Hex(0xCFE3EA);
const Color kPanelTint = Color::Hex(0xFFFFFF, 0.92f);
const Color kBarBack = Color::Hex(0x000000, 0.35f);
const Color kBarFill = Color::Hex(0x7ED957);
const Color kBadge = Color::Hex(0xFFB347);
const Color kWindow = Color::Hex(0x000000, 0.25f);

// Sizes of the header's pieces.
constexpr float kMargin = HudLayout::kMargin;
constexpr float kRowOneTop = 24.0f;
constexpr float kRowTwoTop = 140.0f;
constexpr float kBigText = 52;
constexpr float kIcon = 80.0f;
constexpr float kCrystalIcon = 72.0f;
constexpr Vector2 kCrystalLabelSize{260.0f, 60.0f};

// The left column in landscape, from its top-left corner: the level and its bar; the coins with
// the multiplier badge beside them (its countdown hangs below the badge, clear of the balances);
// then each crystal balance over its income rate.
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kColumnCoins{kMargin + kIcon + 8.0f, -160.0f};
constexpr Vector2 kColumnMultiplier{380.0f, -160.0f};
constexpr Vector2 kColumnCrystals[2] = {{kMargin + kCrystalIcon + 24.0f, -330.0f},
                                        {kMargin + kCrystalIcon + 24.0f, -470.0f}};

constexpr Vector2 kChestButtonSize{260.0f, 290.0f};
constexpr float kChestWindow = 200.0f;
constexpr Vector2 kChestPortrait{0.0f, HudLayout::kFooterHeight * 0.5f};
// The buy-a-cell mark on the chest button's upper-left corner, a little inside it.
constexpr float kTileMark = 96.0f;
constexpr Vector2 kTileMarkCorner{22.0f, -22.0f};

class Builder {
 public:
  Builder(engine::Scene& scene, engine::SpriteLibrary* sprites)
      : scene_(scene), sprites_(sprites) {}

  std::shared_ptr<const engine::Sprite> Sprite(std::string_view name) const {
    return sprites_ != nullptr ? sprites_->Get(name) : nullptr;
  }

  GameObject& Object(const char* name, GameObject& parent) {
    return scene_.CreateObject(name, &parent);
  }

  static engine::RectTransform& Rect(GameObject& o, Vector2 anchorMin, Vector2 anchorMax,
                                     Vector2 pivot, Vector2 pos, Vector2 size) {
    return ui::Anchor(o, anchorMin, anchorMax, pivot, pos, size);
  }
  static engine::RectTransform& At(GameObject& o, Vector2 anchor, Vector2 pivot, Vector2 pos,
                                   Vector2 size) {
    return Rect(o, anchor, anchor, pivot, pos, size);
  }
  static engine::RectTransform& Fill(GameObject& o) {
    return Rect(o, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {});
  }

  engine::Image& Picture(GameObject& o, std::string_view sprite, Color color,
                         bool catchesPresses = false) {
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = Sprite(sprite);
    image.color = color;
    image.raycastTarget = catchesPresses;
    return image;
  }

  static engine::Text& Label(GameObject& o, std::string text, float size,
                             engine::TextAlignment alignment, Color color = kInk) {
    return ui::Label(o, std::move(text), static_cast<int>(size), alignment, color);
  }

  // In landscape the piece moves to `position` in the left column (anchored and pivoted at its
  // top-left corner, same size); in portrait it keeps the shape it was built with.
  static void ToColumnInLandscape(GameObject& o, Vector2 position) {
    const auto& rect = *o.GetComponent<engine::RectTransform>();
    auto& reshape = o.AddComponent<game::ReshapeOnOrientationChange>();
    reshape.portrait = {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition(),
                        rect.sizeDelta};
    reshape.landscape = {kTopLeft, kTopLeft, kTopLeft, position, rect.sizeDelta};
  }

  engine::Scene& scene() { return scene_; }

 private:
  engine::Scene& scene_;
  engine::SpriteLibrary* sprites_ = nullptr;
};

const char* FamilyName(game::ElementType type) {
  return type == game::ElementType::Inanimate ? "Inanimate" : "Life";
}

void BuildLevel(Builder& b, GameObject& row, HudView& view) {
  GameObject& o = b.Object("LevelIndicator", row);
  Builder::At(o, {0.0f, 1.0f}, {0.0f, 1.0f}, {kMargin, -kRowOneTop}, {110.0f, 110.0f});
  b.Picture(o, "button", Color::White());
  engine::Text& label = Builder::Label(o, "1", 56, engine::TextAlignment::MiddleCenter);

  GameObject& back = b.Object("LevelProgressBack", o);
  Builder::At(back, {1.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {220.0f, 36.0f});
  b.Picture(back, "panel", kBarBack);
  GameObject& fill = b.Object("LevelProgressBar", back);
  Builder::Fill(fill);
  engine::Image& bar = b.Picture(fill, "panel", kBarFill);
  bar.type = engine::ImageType::Filled;
  bar.fillMethod = engine::FillMethod::Horizontal;
  bar.SetFillAmount(0.0f);

  auto& indicator = o.AddComponent<game::LevelIndicator>();
  indicator.levelLabel = &label;
  indicator.progressBar = &bar;
  view.level = &indicator;
}

void BuildMultiplier(Builder& b, GameObject& row, const HudAssets& assets, HudView& view) {
  GameObject& o = b.Object("MultiplierIndicator", row);
  Builder::At(o, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kRowOneTop}, {150.0f, 90.0f});
  engine::Image& background = b.Picture(o, "button", kBadge);
  engine::Text& label = Builder::Label(o, "x1", kBigText, engine::TextAlignment::MiddleCenter);

  // The badge spins, so its countdown is a sibling drawn over the row rather than its child.
  GameObject& badge = b.Object("TemporaryMultiplierTimer", o);
  Builder::At(badge, {1.0f, 0.5f}, {0.5f, 0.5f}, {70.0f, 0.0f}, {90.0f, 90.0f});
  b.Picture(badge, "icon_coin", kBadge);
  GameObject& timer = b.Object("TemporaryMultiplierTimerLabel", o);
  // "MM:SS" and no wider, so the corners of the spinning badge beside it stay off the label.
  Builder::At(timer, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {150.0f, 50.0f});
  engine::Text& timerLabel =
      Builder::Label(timer, "00:00", 42, engine::TextAlignment::MiddleCenter);
  badge.SetActive(false);
  timer.SetActive(false);

  Builder::ToColumnInLandscape(o, kColumnMultiplier);

  auto& indicator = o.AddComponent<game::MultiplierIndicator>();
  indicator.multiplierLabel = &label;
  indicator.background = &background;
  indicator.temporaryMultiplierTimer = &badge;
  indicator.temporaryMultiplierTimerLabel = &timerLabel;
  indicator.appearAnimation = assets.timerAppear;
  indicator.disappearAnimation = assets.timerDisappear;
  view.multiplier = &indicator;
}

void BuildCoins(Builder& b, GameObject& row, HudView& view) {
  GameObject& o = b.Object("CoinsIndicator", row);
  Builder::At(o, {1.0f, 1.0f}, {1.0f, 1.0f}, {-kMargin, -kRowOneTop}, {210.0f, 90.0f});
  Builder::Label(o, "0", kBigText, engine::TextAlignment::MiddleLeft);
  GameObject& icon = b.Object("CoinIcon", o);
  Builder::At(icon, {0.0f, 0.5f}, {1.0f, 0.5f}, {-8.0f, 0.0f}, {kIcon, kIcon});
  b.Picture(icon, "icon_coin", Color::White());
  Builder::ToColumnInLandscape(o, kColumnCoins);
  view.coins = &o.AddComponent<game::CoinsIndicator>();
}

// One family's balance with its icon and, beneath it, its income per second. The left column
// holds the blue crystals, the right one the violet.
void BuildCrystals(Builder& b, GameObject& row, game::ElementType type, game::Resource* record,
                   HudView& view) {
  const bool left = type == game::ElementType::Inanimate;
  const std::string family = FamilyName(type);
  GameObject& o = b.Object(("ResourceLabel" + family).c_str(), row);
  const Vector2 anchor{left ? 0.0f : 1.0f, 1.0f};
  const float x = left ? kMargin + kCrystalIcon + 24.0f : -kMargin;
  Builder::At(o, anchor, {left ? 0.0f : 1.0f, 1.0f}, {x, -kRowTwoTop}, kCrystalLabelSize);
  Builder::Label(o, "0", 48, engine::TextAlignment::MiddleLeft);
  Builder::ToColumnInLandscape(o, kColumnCrystals[static_cast<int>(type)]);
  GameObject& icon = b.Object(left ? "CrystalBlueIcon" : "CrystalVioletIcon", o);
  Builder::At(icon, {0.0f, 0.5f}, {1.0f, 0.5f}, {-8.0f, 0.0f}, {kCrystalIcon, kCrystalIcon});
  b.Picture(icon, left ? "icon_crystal_blue" : "icon_crystal_violet", Color::White());
  auto& balance = o.AddComponent<game::ResourceLabel>();
  balance.value = record;

  GameObject& rate = b.Object(("ProfitRateIndicator" + family).c_str(), o);
  Builder::At(rate, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -2.0f}, {260.0f, 42.0f});
  const std::string perSecond = b.scene().app().localization().Get("per_second");
  Builder::Label(rate, game::DoubleExtension::ToShortenedString(0.0) + perSecond, 36,
                 engine::TextAlignment::MiddleLeft, kSoftInk);
  auto& rateIndicator = rate.AddComponent<game::ProfitRateIndicator>();
  rateIndicator.type = type;

  view.crystals[static_cast<int>(type)] = &balance;
  view.profitRates[static_cast<int>(type)] = &rateIndicator;
}

// The nudge to buy a cell stands on the chest button's corner, since a tap on the full chest
// button is how a cell is offered: the indicator moves there, its pulse ("Anim") swells the
// mark, and the mark shows while a cell can be bought.
void BuildTileAvailableMark(Builder& b, GameObject& chestButton, HudView& view) {
  auto* indicator =
      b.scene().FindObjectOfType<game::TileAvailableIndicator>(/*includeInactive=*/true);
  if (indicator == nullptr) {
    return;
  }
  GameObject& holder = indicator->gameObject();
  holder.SetParent(&chestButton);
  Builder::At(holder, {0.0f, 1.0f}, {0.5f, 0.5f}, kTileMarkCorner, {kTileMark, kTileMark});
  GameObject& mark = b.Object("TileAvailableMark", holder);
  Builder::Fill(mark);
  b.Picture(mark, "badge_cell", Color::White());
  mark.SetActive(false);
  indicator->mark = &mark;
  view.tileAvailable = indicator;
}

void BuildChestButton(Builder& b, GameObject& row, const HudAssets& assets, HudView& view) {
  GameObject& o = b.Object("ChestButton", row);
  Builder::At(o, {0.5f, 0.0f}, {0.5f, 0.5f}, kChestPortrait, kChestButtonSize);
  b.Picture(o, "button", Color::White(), /*catchesPresses=*/true);
  // The percentage sits under the chest's window, so the window (a child, drawn later) never
  // covers it.
  engine::Text& percent = Builder::Label(o, game::ChestButton::FormatPercent(0.0f), 48,
                                         engine::TextAlignment::LowerCenter);
  o.AddComponent<engine::Button>();

  GameObject& window = b.Object("ChestWindow", o);
  Builder::At(window, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -18.0f}, {kChestWindow, kChestWindow});
  b.Picture(window, "", kWindow);
  window.AddComponent<engine::RectMask>();
  // Empty, the chest hangs just below the window; full, it fills it.
  GameObject& chestObject = b.Object("Chest", window);
  engine::RectTransform& chest =
      Builder::At(chestObject, {0.5f, 0.0f}, {0.5f, 1.0f}, {}, {kChestWindow, kChestWindow});
  b.Picture(chestObject, "chest", Color::White());

  auto& button = o.AddComponent<game::ChestButton>();
  button.chest = &chest;
  button.percentLabel = &percent;
  button.wobbleAnimation = assets.chestWobble;
  button.clickSound = assets.chestClick;
  button.chestPos = {0.0f, 0.0f};

  auto& move = o.AddComponent<game::MoveOnOrientationChange>();
  move.positionVertical = kChestPortrait;
  move.positionHorizontal = HudLayout::kLandscapeChestButton;
  view.chestButton = &button;
  BuildTileAvailableMark(b, o, view);
}

void BuildBackground(Builder& b, const HudViewOptions& options, HudView& view) {
  engine::Camera* camera = options.camera;
  if (camera == nullptr) {
    camera = engine::Camera::Main(b.scene());
  }
  GameObject& o = camera != nullptr ? b.Object("Background", camera->gameObject())
                                    : b.scene().CreateObject("Background");
  // Far behind everything the camera shows; the camera looks along +z.
  o.transform().localPosition = {0.0f, 0.0f, camera != nullptr ? 20.0f : 10.0f};
  auto& renderer = o.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = b.Sprite("background");
  renderer.sortingOrder = HudLayout::kBackgroundSortingOrder;
  auto& background = o.AddComponent<game::Background>();
  background.fitType = game::FitType::height;
  view.background = &background;
}

}  // namespace

HudAssets::HudAssets() {
  // A tap squashes the button and lets it spring back, a little past its size and back again.
  auto wobble = std::make_unique<game::WobbleAnimation>();
  wobble->scale = {0.14f, -0.1f, 0.0f};
  wobble->duration = 0.4f;
  chestWobble = wobble.get();
  animations_.push_back(std::move(wobble));

  // The countdown hops into view; a scale would fight the badge's endless pulse.
  auto appear = std::make_unique<game::JumpAnimation>();
  appear->target = {0.0f, 24.0f, 0.0f};
  appear->duration = 0.35f;
  timerAppear = appear.get();
  animations_.push_back(std::move(appear));

  // It shrinks away; the indicator switches it off at the end and gives it back its size at the
  // next show.
  auto disappear = std::make_unique<game::ScaleAnimation>();
  disappear->scale = {0.0f, 0.0f, 0.0f};
  disappear->time = 0.25f;
  timerDisappear = disappear.get();
  animations_.push_back(std::move(disappear));

  auto slideIn = std::make_unique<game::RectTransformVerticalAnimation>();
  slideIn->duration = 0.35f;
  footerAppear = slideIn.get();
  animations_.push_back(std::move(slideIn));

  auto slideOut = std::make_unique<game::RectTransformVerticalHide>();
  slideOut->reverse = true;
  slideOut->duration = 0.25f;
  footerDisappear = slideOut.get();
  animations_.push_back(std::move(slideOut));

  click_ = std::make_unique<game::SoundFX>();
  click_->variations = {kClickClip};
  chestClick = click_.get();
}

HudAssets::~HudAssets() = default;

void BuildHudView(engine::Scene& scene, const HudViewOptions& options, HudView* out) {
  HudView view;
  engine::SpriteLibrary* sprites = options.sprites;
  if (sprites == nullptr) {
    sprites = scene.container().Resolve<engine::SpriteLibrary>();
  }
  Builder b(scene, sprites);

  GameObject& assetObject = scene.CreateObject("HudAssets");
  view.assets = &assetObject.AddComponent<HudAssets>();
  view.resizeDetector =
      &scene.CreateObject("ScreenResizeDetector").AddComponent<game::ScreenResizeDetector>();

  GameObject& canvasObject = scene.CreateObject("HudCanvas");
  view.canvas = &canvasObject.AddComponent<engine::Canvas>();
  view.canvas->sortOrder = HudLayout::kCanvasSortOrder;
  view.canvas->scaler.referenceResolution = {HudLayout::kReferenceWidth,
                                             HudLayout::kReferenceHeight};
  view.canvas->scaler.matchShorterSide = true;
  canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<game::HudCanvasMatch>();

  // Header: hung from the top edge across the whole width. Its row fills it in portrait; in
  // landscape the row is the left column, hung from the header's left end.
  GameObject& header = b.Object("Header", canvasObject);
  Builder::Rect(header, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {},
                {0.0f, HudLayout::kHeaderHeight});
  view.headerFitter = &header.AddComponent<game::HeaderFitter>();
  view.headerFitter->bannerHeight = options.bannerHeight;
  GameObject& headerRow = b.Object("HeaderContent", header);
  Builder::Rect(headerRow, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {},
                {0.0f, HudLayout::kHeaderHeight});
  auto& headerShape = headerRow.AddComponent<game::ReshapeOnOrientationChange>();
  headerShape.portrait = {
      {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {0.0f, HudLayout::kHeaderHeight}};
  // Hung from the top like the portrait band, a margin in from the side.
  headerShape.landscape = {kTopLeft,
                           kTopLeft,
                           kTopLeft,
                           {kMargin, 0.0f},
                           {HudLayout::kLeftColumnWidth, HudLayout::kLeftColumnHeight}};
  auto& headerScale = headerRow.AddComponent<game::UIScaler>();
  headerScale.horizontalScale = {HudLayout::kLandscapeScale, HudLayout::kLandscapeScale, 1.0f};
  GameObject& headerPanel = b.Object("HeaderPanel", headerRow);
  Builder::Fill(headerPanel);
  b.Picture(headerPanel, "panel", kPanelTint, /*catchesPresses=*/true);

  BuildLevel(b, headerRow, view);
  BuildMultiplier(b, headerRow, *view.assets, view);
  BuildCoins(b, headerRow, view);
  game::ResourceManager* resources = options.resourceManager;
  if (resources == nullptr) {
    resources = scene.FindObjectOfType<game::ResourceManager>(/*includeInactive=*/true);
  }
  if (resources != nullptr) {
    for (const auto& record : resources->resources) {
      BuildCrystals(b, headerRow, record->type, record.get(), view);
    }
  } else {
    engine::Log::Error("hud: the scene has no ResourceManager; the crystal labels are left out");
  }

  // Footer: stands on the bottom edge; the chest button in the middle of its row.
  GameObject& footer = b.Object("Footer", canvasObject);
  Builder::Rect(footer, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {},
                {0.0f, HudLayout::kFooterHeight});
  footer.AddComponent<game::FooterFitter>();
  auto& footerComponent = footer.AddComponent<game::Footer>();
  footerComponent.appearAnimation = view.assets->footerAppear;
  footerComponent.disappearAnimation = view.assets->footerDisappear;
  // The panel shows in portrait only: in landscape the chest button stands beside the field.
  GameObject& footerPanel = b.Object("FooterPanel", footer);
  Builder::Fill(footerPanel);
  b.Picture(footerPanel, "panel", kPanelTint, /*catchesPresses=*/true);
  auto& panelSwitch = footerPanel.AddComponent<game::EnableOnOrientationChange>();
  panelSwitch.showOnPortrait = true;
  panelSwitch.showOnLandscape = false;
  // Its row fills it in portrait; in landscape the row is the right column, standing on the
  // footer's right end.
  GameObject& footerRow = b.Object("FooterContent", footer);
  Builder::Rect(footerRow, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {},
                {0.0f, HudLayout::kFooterHeight});
  auto& footerShape = footerRow.AddComponent<game::ReshapeOnOrientationChange>();
  footerShape.portrait = {
      {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {}, {0.0f, HudLayout::kFooterHeight}};
  footerShape.landscape = {{1.0f, 0.0f},
                           {1.0f, 0.0f},
                           {1.0f, 0.0f},
                           {-kMargin, kMargin},
                           {HudLayout::kRightColumnWidth, HudLayout::kRightColumnHeight}};
  auto& footerScale = footerRow.AddComponent<game::UIScaler>();
  footerScale.horizontalScale = {HudLayout::kLandscapeScale, HudLayout::kLandscapeScale, 1.0f};
  BuildChestButton(b, footerRow, *view.assets, view);

  BuildBackground(b, options, view);

  // The field keeps to what the header, the footer or the columns leave.
  auto& viewport = canvasObject.AddComponent<game::FieldViewport>();
  viewport.headerHeight = HudLayout::kHeaderHeight;
  viewport.footerHeight = HudLayout::kFooterHeight;
  viewport.leftWidth = kMargin + HudLayout::kLeftColumnWidth * HudLayout::kLandscapeScale;
  viewport.rightWidth = kMargin + HudLayout::kRightColumnWidth * HudLayout::kLandscapeScale;
  viewport.margin = HudLayout::kFieldMargin;
  viewport.canvas = view.canvas;
  viewport.header = view.headerFitter;
  viewport.fieldDrawer = scene.FindObjectOfType<game::FieldDrawer>(/*includeInactive=*/true);
  if (viewport.fieldDrawer != nullptr) {
    viewport.fieldDrawer->viewport = &viewport;
  }
  view.fieldViewport = &viewport;

  view.header = &header;
  view.headerContent = &headerRow;
  view.footer = &footer;
  view.footerContent = &footerRow;
  view.footerComponent = &footerComponent;
  if (out != nullptr) {
    *out = view;
  }
}

}  // namespace app
