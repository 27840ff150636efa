#pragma once

#include "engine/ads/BannerMetrics.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/EventManager.h"

namespace engine {
class Canvas;
class Screen;
}  // namespace engine

namespace game {

class FieldDrawer;
class HeaderFitter;

// The part of the screen the field may use, so that the camera frames the whole field where no
// HUD covers it: the safe area, less the advert banner while one shows, less the HUD's bands. In
// portrait the header takes a band at the top and the footer one at the bottom; in landscape the
// HUD stands in two columns, one at each side, and the field takes the height between them.
//
// Sits on the HUD canvas; the HUD builder sets the bands (canvas units, as the HUD lays them
// out) and hands it to the field drawer, which asks for the area whenever it frames the field.
// The area is worked out from the screen and the layout numbers rather than read off the HUD's
// rectangles, so it is right at once, while the header still glides into place.
class FieldViewport : public engine::Component {
 public:
  // Set in the scene: HUD canvas units.
  float headerHeight = 0.0f;         // portrait: the band under the top of the safe area
  float footerHeight = 0.0f;         // portrait: the band over the bottom of the safe area
  float leftWidth = 0.0f;            // landscape: the column at the left of the safe area
  float rightWidth = 0.0f;           // landscape: the column at the right
  float margin = 0.0f;               // kept free between the field and the HUD or the screen's edge
  engine::Canvas* canvas = nullptr;  // the HUD canvas those units belong to
  const HeaderFitter* header = nullptr;  // tells whether a banner shows, and how high
  FieldDrawer* fieldDrawer = nullptr;    // reframed, gliding, when the banner comes or goes

  EventManager* eventManager = nullptr;  // injected, required

  void Inject(engine::Container& c) override;
  // Listens for the banner after every fitter has woken, so the header has taken the banner
  // into account before the field is reframed.
  void Start() override;
  // Counts the scene's opening (BannerMetrics::kOpeningSeconds): after it the field glides to
  // make room for a banner.
  void LateUpdate() override;

  // The free area in screen pixels (lower-left origin). False, leaving `area` alone, without a
  // screen or a canvas, or when the HUD leaves no room at all.
  bool FreeArea(engine::Rect& area) const;

 private:
  void Reframe();

  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
  engine::BannerOpening opening_{};
  ScopedListener bannerShown_{};
  ScopedListener bannerHidden_{};
};

}  // namespace game
