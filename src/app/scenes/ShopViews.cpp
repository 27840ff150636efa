#include "app/scenes/ShopViews.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/DialogView.h"
#include "app/scenes/HudView.h"
#include "app/scenes/UiBuilder.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/shops/CoinShopBtnAnimController.h"
#include "game/shops/CoinShopItem.h"
#include "game/shops/CrystalShopButtonHider.h"
#include "game/shops/CrystalShopItem.h"
#include "game/shops/ElementForAdAvailabeIndicator.h"
#include "game/shops/MessageBoxCoinShop.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/ui/OrientationChange.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/SafeAreaLayout.h"
#include "game/ui/StackLayout.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Emoji drawn for the pictures the edition's art has no name for.
constexpr const char* kLockGlyph = "\xF0\x9F\x94\x92";      // lock
constexpr const char* kVideoGlyph = "\xF0\x9F\x8E\xAC";     // clapper board
constexpr const char* kUnknownGlyph = "\xE2\x9D\x93";       // question mark
constexpr const char* kShopGlyph = "\xF0\x9F\x9B\x92";      // shopping cart
constexpr const char* kCoinShopGlyph = "\xF0\x9F\x92\xB0";  // money bag
struct IconGlyph {
  const char* name;
  const char* glyph;
};
// The names are the keys under which Pictures registers the sprites, so they must match the icon
// names the goods ask for. ShopPictureGlyphs reads the same table, so a new entry is listed there
// without further work.
constexpr IconGlyph kGoodGlyphs[] = {
    {"boost_income_x2", "\xF0\x9F\x92\xB5"},        // banknote
    {"boost_income_x3", "\xF0\x9F\x92\xB8"},        // money with wings
    {"boost_income_x3_timed", "\xF0\x9F\x92\xB9"},  // chart with yen
    {"boost_time_warp_1h", "\xE2\x8F\xA9"},         // fast-forward
    {"boost_time_warp_6h", "\xE2\x8F\xAD"},         // next track
    {"boost_time_warp_24h", "\xF0\x9F\x95\xB0"},    // mantelpiece clock
};

const Color kInk = Color::Hex(0xF6F3EA);
const Color kPriceTag = Color::Hex(0x000000, 0.28f);
const Color kReasonInk = Color::Hex(0xD9E6EC);
const Color kScrollTrack = Color::Hex(0x000000, 0.3f);
const Color kScrollThumb = Color::Hex(0xFFFFFF, 0.7f);
const Color kArrow = Color::Hex(0xFFFFFF, 0.85f);

// Crystal shop rows, in canvas units.
constexpr Vector2 kCrystalRow{270.0f, 380.0f};
constexpr float kCrystalRowGap = 20.0f;
constexpr float kCrystalWidth = 1000.0f;
constexpr float kCrystalMaxWidth = 2000.0f;
constexpr float kCrystalListHeight = 400.0f;
// A locked row's reason ("At rank 5", a cooldown's "04:59") beside its lock, in the price's place.
constexpr Vector2 kLockBesideReason{-80.0f, 0.0f};
constexpr Vector2 kReasonAt{30.0f, 0.0f};
constexpr Vector2 kReasonSize{160.0f, 70.0f};
constexpr int kReasonFont = 32;
// The list's scroll cue: a bar under the rows and an arrow at each edge that has more rows
// beyond it.
constexpr float kScrollBarHeight = 14.0f;
constexpr float kScrollBarRoom = 22.0f;
constexpr Vector2 kArrowSize{44.0f, 88.0f};
constexpr float kArrowY = 80.0f;  // up by the icons, clear of the names and prices
// Coin shop rows.
constexpr Vector2 kCoinRow{780.0f, 200.0f};
constexpr float kCoinRowGap = 20.0f;
constexpr float kCoinListHeight = 880.0f;
constexpr int kCoinDescriptionFont = 34;
// Three rows and a little of the fourth: a phone held sideways has the height for no more.
constexpr float kCoinListHeightLandscape = 3.4f * (kCoinRow.y + kCoinRowGap);

// HUD buttons beside the chest button; in landscape on the left of the field, mirroring the
// chest button on its right.
// The options button keeps the row's left corner (and the middle of the left side in
// landscape).
constexpr Vector2 kShopButtonSize{170.0f, 170.0f};
// The height of 165 is half of the footer's 330, so the buttons sit at mid-height. At 265 from the
// centre and 170 wide, each one spans 180 to 350, which leaves 180 units on either side of the
// middle for the chest button.
constexpr Vector2 kCrystalButtonPortrait{-265.0f, 165.0f};
constexpr Vector2 kCoinButtonPortrait{265.0f, 165.0f};
constexpr Vector2 kCrystalButtonLandscape = HudLayout::kLandscapeCrystalShopButton;
constexpr Vector2 kCoinButtonLandscape = HudLayout::kLandscapeCoinShopButton;

// Widens the crystal shop's panel where the screen has room (landscape), so more of the row
// shows; never narrower than it was built.
class ShopPanelWidth : public engine::Component {
 public:
  engine::RectTransform* window = nullptr;
  std::vector<engine::RectTransform*> inside{};  // pieces as wide as the window's inside
  float minWidth = 0.0f;
  float maxWidth = 0.0f;
  float margin = 0.0f;
  float padding = 0.0f;

  // Takes the canvas width less both margins and keeps it between the limits. With the crystal
  // shop's values (margin 80, limits 1000 and 2000) a canvas 1080 wide has room for 920 and gives
  // 1000, one of 1500 gives 1340, and one of 3400 gives 2000. It runs each frame, so a turned or
  // resized screen is picked up without an event. minWidth must not exceed maxWidth, or std::clamp
  // is undefined.
  void Update() override {
    const engine::Canvas* canvas = engine::Canvas::Of(gameObject());
    if (window == nullptr || canvas == nullptr) {
      return;
    }
    const float room = canvas->rootSize().x - 2.0f * margin;
    const float width = std::clamp(room, minWidth, maxWidth);
    // Exact comparison works because the stored value came from the same calculation. While the
    // width stays the same the pieces inside are not touched either, so they must already fit the
    // window as it was built.
    if (window->sizeDelta.x == width) {
      return;
    }
    window->sizeDelta.x = width;
    for (engine::RectTransform* piece : inside) {
      piece->sizeDelta.x = width - 2.0f * padding;
    }
  }
};

// Shows that the crystal shop's row of goods goes on beyond its edges: a bar under the list whose
// thumb is as wide as the share of the rows in view and sits where the view is, and an arrow at
// each edge with more rows beyond it. All of it hides while every row is in view.
class ScrollCue : public engine::Component {
 public:
  // The fractions of the list within which an arrow shows: a view this close to an end has
  // nothing more that way.
  static constexpr float kEndSlack = 0.01f;

  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* bar = nullptr;  // the area the track spans, canvas units wide
  engine::RectTransform* track = nullptr;
  engine::RectTransform* thumb = nullptr;
  GameObject* previous = nullptr;  // the left arrow
  GameObject* next = nullptr;      // the right arrow

  void LateUpdate() override {
    if (scroll == nullptr || scroll->content() == nullptr || scroll->viewport() == nullptr ||
        bar == nullptr || track == nullptr || thumb == nullptr) {
      return;
    }
    const float view = scroll->viewport()->WorldRect().width;
    const float content = scroll->content()->WorldRect().width;
    const bool scrolls = content > view + 1.0f && view > 0.0f;
    Show(&track->gameObject(), scrolls);
    if (!scrolls) {
      Show(previous, false);
      Show(next, false);
      return;
    }
    const float at = std::clamp(scroll->horizontalNormalizedPosition(), 0.0f, 1.0f);
    const float span = bar->sizeDelta.x;
    const float width = span * view / content;
    thumb->sizeDelta.x = width;
    thumb->SetAnchoredPosition({(span - width) * at, 0.0f});
    Show(previous, at > kEndSlack);
    Show(next, at < 1.0f - kEndSlack);
  }

 private:
  static void Show(GameObject* o, bool shown) {
    if (o != nullptr && o->activeSelf() != shown) {
      o->SetActive(shown);
    }
  }
};

// Gives a dialog's list fewer rows' height on a landscape screen: the window must fit the short
// height at a size whose text still reads, and the list scrolls anyway.
class ListHeightByOrientation : public engine::Component {
 public:
  game::StackLayout* layout = nullptr;
  GameObject* list = nullptr;
  float portrait = 0.0f;
  float landscape = 0.0f;

  void Inject(engine::Container& c) override { screen_ = c.Resolve<engine::Screen>(); }

  void LateUpdate() override {
    if (layout == nullptr || screen_ == nullptr) {
      return;
    }
    const float height = game::safe_area::IsLandscape(*screen_) ? landscape : portrait;
    for (game::StackLayout::Slot& slot : layout->slots) {
      if (slot.object == list && slot.height != height) {
        slot.height = height;
        layout->Apply();
      }
    }
  }

 private:
  const engine::Screen* screen_ = nullptr;  // optional: without one the list keeps its height
};

class Pictures {
 public:
  // source_ has to be set before the body runs, because the loop below already calls Glyph.
  // Without a library there is nowhere to register the names, but Glyph still works for the
  // callers.
  Pictures(engine::Scene& scene, const ShopViewOptions& options)
      : library_(scene.container().Resolve<engine::SpriteLibrary>()), source_(options.pictures) {
    if (library_ == nullptr) {
      return;
    }
    // The goods name their icons; where the art has none, an emoji takes the name.
    for (const IconGlyph& g : kGoodGlyphs) {
      // With no picture source, or none for this emoji, the name is left as it is in the library
      // and no null sprite is registered.
      if (auto sprite = Glyph(g.glyph)) {
        library_->Register(g.name, sprite);
      }
    }
  }

  std::shared_ptr<const engine::Sprite> Named(std::string_view name) const {
    return library_ != nullptr ? library_->Get(name) : nullptr;
  }
  std::shared_ptr<const engine::Sprite> Glyph(std::string_view glyph) const {
    return source_ ? source_(glyph) : nullptr;
  }

 private:
  engine::SpriteLibrary* library_ = nullptr;
  ShopPictureSource source_{};
};

// Pins the object to a single anchor point. Because both anchors are equal, size is the object's
// real size and not a difference from its parent's. An object that has no RectTransform yet gets
// one, so this works on fresh children and on ones already laid out.
engine::RectTransform& Place(GameObject& o, Vector2 anchor, Vector2 pivot, Vector2 at,
                             Vector2 size) {
  auto* rect = o.GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    rect = &o.AddComponent<engine::RectTransform>();
  }
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = pivot;
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(at);
  return *rect;
}

engine::Image& Picture(GameObject& o, std::shared_ptr<const engine::Sprite> sprite,
                       Color color = Color::White()) {
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  // Pictures lie on top of rows and buttons; as they take no presses, a tap on an icon reaches the
  // control beneath it.
  image.raycastTarget = false;
  return image;
}

engine::Text& Label(GameObject& o, int size, engine::TextAlignment alignment, Color color = kInk) {
  auto& label = o.AddComponent<engine::Text>();
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  return label;
}

// A scroll view filling area, with its content returned; the content's pivot is where a short
// list stays.
engine::RectTransform& ScrollList(GameObject& area, bool horizontal, engine::ScrollRect*& out) {
  area.AddComponent<engine::RectMask>();
  // The area must already have a RectTransform, since the result is used unchecked.
  auto& viewport = *area.GetComponent<engine::RectTransform>();
  // The list takes presses between its rows, so a drag anywhere on it scrolls.
  auto& back = area.AddComponent<engine::Image>();
  // Fully transparent: the image is there for the presses and not to be seen.
  back.color = Color::Hex(0x000000, 0.0f);
  back.raycastTarget = true;
  auto& scroll = area.AddComponent<engine::ScrollRect>();
  scroll.horizontal = horizontal;
  scroll.vertical = !horizontal;
  GameObject& contentObject = area.CreateChild("Content");
  // The content has its fixed size across the scrolling direction and starts at zero along it: 0 x
  // 380 for the horizontal list, 780 x 0 for the vertical one. The pivot is at the left or at the
  // top, so content that grows extends to the right or downwards from the list's beginning.
  engine::RectTransform& content =
      horizontal ? Place(contentObject, {0.0f, 0.5f}, {0.0f, 0.5f}, {}, {0.0f, kCrystalRow.y})
                 : Place(contentObject, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {kCoinRow.x, 0.0f});
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  out = &scroll;
  return content;
}

engine::Prefab CrystalRowPrefab(std::shared_ptr<const engine::Sprite> lock,
                                std::shared_ptr<const engine::Sprite> video,
                                std::shared_ptr<const engine::Sprite> unknown,
                                std::shared_ptr<const engine::Sprite> panel) {
  return [=] {
    auto root = std::make_unique<GameObject>("CrystalShopItem");
    Place(*root, {0.0f, 0.5f}, {0.0f, 0.5f}, {}, kCrystalRow);
    auto& background = root->AddComponent<engine::Image>();
    background.sprite = panel;
    background.raycastTarget = true;
    auto& button = root->AddComponent<engine::Button>();
    auto& row = root->AddComponent<game::CrystalShopItem>();
    row.background = &background;
    row.button = &button;
    row.unknownSprite = unknown;

    GameObject& icon = root->CreateChild("Icon");
    Place(icon, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {170.0f, 170.0f});
    row.icon = &Picture(icon, nullptr);

    GameObject& name = root->CreateChild("Name");
    Place(name, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -200.0f}, {250.0f, 70.0f});
    row.label = &Label(name, 34, engine::TextAlignment::MiddleCenter);

    GameObject& tag = root->CreateChild("PriceTag");
    Place(tag, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 18.0f}, {240.0f, 80.0f});
    Picture(tag, panel, kPriceTag);
    GameObject& price = tag.CreateChild("Price");
    Place(price, {0.5f, 0.5f}, {0.5f, 0.5f}, {30.0f, 0.0f}, {160.0f, 70.0f});
    row.priceLabel = &Label(price, 40, engine::TextAlignment::MiddleCenter);
    GameObject& priceIcon = tag.CreateChild("PriceIcon");
    Place(priceIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {-80.0f, 0.0f}, {60.0f, 60.0f});
    row.priceIcon = &Picture(priceIcon, nullptr);
    GameObject& ad = tag.CreateChild("AdIcon");
    Place(ad, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {70.0f, 70.0f});
    Picture(ad, video);
    ad.SetActive(false);
    row.adIcon = &ad;
    GameObject& locked = tag.CreateChild("LockedIcon");
    Place(locked, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {70.0f, 70.0f});
    Picture(locked, lock);
    locked.SetActive(false);
    row.lockedIcon = &locked;
    row.lockAlone = {0.0f, 0.0f};
    row.lockBesideReason = kLockBesideReason;
    GameObject& reason = tag.CreateChild("LockedReason");
    Place(reason, {0.5f, 0.5f}, {0.5f, 0.5f}, kReasonAt, kReasonSize);
    row.lockedLabel = &Label(reason, kReasonFont, engine::TextAlignment::MiddleCenter, kReasonInk);
    reason.SetActive(false);
    return root;
  };
}

engine::Prefab CoinRowPrefab(std::shared_ptr<const engine::Sprite> panel,
                             std::shared_ptr<const engine::Sprite> button,
                             std::shared_ptr<const engine::Sprite> buttonOff,
                             std::shared_ptr<const engine::Sprite> coin) {
  return [=] {
    auto root = std::make_unique<GameObject>("CoinShopItem");
    Place(*root, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, kCoinRow);
    auto& background = root->AddComponent<engine::Image>();
    background.sprite = panel;
    background.raycastTarget = true;
    // The whole row is the buy button: the easiest thing to hit on a phone.
    auto& buy = root->AddComponent<engine::Button>();
    auto& row = root->AddComponent<game::CoinShopItem>();
    row.buyButton = &buy;
    row.enabledSprite = button;
    row.disabledSprite = buttonOff;
    row.disabledColor = Color::Hex(0x8A8F99, 0.75f);

    GameObject& icon = root->CreateChild("Icon");
    Place(icon, {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {150.0f, 150.0f});
    row.icon = &Picture(icon, nullptr);
    GameObject& title = root->CreateChild("Title");
    Place(title, {0.0f, 0.5f}, {0.0f, 0.5f}, {190.0f, 36.0f}, {370.0f, 64.0f});
    row.titleLabel = &Label(title, 46, engine::TextAlignment::MiddleLeft);
    GameObject& description = root->CreateChild("Description");
    Place(description, {0.0f, 0.5f}, {0.0f, 0.5f}, {190.0f, -38.0f}, {370.0f, 60.0f});
    // Two lines at most; 34 units still read (9 pixels) on a phone held sideways.
    row.desctiptionLabel = &Label(description, kCoinDescriptionFont,
                                  engine::TextAlignment::MiddleLeft, Color::Hex(0xCFE3EA));

    GameObject& look = root->CreateChild("BuyButton");
    Place(look, {1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f}, {190.0f, 110.0f});
    row.buyButtonImage = &Picture(look, button);
    GameObject& price = look.CreateChild("Price");
    Place(price, {0.5f, 0.5f}, {0.5f, 0.5f}, {28.0f, 0.0f}, {110.0f, 80.0f});
    row.priceLabel = &Label(price, 46, engine::TextAlignment::MiddleCenter);
    GameObject& coinIcon = look.CreateChild("Coin");
    Place(coinIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50.0f, 0.0f}, {64.0f, 64.0f});
    Picture(coinIcon, coin);
    return root;
  };
}

// The bar under the list (a track across the list's width and its thumb) and the two arrows at
// the list's edges, driven by a ScrollCue on the dialog.
void BuildScrollCue(GameObject& dialog, GameObject& list, GameObject& barArea,
                    engine::ScrollRect& scroll, const Pictures& pictures) {
  GameObject& track = barArea.CreateChild("Track");
  engine::RectTransform& trackRect =
      ui::Anchor(track, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {}, {0.0f, kScrollBarHeight});
  Picture(track, nullptr, kScrollTrack);
  GameObject& thumb = track.CreateChild("Thumb");
  engine::RectTransform& thumbRect =
      ui::Anchor(thumb, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {}, {0.0f, kScrollBarHeight});
  Picture(thumb, nullptr, kScrollThumb);

  auto arrow = [&](const char* name, float side) -> GameObject& {
    GameObject& o = list.CreateChild(name);
    // Pivoted on its middle, so the left one turns in place.
    const float inward = (side < 0.5f ? 1.0f : -1.0f) * 0.5f * kArrowSize.x;
    Place(o, {side, 0.5f}, {0.5f, 0.5f}, {inward, kArrowY}, kArrowSize);
    engine::Image& image = Picture(o, pictures.Named("chevron"), kArrow);
    image.raycastTarget = false;
    o.SetActive(false);
    return o;
  };
  GameObject& previous = arrow("ScrollPrevious", 0.0f);
  previous.transform().localRotation = 180.0f;
  GameObject& next = arrow("ScrollNext", 1.0f);

  auto& cue = dialog.AddComponent<ScrollCue>();
  cue.scroll = &scroll;
  cue.bar = barArea.GetComponent<engine::RectTransform>();
  cue.track = &trackRect;
  cue.thumb = &thumbRect;
  cue.previous = &previous;
  cue.next = &next;
}

game::MessageBoxCrystalShop& BuildCrystalShop(engine::Scene& scene, const Pictures& pictures) {
  DialogViewOptions options;
  options.width = kCrystalWidth;
  DialogView d(scene, "MessageBoxCrystalShop", options);
  auto& dialog = d.root().AddComponent<game::MessageBoxCrystalShop>();
  // The field stays in view and playable above the panel.
  d.backdrop().SetActive(false);
  if (auto* holder = d.window().parent()) {
    Place(*holder, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {0.0f, 0.0f});
  }
  if (auto* window = d.window().GetComponent<engine::RectTransform>()) {
    window->pivot = {0.5f, 0.0f};
  }
  engine::Text& title = d.Title("crystal_shop_title");
  GameObject& area = d.Area("List", kCrystalListHeight);
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform& content = ScrollList(area, /*horizontal=*/true, scroll);
  GameObject& barArea = d.Area("ScrollBar", kScrollBarRoom);
  BuildScrollCue(d.root(), area, barArea, *scroll, pictures);
  dialog.scrollRect = scroll;
  dialog.contentRectTransform = &content;
  dialog.buttonContainer = &content.gameObject();
  dialog.rowStep = kCrystalRow.x + kCrystalRowGap;
  dialog.buttonPrefab = CrystalRowPrefab(pictures.Glyph(kLockGlyph), pictures.Glyph(kVideoGlyph),
                                         pictures.Glyph(kUnknownGlyph), pictures.Named("panel"));
  dialog.buttonClose = &d.CloseButton("Close", [&dialog] { dialog.Close(); });
  d.Finish(&area);
  auto& width = d.root().AddComponent<ShopPanelWidth>();
  width.window = d.window().GetComponent<engine::RectTransform>();
  width.inside = {title.gameObject().GetComponent<engine::RectTransform>(),
                  area.GetComponent<engine::RectTransform>(),
                  barArea.GetComponent<engine::RectTransform>()};
  width.minWidth = kCrystalWidth;
  width.maxWidth = kCrystalMaxWidth;
  width.margin = 80.0f;
  width.padding = DialogLayout::kPadding;
  return dialog;
}

game::MessageBoxCoinShop& BuildCoinShop(engine::Scene& scene, const Pictures& pictures) {
  DialogView d(scene, "MessageBoxCoinShop");
  auto& dialog = d.root().AddComponent<game::MessageBoxCoinShop>();
  d.Title("coin_shop_title");
  GameObject& area = d.Area("List", kCoinListHeight);
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform& content = ScrollList(area, /*horizontal=*/false, scroll);
  dialog.scrollRect = scroll;
  dialog.contentRectTransform = &content;
  dialog.buttonContainer = &content.gameObject();
  dialog.rowStep = kCoinRow.y + kCoinRowGap;
  dialog.buttonPrefab =
      CoinRowPrefab(pictures.Named("panel"), pictures.Named("button"),
                    pictures.Named("button_pressed"), pictures.Named("icon_coin"));
  d.Button(
      "Close", "close", [&dialog] { dialog.Close(); }, -1, DialogButtonStyle::Secondary);
  d.Finish(&area);
  auto& rows = d.root().AddComponent<ListHeightByOrientation>();
  rows.layout = d.window().GetComponent<game::StackLayout>();
  rows.list = &area;
  rows.portrait = kCoinListHeight;
  rows.landscape = kCoinListHeightLandscape;
  return dialog;
}

GameObject& ShopButton(engine::Scene& scene, GameObject& row, const char* name,
                       std::shared_ptr<const engine::Sprite> face, Vector2 portrait,
                       Vector2 landscape, std::function<void()> onClick) {
  GameObject& o = scene.CreateObject(name, &row);
  Place(o, {0.5f, 0.0f}, {0.5f, 0.5f}, portrait, kShopButtonSize);
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = std::move(face);
  image.raycastTarget = true;
  o.AddComponent<engine::Button>().onClick.AddListener(std::move(onClick));
  auto& move = o.AddComponent<game::MoveOnOrientationChange>();
  move.positionVertical = portrait;
  move.positionHorizontal = landscape;
  return o;
}

}  // namespace

ShopViews BuildShopViews(engine::Scene& scene, const ShopViewOptions& options) {
  ShopViews views;
  const Pictures pictures(scene, options);
  views.crystalShop = &BuildCrystalShop(scene, pictures);
  views.coinShop = &BuildCoinShop(scene, pictures);
  if (options.footerContent == nullptr) {
    return views;
  }
  game::MessageBoxCrystalShop* crystal = views.crystalShop;
  game::MessageBoxCoinShop* coins = views.coinShop;

  GameObject& crystalButton =
      ShopButton(scene, *options.footerContent, "CrystalShopButton", pictures.Glyph(kShopGlyph),
                 kCrystalButtonPortrait, kCrystalButtonLandscape, [crystal] { crystal->Show(); });
  auto& hider = crystalButton.AddComponent<game::CrystalShopButtonHider>();
  hider.image = crystalButton.GetComponent<engine::Image>();
  hider.button = crystalButton.GetComponent<engine::Button>();
  GameObject& mark = scene.CreateObject("CrystalShopAttention", &crystalButton);
  Place(mark, {1.0f, 1.0f}, {0.5f, 0.5f}, {-24.0f, -24.0f}, {54.0f, 54.0f});
  auto& dot = Picture(mark, pictures.Named("mark_dot"), game::ElementForAdAvailabeIndicator::kRed);
  auto& indicator = crystalButton.AddComponent<game::ElementForAdAvailabeIndicator>();
  indicator.indicator = &mark;
  indicator.dot = &dot;

  GameObject& coinButton =
      ShopButton(scene, *options.footerContent, "CoinShopButton", pictures.Glyph(kCoinShopGlyph),
                 kCoinButtonPortrait, kCoinButtonLandscape, [coins] { coins->Show(); });
  // A gentle wiggle: a quick swing of the button and back.
  coinButton.AddComponent<engine::Animator>().AddClip("Anim", [](GameObject& target) {
    target.scene()
        ->app()
        .tweens()
        .PunchRotation(target.transform(), 12.0f, 0.6f, 6, 0.5f)
        .SetLink(target);
  });
  coinButton.AddComponent<game::CoinShopBtnAnimController>().waitTime = 5.0f;
  views.crystalShopButton = &crystalButton;
  views.coinShopButton = &coinButton;
  return views;
}

// Returns each emoji this code may ask a picture source for: the five single ones and the six of
// the goods, eleven in all. A new single constant must be added here by hand. The views point to
// string constants, so they remain valid for the whole run.
std::vector<std::string_view> ShopPictureGlyphs() {
  std::vector<std::string_view> glyphs = {kLockGlyph, kVideoGlyph, kUnknownGlyph, kShopGlyph,
                                          kCoinShopGlyph};
  for (const IconGlyph& g : kGoodGlyphs) {
    glyphs.push_back(g.glyph);
  }
  return glyphs;
}

}  // namespace app
