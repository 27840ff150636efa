#include "game/field/ProfitPopUp.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/ResourceManager.h"
#include "game/field/ProfitPopUpLayer.h"

namespace game {

namespace {

// Code points of UTF-8 text: every byte that does not continue a sequence.
int CountCodePoints(const std::string& text) {
  int count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

}  // namespace

void ProfitPopUp::Inject(engine::Container& c) {
  resourceManager = &c.Get<ResourceManager>();
  sprites = &c.Get<engine::SpriteLibrary>();
  layer = &c.Get<ProfitPopUpLayer>();
}

void ProfitPopUp::Awake() {
  sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  if (sprite != nullptr) {
    sprite->color = endColor;
  }
  if (text != nullptr) {
    text->color = endColor;
  }
}

void ProfitPopUp::OnDisable() {
  KillRun();
  if (sprite != nullptr) {
    sprite->color = endColor;
  }
  if (text != nullptr) {
    text->color = endColor;
  }
  if (!layerLifetime_.expired() && amount_ != nullptr && text != nullptr) {
    ProfitPopUpLayer::Show(*amount_, text->text(), endColor);
    ProfitPopUpLayer::Hide(*amount_);
  }
}

engine::Text* ProfitPopUp::Amount() {
  if (amount_ == nullptr) {
    amount_ = &layer->MakeLabel();
    layerLifetime_ = layer->lifetime();
  }
  return layerLifetime_.expired() ? nullptr : amount_;
}

const engine::Text* ProfitPopUp::amountLabel() const {
  return layerLifetime_.expired() ? nullptr : amount_;
}

void ProfitPopUp::PlaceAmount(engine::Color color) {
  engine::Text* label = Amount();
  if (label == nullptr || text == nullptr) {
    return;
  }
  ProfitPopUpLayer::Show(*label, text->text(), color);
  // The amount starts where the icon ends, on the icon's middle.
  const engine::Vector3 at = transform().position();
  const float width = TextWidth();
  layer->Place(*label, {at.x + 0.5f * SpriteWidth(), at.y, at.z}, 2.0f * width, textHeight);
}

void ProfitPopUp::KillRun() {
  run_.Kill();
}

float ProfitPopUp::TextWidth() const {
  if (text == nullptr) {
    return 0.0f;
  }
  // Letters drawn larger than textHeight (the readable minimum) are as much wider.
  const float drawn = layer != nullptr ? layer->DrawnTextHeight(textHeight) : textHeight;
  const float grow = textHeight > 0.0f ? drawn / textHeight : 1.0f;
  return static_cast<float>(CountCodePoints(text->text())) * charWidth * grow;
}

void ProfitPopUp::KeepInsideField() {
  engine::Rect field;
  const engine::Transform* parent = transform().parent();
  if (layer == nullptr || parent == nullptr || !layer->FieldBounds(field)) {
    return;
  }
  // The icon is centred on the pop-up's position; the amount runs on from its right end.
  const float x = transform().position().x;
  const float left = x - 0.5f * SpriteWidth();
  const float right = x + 0.5f * SpriteWidth() + TextWidth();
  float shift = 0.0f;
  if (right > field.x + field.width) {
    shift = field.x + field.width - right;
  }
  if (left + shift < field.x) {
    shift = field.x - left;
  }
  const float scale = parent->lossyScale().x;
  if (shift != 0.0f && scale > 0.0f) {
    transform().localPosition.x += shift / scale;
  }
}

void ProfitPopUp::Show(ElementType type, double value) {
  gameObject().SetActive(true);
  KillRun();
  // An element pays the same amount tick after tick, so the icon and the label are only
  // rebuilt when they change.
  if (sprite != nullptr) {
    if (!hasIcon_ || iconType_ != type) {
      sprite->sprite = sprites->Get(resourceManager->GetResourceIcon(type));
      iconType_ = type;
      hasIcon_ = true;
    }
    sprite->color = startColor;
  }
  if (text != nullptr) {
    text->color = startColor;
    if (!hasValue_ || shownValue_ != value) {
      text->SetText(DoubleExtension::ToShortenedString(value));
      shownValue_ = value;
      hasValue_ = true;
    }
  }
  transform().localPosition = {};

  // The rise begins at once, so the pop-up is centred now rather than on its first frame.
  transform().localPosition.x = -0.5f * (0.5f * SpriteWidth() + TextWidth());
  KeepInsideField();
  position = transform().localPosition;
  PlaceAmount(startColor);

  // One tween runs the whole show; Place gives the rise and the fade each their own curve.
  // A pop-up per paying element makes this the hot path of an income tick.
  const float length = time * (1.0f + kFadeDelay);
  run_ = app()
             .tweens()
             .To([] { return 0.0f; }, [this](float elapsed) { Place(elapsed); }, length, length)
             .SetEase(engine::Ease::Linear)
             .SetRate(rate)
             .SetLink(gameObject());
}

void ProfitPopUp::Place(float elapsed) {
  const bool instant = !(time > 0.0f);
  const float rise = instant ? 1.0f : engine::Evaluate(engine::Ease::OutSine, elapsed / time);
  const float fade =
      instant ? 1.0f
              : engine::Evaluate(engine::Ease::OutSine, (elapsed - kFadeDelay * time) / time);
  transform().localPosition.y = kRise * rise;
  const engine::Color c = fade >= 1.0f
                              ? endColor
                              : engine::Color{engine::Lerp(startColor.r, endColor.r, fade),
                                              engine::Lerp(startColor.g, endColor.g, fade),
                                              engine::Lerp(startColor.b, endColor.b, fade),
                                              engine::Lerp(startColor.a, endColor.a, fade)};
  if (sprite != nullptr) {
    sprite->color = c;
  }
  if (text != nullptr) {
    text->color = c;
  }
  PlaceAmount(c);
  if (rise >= 1.0f && fade >= 1.0f && amount_ != nullptr && !layerLifetime_.expired()) {
    // Faded out: kept, off the layer, for the next payout.
    ProfitPopUpLayer::Hide(*amount_);
  }
}

float ProfitPopUp::SpriteWidth() const {
  if (sprite == nullptr || sprite->sprite == nullptr) {
    return 0.0f;
  }
  return sprite->sprite->worldSize().x * transform().lossyScale().x;
}

}  // namespace game
