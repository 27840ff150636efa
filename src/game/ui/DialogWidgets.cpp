/*
 * Keeps parts of a dialog in step with state set elsewhere by reading it again every frame, so
 * nobody has to notify them. The two look components copy colours in LateUpdate, and
 * DialogSafeArea lays out the dialog's rectangle and then scales the window's holder.
 */
#include "game/ui/DialogWidgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/HeaderFitter.h"

namespace game {

// Taken once: LateUpdate writes these colours back every frame, so a colour set on the image or
// label later does not last.
void ButtonDisabledLook::Awake() {
  if (image != nullptr) {
    imageColor_ = image->color;
  }
  if (label != nullptr) {
    labelColor_ = label->color;
  }
}

void ButtonDisabledLook::LateUpdate() {
  if (button == nullptr) {
    return;
  }
  const bool on = button->interactable;
  if (image != nullptr) {
    image->color = on ? imageColor_ : disabledImage;
  }
  if (label != nullptr) {
    label->color = on ? labelColor_ : disabledLabel;
  }
}

void FollowAlpha::LateUpdate() {
  if (source != nullptr && label != nullptr) {
    label->color.a = source->color.a;
  }
}

void DialogSafeArea::Inject(engine::Container& c) {
  screen_ = &c.Get<engine::Screen>();
}

void DialogSafeArea::Update() {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = engine::Canvas::Of(gameObject());
  if (rect == nullptr || canvas == nullptr) {
    return;
  }
  const engine::Vector2 canvasSize = canvas->rootSize();
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  if (screen_->height() > 0) {
    // Canvas units per screen pixel; the insets below are measured in pixels and converted with
    // it.
    const float units = canvasSize.y / static_cast<float>(screen_->height());
    const engine::Rect safe = screen_->safeArea();
    left = safe.x * units;
    bottom = safe.y * units;
    right = (static_cast<float>(screen_->width()) - safe.x - safe.width) * units;
    top = (static_cast<float>(screen_->height()) - safe.y - safe.height) * units;
    if (header != nullptr) {
      top += header->BannerPixels() * units;
    }
  }
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->pivot = {0.5f, 0.5f};
  // With stretched anchors the size is relative to the parent, so a negative value shrinks it.
  // Insets of 100 at the top and 40 at the bottom take 140 off the height and move the centre down
  // by 30.
  rect->sizeDelta = {-(left + right), -(top + bottom)};
  rect->SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});

  if (window == nullptr || holder == nullptr) {
    return;
  }
  const float freeWidth = canvasSize.x - left - right - 2.0f * kMargin;
  const float freeHeight = canvasSize.y - top - bottom - 2.0f * kMargin;
  const engine::Vector2 size = window->sizeDelta;
  const bool landscape = screen_->width() > screen_->height();
  const float largest = landscape ? kLandscapeScale : 1.0f;
  float scale = 1.0f;
  if (size.x > 0.0f && size.y > 0.0f) {
    // The tighter axis decides: 1016 free units for a window 1270 wide give 0.8 if the height
    // fits. The lower bound keeps the scale positive even when the insets leave no room.
    scale = std::clamp(std::min(freeWidth / size.x, freeHeight / size.y), 0.1f, largest);
  }
  holder->localScale = {scale, scale, 1.0f};
}

}  // namespace game
