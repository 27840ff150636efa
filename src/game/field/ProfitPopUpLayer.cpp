/*
 * Draws amounts on a canvas at points given in world space. Each label is a pair of text objects,
 * the shadow as parent and the face as its child; callers hold only the face, and the other
 * methods reach the shadow through the face's parent. Show sets text and colour, while Place sets
 * position and size from the camera as it is at that moment, so it has to run again whenever the
 * camera or the point moves. Lengths go from world units through screen pixels to canvas units.
 */
#include "game/field/ProfitPopUpLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/field/FieldDrawer.h"
#include "game/ui/ReadableText.h"

namespace game {

void ProfitPopUpLayer::Inject(engine::Container& c) {
  screen_ = c.Resolve<engine::Screen>();
}

void ProfitPopUpLayer::Awake() {
  canvas_ = gameObject().GetComponent<engine::Canvas>();
}

namespace {

engine::Text& AddLabel(engine::GameObject& parent, const char* name) {
  engine::GameObject& o = parent.CreateChild(name);
  auto& rect = o.AddComponent<engine::RectTransform>();
  // With the pivot at the middle of the left edge, the anchored position is the text's left end,
  // whatever the width.
  rect.pivot = {0.0f, 0.5f};
  rect.sizeDelta = {0.0f, 0.0f};
  auto& text = o.AddComponent<engine::Text>();
  text.alignment = engine::TextAlignment::MiddleLeft;
  // Clear colour and font size 0: a new label draws nothing until Show has given it a colour and
  // Place a size.
  text.color = engine::Color::Clear();
  text.fontSize = 0;
  return text;
}

// The shadow is the label's parent, drawn first.
engine::Text* ShadowOf(const engine::Text& label) {
  engine::GameObject* parent = label.gameObject().parent();
  return parent != nullptr ? parent->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

engine::Text& ProfitPopUpLayer::MakeLabel() {
  engine::Text& shadow = AddLabel(gameObject(), "ProfitPopUpAmount");
  return AddLabel(shadow.gameObject(), "Face");
}

void ProfitPopUpLayer::Hide(engine::Text& label) {
  engine::Text* shadow = ShadowOf(label);
  engine::GameObject& top = shadow != nullptr ? shadow->gameObject() : label.gameObject();
  // Switching the shadow's object covers the face too, as its child. Only a change of state
  // reaches SetActive, so a pop-up may call this repeatedly.
  if (top.activeSelf()) {
    top.SetActive(false);
  }
}

void ProfitPopUpLayer::Show(engine::Text& label, const std::string& text, engine::Color color) {
  engine::Text* shadow = ShadowOf(label);
  engine::GameObject& top = shadow != nullptr ? shadow->gameObject() : label.gameObject();
  if (!top.activeSelf()) {
    top.SetActive(true);
  }
  // Comparing the face's text is enough, because the shadow's text is set together with it here.
  if (label.text() != text) {
    label.SetText(text);
    if (shadow != nullptr) {
      shadow->SetText(text);
    }
  }
  label.color = color;
  if (shadow != nullptr) {
    // The shadow fades with its label: at a label alpha of 0.5 it is drawn at 0.375.
    shadow->color = {0.0f, 0.0f, 0.0f, color.a * kShadowAlpha};
  }
}

float ProfitPopUpLayer::DrawnTextHeight(float height) const {
  // The size is tested as "not greater than zero" so that NaN is refused along with zero and
  // negative values, before it is used as a divisor.
  if (camera == nullptr || screen_ == nullptr || screen_->height() <= 0 ||
      !(camera->orthographicSize > 0.0f)) {
    return height;
  }
  // orthographicSize is half the height of the view: a screen 1920 pixels high at size 5 shows 10
  // world units, so 192 pixels each. A minimum of 24 pixels would then raise a height of 0.1 to
  // 0.125.
  const float pixelsPerWorldUnit =
      static_cast<float>(screen_->height()) / (2.0f * camera->orthographicSize);
  return std::max(height, readable_text::MinimumPixels(*screen_) / pixelsPerWorldUnit);
}

bool ProfitPopUpLayer::FieldBounds(engine::Rect& out) const {
  if (fieldDrawer == nullptr) {
    return false;
  }
  const engine::Rect drawn = fieldDrawer->DrawnWorldRect();
  if (!(drawn.width > 0.0f) || !(drawn.height > 0.0f)) {
    return false;
  }
  out = drawn;
  return true;
}

bool ProfitPopUpLayer::Place(engine::Text& label, engine::Vector3 left, float width,
                             float height) const {
  // Every check that can return false comes before the first write to the label, which is what
  // leaves it unchanged on failure.
  if (camera == nullptr || screen_ == nullptr || canvas_ == nullptr) {
    return false;
  }
  engine::Text* shadow = ShadowOf(label);
  auto* rect = label.gameObject().GetComponent<engine::RectTransform>();
  const float pixelsPerCanvasUnit = canvas_->scaleFactor(*screen_);
  if (rect == nullptr || !(pixelsPerCanvasUnit > 0.0f) || !(camera->orthographicSize > 0.0f)) {
    return false;
  }
  const float pixelsPerWorldUnit =
      static_cast<float>(screen_->height()) / (2.0f * camera->orthographicSize);
  // With 192 pixels per world unit and a scale factor of 2 this is 96.
  const float units = pixelsPerWorldUnit / pixelsPerCanvasUnit;  // canvas units per world unit
  const engine::Vector2 at = camera->WorldToScreenPoint(left, *screen_);
  // The label hangs from the canvas's centre, which sits on the screen's centre.
  const engine::Vector2 centre = screen_->size() * 0.5f;
  const engine::Vector2 position{(at.x - centre.x) / pixelsPerCanvasUnit,
                                 (at.y - centre.y) / pixelsPerCanvasUnit};
  // Raised before anything is derived from it, so font size, box height and shadow offset all
  // follow the height really drawn.
  height = DrawnTextHeight(height);
  // Rounded to the nearest whole size: 0.3 world units at 96 canvas units each is 28.8, so 29.
  const int fontSize = static_cast<int>(std::lround(height * units));
  // Wide and high enough that the amount never wraps; it is drawn from its left end.
  const engine::Vector2 size{width * units, height * units * 1.5f};
  const float offset = kShadowOffset * height * units;
  label.fontSize = fontSize;
  rect->sizeDelta = size;
  auto* shadowRect =
      shadow != nullptr ? shadow->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (shadowRect == nullptr) {
    rect->SetAnchoredPosition(position);
    return true;
  }
  // The face sits on the shadow's centre line, up and to the left of it.
  shadow->fontSize = fontSize;
  shadowRect->sizeDelta = size;
  shadowRect->SetAnchoredPosition({position.x + offset, position.y - offset});
  // Anchored to the left middle of the shadow's box, the face moves back by exactly what the
  // shadow was moved, so it lands on `position` itself. With an offset of 2 the shadow is at (x +
  // 2, y - 2) and the face at (-2, 2) from it.
  rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
  rect->SetAnchoredPosition({-offset, offset});
  return true;
}

}  // namespace game
