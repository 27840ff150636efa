#pragma once

#include <string>

#include "engine/ads/BannerMetrics.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Input;
class RectTransform;
class Scene;
class Screen;
class SpriteLibrary;
class Text;
}  // namespace engine

namespace platform {

class LocalAdNetwork;

// Colours and words of the local network's adverts: the edition's palette and name.
struct AdOverlayStyle {
  std::string gameTitle = "Merge";
  // Opaque: what is under the card is neither drawn nor redrawn while it shows.
  engine::Color backdrop{0.02f, 0.03f, 0.08f, 1.0f};
  engine::Color text = engine::Color::White();
  engine::Color accent = engine::Color::Hex(0xFFC94A);  // the progress bar and highlights
  engine::Color bar = engine::Color::Hex(0x1B2238);     // the empty part of the bar
};

// Draws the local network's advert on screen and the banner, in the running scene, with the
// game's own renderer and generated art, and passes the player's taps back to the network.
//
// Two root canvases above every dialog: "AdOverlay" holds the full-screen card (its close
// control is "AdOverlay/Close") and is switched on only while an advert is on screen, so it never
// catches taps otherwise; "AdBanner" holds the strip at the top (below the top inset, as high as
// the banner of this screen), switched on while the banner shows. When the scene goes, whatever
// is on screen closes as if the player closed it. While an advert is on screen, Back closes it
// (when its close control would) and reaches nothing under it.
class AdOverlay : public engine::Component {
 public:
  static constexpr int kCardSortOrder = 30000;
  static constexpr int kBannerSortOrder = 29000;

  // Builds both canvases into the scene (not started yet or running). sprites may be null:
  // plain panels then.
  static AdOverlay& Build(engine::Scene& scene, LocalAdNetwork& network,
                          engine::SpriteLibrary* sprites, const AdOverlayStyle& style = {});

  void Inject(engine::Container& container) override;
  void Update() override;
  // Counts the scene's opening (BannerMetrics::kOpeningSeconds): a banner that comes after it
  // fades in.
  void LateUpdate() override;
  void OnDestroy() override;

  engine::Canvas* cardCanvas() const { return cardCanvas_; }
  engine::Canvas* bannerCanvas() const { return bannerCanvas_; }

 private:
  void RefreshCard();
  void RefreshBanner();
  void SetCountdown(int seconds, bool rewardEarned, bool interstitial);

  LocalAdNetwork* network_ = nullptr;
  const engine::Screen* screen_ = nullptr;
  engine::Input* input_ = nullptr;
  engine::Canvas* cardCanvas_ = nullptr;
  engine::Canvas* bannerCanvas_ = nullptr;
  engine::Text* title_ = nullptr;
  engine::Text* subtitle_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::GameObject* progress_ = nullptr;
  engine::Image* progressFill_ = nullptr;
  engine::GameObject* close_ = nullptr;
  engine::RectTransform* strip_ = nullptr;
  engine::Image* stripImage_ = nullptr;
  engine::Text* bannerText_ = nullptr;
  AdOverlayStyle style_{};
  // What the card shows now, so texts change only when their words do.
  int shownKind_ = -1;
  int shownSeconds_ = -1;
  bool shownEarned_ = false;
  float shownStripHeight_ = -1.0f;
  // How far the banner has come in since it showed: 0 transparent, 1 whole.
  float slide_ = 1.0f;
  engine::BannerOpening opening_{};
};

}  // namespace platform
