#pragma once

#include <functional>

#include "engine/ads/BannerMetrics.h"
#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Canvas;
class RectTransform;
class Screen;
}  // namespace engine

namespace game {

class AdProvider;

// Hangs the HUD header from the top of the safe area, and below the advert banner while one
// shows. Also keeps a header stretched across the screen clear of side cut-outs.
class HeaderFitter : public engine::Component {
 public:
  static constexpr float kFitTime = 0.01f;
  // A banner coming or going while the game is on screen moves the header as far as the banner
  // is high: over the banner's arrival (engine::BannerMetrics::kSlideSeconds), with it, instead
  // of at once. One that shows with the scene's first frame is part of its opening layout.
  static float BannerFitTime();

  // The banner's height in screen pixels where the scene has no ad provider (tests of the
  // layout); with one, its BannerHeight counts. Neither: the banner takes no room.
  using BannerHeightSource = std::function<float()>;

  engine::RectTransform* rectTransform = nullptr;  // its own
  bool useBannerOffset = false;
  EventManager* eventManager = nullptr;  // injected, required
  // Injected; optional: a build without adverts binds none, and no banner space is kept.
  AdProvider* adProvider = nullptr;
  BannerHeightSource bannerHeight{};
  engine::Canvas* m_mainCanvas = nullptr;                  // the canvas it belongs to
  engine::RectTransform* m_canvasRectTransform = nullptr;  // that canvas's rectangle, if any

  void Inject(engine::Container& c) override;
  // Takes the rectangles and canvas, listens for SCREEN_RESIZED, BANNER_SHOWN and BANNER_HIDDEN,
  // and fits without the banner.
  void Awake() override;
  // Counts the scene's opening (BannerMetrics::kOpeningSeconds): a banner's arrival after it
  // glides.
  void LateUpdate() override;

  void OnBannerShown();
  void OnBannerHidden();
  // Glides (for kFitTime, or BannerFitTime when the banner came or went) to the top of the safe
  // area, minus the banner when it shows.
  void Fit();
  // The screen pixels the banner takes above the header now: its height while one shows, else 0.
  float BannerPixels() const;

 private:
  void FitOver(float seconds);

  engine::BannerOpening opening_{};
  float slideLeft_ = 0.0f;  // seconds the glide with the banner has yet to run

  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
  ScopedListener resized_{};
  ScopedListener bannerShown_{};
  ScopedListener bannerHidden_{};
};

}  // namespace game
