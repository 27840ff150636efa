/*
 * Builds the advert card and the banner strip once, then keeps them in line with the network's
 * state by polling it. Build creates both canvases switched off and stores pointers to the parts
 * that change; each Update reads the network and touches only what differs from the remembered
 * shown values. Taps go the other way: button handlers and the Back hook call the network, and the
 * result is seen at a later refresh. The network is held by plain pointer throughout, so it must
 * outlive the overlay.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/BannerMetrics.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/LocalAdNetwork.h"

namespace platform {
namespace {

using engine::GameObject;
using engine::Vector2;

// Both canvases scale from this portrait size, so fixed sizes below, such as the 240 by 120 close
// control, are in its units.
constexpr Vector2 kReference{1080.0f, 1920.0f};

// Fits the object to a fraction of its parent: with a zero sizeDelta the anchors alone give the
// size, so 0.06 to 0.94 covers 88% of the width at any resolution. The rectangle is returned for
// callers that need a fixed size or another pivot.
engine::RectTransform& Span(GameObject& object, Vector2 min, Vector2 max) {
  auto* rect = object.GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    rect = &object.AddComponent<engine::RectTransform>();
  }
  rect->anchorMin = min;
  rect->anchorMax = max;
  rect->pivot = {0.5f, 0.5f};
  rect->sizeDelta = {0.0f, 0.0f};
  rect->SetAnchoredPosition({0.0f, 0.0f});
  return *rect;
}

// Without a library or a sprite name the image keeps no sprite and shows as a plain area of the
// colour, which the backdrop and the progress bar rely on.
engine::Image& Picture(GameObject& object, engine::SpriteLibrary* sprites, const char* sprite,
                       engine::Color color, bool catchesPresses) {
  auto& image = object.AddComponent<engine::Image>();
  if (sprites != nullptr && sprite != nullptr) {
    image.sprite = sprites->Get(sprite);
  }
  image.color = color;
  image.raycastTarget = catchesPresses;
  return image;
}

engine::Text& Words(GameObject& parent, const char* name, Vector2 min, Vector2 max, int size,
                    engine::Color color) {
  GameObject& object = parent.CreateChild(name);
  Span(object, min, max);
  auto& text = object.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = color;
  return text;
}

engine::Canvas& RootCanvas(GameObject& object, int sortOrder) {
  object.AddComponent<engine::RectTransform>();
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.sortOrder = sortOrder;
  canvas.scaler.referenceResolution = kReference;
  canvas.scaler.matchShorterSide = true;
  return canvas;
}

}  // namespace

AdOverlay& AdOverlay::Build(engine::Scene& scene, LocalAdNetwork& network,
                            engine::SpriteLibrary* sprites, const AdOverlayStyle& style) {
  GameObject& root = scene.CreateObject("AdOverlay");
  engine::Canvas& card = RootCanvas(root, kCardSortOrder);
  // Both canvases start switched off; RefreshCard and RefreshBanner turn them on when the network
  // has something to show.
  card.SetEnabled(false);
  auto& overlay = root.AddComponent<AdOverlay>();
  overlay.network_ = &network;
  overlay.style_ = style;
  overlay.cardCanvas_ = &card;

  // The backdrop takes every press, so nothing under the advert is touched while it shows; a tap
  // on the advert itself is a click.
  GameObject& backdrop = root.CreateChild("Backdrop");
  Span(backdrop, {0.0f, 0.0f}, {1.0f, 1.0f});
  Picture(backdrop, nullptr, nullptr, style.backdrop, true);
  LocalAdNetwork* net = &network;
  backdrop.AddComponent<engine::Button>().onClick.AddListener([net] { net->Click(); });

  GameObject& panel = root.CreateChild("Card");
  Span(panel, {0.06f, 0.07f}, {0.94f, 0.93f});
  // The card and its art let presses through, so a tap on them lands on the backdrop's button and
  // counts as a click.
  Picture(panel, sprites, "panel", engine::Color::White(), false);
  GameObject& art = panel.CreateChild("Art");
  Span(art, {0.07f, 0.42f}, {0.93f, 0.93f});
  Picture(art, sprites, "background", engine::Color::White(), false);
  GameObject& chest = art.CreateChild("Chest");
  Span(chest, {0.3f, 0.22f}, {0.7f, 0.78f});
  Picture(chest, sprites, "bonus_chest", engine::Color::White(), false);
  GameObject& coinLeft = art.CreateChild("CoinLeft");
  Span(coinLeft, {0.08f, 0.08f}, {0.26f, 0.3f});
  Picture(coinLeft, sprites, "icon_coin", engine::Color::White(), false);
  GameObject& coinRight = art.CreateChild("CoinRight");
  Span(coinRight, {0.74f, 0.08f}, {0.92f, 0.3f});
  Picture(coinRight, sprites, "icon_crystal_blue", engine::Color::White(), false);

  overlay.title_ = &Words(panel, "Title", {0.05f, 0.31f}, {0.95f, 0.4f}, 64, style.text);
  overlay.subtitle_ = &Words(panel, "Subtitle", {0.05f, 0.24f}, {0.95f, 0.31f}, 40, style.text);
  overlay.countdown_ = &Words(panel, "Countdown", {0.05f, 0.14f}, {0.95f, 0.23f}, 52, style.accent);

  GameObject& progress = panel.CreateChild("Progress");
  Span(progress, {0.1f, 0.07f}, {0.9f, 0.11f});
  Picture(progress, nullptr, nullptr, style.bar, false);
  GameObject& fill = progress.CreateChild("Fill");
  Span(fill, {0.0f, 0.0f}, {1.0f, 1.0f});
  engine::Image& fillImage = Picture(fill, nullptr, nullptr, style.accent, false);
  // The fill spans the whole bar and is revealed by its fill amount, so progress needs no change
  // of size.
  fillImage.type = engine::ImageType::Filled;
  fillImage.fillMethod = engine::FillMethod::Horizontal;
  fillImage.SetFillAmount(0.0f);
  overlay.progress_ = &progress;
  overlay.progressFill_ = &fillImage;

  // A direct child of the root, so the driver names it AdOverlay/Close.
  GameObject& close = root.CreateChild("Close");
  // Both anchors sit on the card's top right corner, so sizeDelta is the control's real size; with
  // the pivot in its own top right corner it lies 24 units inside the card.
  engine::RectTransform& closeRect = Span(close, {0.94f, 0.93f}, {0.94f, 0.93f});
  closeRect.pivot = {1.0f, 1.0f};
  closeRect.sizeDelta = {240.0f, 120.0f};
  closeRect.SetAnchoredPosition({-24.0f, -24.0f});
  Picture(close, sprites, "button", engine::Color::White(), true);
  close.AddComponent<engine::Button>().onClick.AddListener([net] { net->Close(); });
  Words(close, "Label", {0.0f, 0.0f}, {1.0f, 1.0f}, 48, style.text).SetText("Close");
  // Hidden until RefreshCard finds that the network allows closing.
  close.SetActive(false);
  overlay.close_ = &close;

  GameObject& bannerRoot = scene.CreateObject("AdBanner");
  engine::Canvas& banner = RootCanvas(bannerRoot, kBannerSortOrder);
  banner.SetEnabled(false);
  overlay.bannerCanvas_ = &banner;
  GameObject& strip = bannerRoot.CreateChild("Strip");
  // The anchors span the width but have no height, and the pivot is at the top, so the height
  // RefreshBanner sets grows downwards from the edge.
  engine::RectTransform& stripRect = Span(strip, {0.0f, 1.0f}, {1.0f, 1.0f});
  stripRect.pivot = {0.5f, 1.0f};
  overlay.stripImage_ = &Picture(strip, sprites, "panel", engine::Color::White(), true);
  strip.AddComponent<engine::Button>().onClick.AddListener([net] { net->ClickBanner(); });
  overlay.strip_ = &stripRect;
  overlay.bannerText_ = &Words(strip, "Text", {0.04f, 0.0f}, {0.96f, 1.0f}, 32, style.text);
  overlay.bannerText_->SetText("Ad · " + style.gameTitle + " · merge to the top");
  return overlay;
}

void AdOverlay::Inject(engine::Container& container) {
  // Screen and input may be absent: without a screen the banner is never placed, without input
  // neither hook below is installed.
  screen_ = container.Resolve<engine::Screen>();
  input_ = container.Resolve<engine::Input>();
  if (input_ != nullptr && network_ != nullptr) {
    // Back acts on the advert on screen, as a phone's back button does, never on the dialog
    // under it: a dialog closed beneath a video would drop the reward the video then earns.
    input_->SetBackTaker([net = network_] {
      if (net->onScreen().kind == LocalAdKind::None) {
        return false;
      }
      // Close does nothing while CanClose is false, yet the press still counts as taken, so Back
      // cannot slip through to a dialog during the wait.
      net->Close();
      return true;
    });
    // Nor do the other keys reach what lies under it: a confirm would press a dialog's button
    // behind a video, a move would carry an element nobody sees.
    input_->SetKeyBlocker([net = network_] { return net->onScreen().kind != LocalAdKind::None; });
  }
}

void AdOverlay::Update() {
  RefreshCard();
  RefreshBanner();
}

// Counted after Update, so a banner found in the first frame is judged before any time has been
// added.
void AdOverlay::LateUpdate() {
  opening_.Count(app().time().unscaledDeltaTime);
}

void AdOverlay::OnDestroy() {
  // The hooks hold the network's pointer and would go on answering for a card that is gone, so
  // they are cleared before the network closes what was on screen.
  if (input_ != nullptr) {
    input_->SetBackTaker({});
    input_->SetKeyBlocker({});
  }
  if (network_ != nullptr) {
    network_->Abort();
  }
}

void AdOverlay::SetCountdown(int seconds, bool rewardEarned, bool interstitial) {
  // The kind of advert is not compared here; RefreshCard covers it by setting shownSeconds_ to -1
  // when the kind changes, which forces the text to be written.
  if (seconds == shownSeconds_ && rewardEarned == shownEarned_) {
    return;
  }
  shownSeconds_ = seconds;
  shownEarned_ = rewardEarned;
  if (interstitial) {
    countdown_->SetText(seconds > 0 ? "You can close this in " + std::to_string(seconds) + " s"
                                    : std::string());
  } else {
    countdown_->SetText(rewardEarned ? "Reward earned!"
                                     : "Reward in " + std::to_string(seconds) + " s");
  }
}

void AdOverlay::RefreshCard() {
  const LocalAdNetwork::OnScreen& ad = network_->onScreen();
  const bool showing = ad.kind != LocalAdKind::None;
  if (cardCanvas_->enabled() != showing) {
    cardCanvas_->SetEnabled(showing);
  }
  if (!showing) {
    // Forgetting the kind makes the next advert write its texts afresh, even when it is of the
    // same kind as the last.
    shownKind_ = -1;
    return;
  }
  const bool interstitial = ad.kind == LocalAdKind::Interstitial;
  if (shownKind_ != static_cast<int>(ad.kind)) {
    shownKind_ = static_cast<int>(ad.kind);
    shownSeconds_ = -1;
    title_->SetText(interstitial ? style_.gameTitle + ": merge more, earn more!"
                                 : "Watch to the end for your reward");
    subtitle_->SetText(interstitial ? "Merge pairs to reach new ranks"
                                    : "Closing early gives nothing");
    progress_->SetActive(!interstitial);
  }
  const bool closable = network_->CanClose();
  if (close_->activeSelf() != closable) {
    close_->SetActive(closable);
  }
  // Seconds are rounded up, so the count reaches 0 only when the wait is over: with a delay of 2 s
  // and 0.4 s elapsed, 1.6 is left and the card says 2. At 0 the interstitial's text is empty.
  if (interstitial) {
    const float left = network_->settings().closeDelaySeconds - ad.elapsed;
    SetCountdown(left > 0.0f ? static_cast<int>(std::ceil(left)) : 0, false, true);
  } else {
    const float left = network_->RewardSecondsLeft();
    SetCountdown(static_cast<int>(std::ceil(left)), ad.rewardEarned, false);
    // A length of zero counts as a full bar, which also avoids dividing by it.
    progressFill_->SetFillAmount(ad.length > 0.0f ? ad.elapsed / ad.length : 1.0f);
    // The bar fills in real time; 20 steps a second keep it smooth while it does. Once it is full
    // (the reward earned) nothing on the card moves, and the card asks for no frame.
    if (!ad.rewardEarned && ad.elapsed < ad.length) {
      app().RequestFrame(0.05);
    }
  }
}

void AdOverlay::RefreshBanner() {
  const bool visible = network_->bannerVisible();
  if (bannerCanvas_->enabled() != visible) {
    bannerCanvas_->SetEnabled(visible);
    // A banner that comes fades in over its place while the header slides down beneath it;
    // one there with the scene's first frame is simply there.
    slide_ = opening_.over() ? 0.0f : 1.0f;
    // No real height equals -1, so the early return further down cannot skip placing a banner that
    // has just appeared.
    shownStripHeight_ = -1.0f;
  }
  if (!visible || screen_ == nullptr) {
    return;
  }
  if (slide_ < 1.0f) {
    slide_ = std::min(1.0f, slide_ + app().time().deltaTime / engine::BannerMetrics::kSlideSeconds);
    // The height is forgotten at each step of the fade, since otherwise an unchanged strip would
    // return early and its alpha would stand still. The frame request keeps the fade going while
    // nothing else moves.
    shownStripHeight_ = -1.0f;
    app().RequestFrame();
  }
  const float pixels = engine::BannerMetrics::HeightPixels(
      static_cast<float>(screen_->width()), static_cast<float>(screen_->height()), screen_->dpi());
  const float scale = bannerCanvas_->scaleFactor();
  // The banner's height is in pixels but the strip is sized in canvas units: 150 pixels at a scale
  // of 1.5 are 100 units. Without a usable scale the pixels are taken as they are.
  const float units = scale > 0.0f ? pixels / scale : pixels;
  const engine::Rect safe = screen_->safeArea();
  // The safe area is measured from the bottom, so the top inset is what remains above it: on a
  // screen 2400 high, an area from 60 with height 2240 leaves 100.
  const float topInset = static_cast<float>(screen_->height()) - (safe.y + safe.height);
  // This runs every Update, so a strip whose height and inset have not changed is left alone.
  if (units == shownStripHeight_ && strip_->anchoredPosition().y == -topInset / scale) {
    return;
  }
  shownStripHeight_ = units;
  strip_->sizeDelta = {0.0f, units};
  strip_->SetAnchoredPosition({0.0f, scale > 0.0f ? -topInset / scale : -topInset});
  // Eased as the header's glide (a value tween's default), so the two arrive together.
  const float shown = engine::Evaluate(engine::Ease::OutQuad, slide_);
  // Halfway through the slide OutQuad gives 1 - 0.5 * 0.5 = 0.75. The text multiplies that by its
  // style's alpha, so a translucent text colour ends at its own value and not at 1.
  stripImage_->color.a = shown;
  bannerText_->color.a = style_.text.a * shown;
  // The text takes 30% of the strip's height but never less than 12: 90 units give 27, while 30
  // would give 9 and are raised to 12.
  bannerText_->fontSize = std::max(12, static_cast<int>(units * 0.3f));
}

}  // namespace platform
