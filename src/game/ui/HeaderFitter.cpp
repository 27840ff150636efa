/*
 * Keeps the header's y in step with the screen and the banner by tweening it to a freshly computed
 * target. Screen and banner events end in FitOver, which takes the banner's height from
 * BannerPixels and the duration from its caller. useBannerOffset says whether a banner counts, and
 * slideLeft_ carries a running glide's remaining time from one fit to the next while LateUpdate
 * counts it down.
 */
#include "game/ui/HeaderFitter.h"

#include <algorithm>
#include <cassert>

#include "engine/ads/BannerMetrics.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MyDebug.h"
#include "game/services/AdProvider.h"
#include "game/ui/SafeAreaLayout.h"

namespace game {

void HeaderFitter::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
  adProvider = c.Resolve<AdProvider>();
}

void HeaderFitter::Awake() {
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  m_mainCanvas = engine::Canvas::Of(gameObject());
  assert(rectTransform && m_mainCanvas && "HeaderFitter needs a rectangle inside a canvas");
  m_canvasRectTransform =
      m_mainCanvas->rootCanvas()->gameObject().GetComponent<engine::RectTransform>();
  resized_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this, &HeaderFitter::Fit);
  bannerShown_ =
      ScopedListener(*eventManager, GameEvent::BANNER_SHOWN, this, &HeaderFitter::OnBannerShown);
  bannerHidden_ =
      ScopedListener(*eventManager, GameEvent::BANNER_HIDDEN, this, &HeaderFitter::OnBannerHidden);
  // Cleared before the first fit, so the banner takes room only once BANNER_SHOWN has arrived.
  useBannerOffset = false;
  Fit();
}

void HeaderFitter::LateUpdate() {
  opening_.Count(app().time().unscaledDeltaTime);
  // Runs on scaled time, unlike the opening count above, so it stands still whenever scaled time
  // does.
  slideLeft_ = std::max(0.0f, slideLeft_ - app().time().deltaTime);
}

float HeaderFitter::BannerFitTime() {
  return engine::BannerMetrics::kSlideSeconds;
}

void HeaderFitter::OnBannerShown() {
  engine::Log::Info("Banner on");
  // A banner that loads again while it shows moves nothing: no slide to wait for.
  const bool came = !useBannerOffset;
  useBannerOffset = true;
  FitOver(came && opening_.over() ? BannerFitTime() : kFitTime);
}

void HeaderFitter::OnBannerHidden() {
  engine::Log::Info("Banner off");
  // Read before the flag is cleared: a hide with no banner counted has nothing to glide for and
  // asks for kFitTime.
  const bool went = useBannerOffset;
  useBannerOffset = false;
  FitOver(went && opening_.over() ? BannerFitTime() : kFitTime);
}

void HeaderFitter::Fit() {
  FitOver(kFitTime);
}

void HeaderFitter::FitOver(float seconds) {
  // A fit while the header still glides with the banner (the banner's own load re-fitting, a
  // resize) goes on to the new place in the glide's time left, never at once.
  if (seconds < slideLeft_) {
    // With 0.3 s of glide left, a resize that asks for 0.01 s gets 0.3 s.
    seconds = slideLeft_;
  } else if (seconds > kFitTime) {
    // Plain fits ask for exactly kFitTime and so never start this countdown.
    slideLeft_ = seconds;
  }
  MyDebug::Log("Banner fit");
  const float canvasHeight = m_canvasRectTransform != nullptr
                                 ? m_canvasRectTransform->height()
                                 : safe_area::CanvasHeight(*m_mainCanvas);
  const float y = safe_area::HeaderY(*screen_, canvasHeight, BannerPixels());
  safe_area::FitSides(*rectTransform, *screen_, canvasHeight);
  // The tween's lambdas hold this bare pointer, so SetLink below ties the tween to the object that
  // owns the rectangle.
  engine::RectTransform* rect = rectTransform;
  app()
      .tweens()
      .AnchorPosY([rect] { return rect->anchoredPosition(); },
                  [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); }, y, seconds)
      .SetLink(gameObject())
      .SetTarget(rect);
}

float HeaderFitter::BannerPixels() const {
  if (!useBannerOffset) {
    return 0.0f;
  }
  // bannerHeight is tested before use because calling an empty std::function throws.
  return adProvider != nullptr ? adProvider->BannerHeight()
                               : (bannerHeight ? bannerHeight() : 0.0f);
}

}  // namespace game
