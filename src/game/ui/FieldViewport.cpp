#include "game/ui/FieldViewport.h"

#include "engine/core/App.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/field/FieldDrawer.h"
#include "game/ui/HeaderFitter.h"
#include "game/ui/SafeAreaLayout.h"

namespace game {

void FieldViewport::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  screen_ = &c.Get<engine::Screen>();
}

void FieldViewport::Start() {
  bannerShown_ =
      ScopedListener(*eventManager, GameEvent::BANNER_SHOWN, this, &FieldViewport::Reframe);
  bannerHidden_ =
      ScopedListener(*eventManager, GameEvent::BANNER_HIDDEN, this, &FieldViewport::Reframe);
}

void FieldViewport::LateUpdate() {
  opening_.Count(app().time().unscaledDeltaTime);
}

void FieldViewport::Reframe() {
  if (fieldDrawer == nullptr) {
    return;
  }
  // While the game is on screen the banner comes in and the header slides with it; the field
  // settles into the room left in the camera's short glide, so nothing jumps (the first banner
  // comes the moment the first lessons end, in the middle of their celebration). A banner that
  // shows with the scene's first frame belongs to its opening layout, framed at once.
  const bool smooth = fieldDrawer->smoothCameraMovement;
  fieldDrawer->smoothCameraMovement = smooth && opening_.over();
  fieldDrawer->UpdateCameraPosition();
  fieldDrawer->smoothCameraMovement = smooth;
}

bool FieldViewport::FreeArea(engine::Rect& area) const {
  if (canvas == nullptr) {
    return false;
  }
  const float pixels = canvas->scaleFactor(*screen_);  // per canvas unit
  const engine::Rect safe = screen_->safeArea();
  float left = safe.x;
  float right = safe.x + safe.width;
  float bottom = safe.y;
  float top = safe.y + safe.height - (header != nullptr ? header->BannerPixels() : 0.0f);
  if (safe_area::IsLandscape(*screen_)) {
    left += leftWidth * pixels;
    right -= rightWidth * pixels;
  } else {
    top -= headerHeight * pixels;
    bottom += footerHeight * pixels;
  }
  const float gap = margin * pixels;
  left += gap;
  right -= gap;
  bottom += gap;
  top -= gap;
  if (right - left < 1.0f || top - bottom < 1.0f) {
    return false;
  }
  area = {left, bottom, right - left, top - bottom};
  return true;
}

}  // namespace game
