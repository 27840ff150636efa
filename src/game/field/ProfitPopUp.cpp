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
  resourceManager = c.Resolve<ResourceManager>();
  sprites = c.Resolve<engine::SpriteLibrary>();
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
}

void ProfitPopUp::KillRun() {
  rise_.Kill();
  fade_.Kill();
}

float ProfitPopUp::TextWidth() const {
  return text != nullptr ? static_cast<float>(CountCodePoints(text->text())) * charWidth : 0.0f;
}

void ProfitPopUp::Show(ElementType type, double value) {
  gameObject().SetActive(true);
  KillRun();
  // An element pays the same amount tick after tick, so the icon and the label are only
  // rebuilt when they change.
  if (sprite != nullptr) {
    if (resourceManager != nullptr && sprites != nullptr && (!hasIcon_ || iconType_ != type)) {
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
  position = transform().localPosition;

  engine::TweenManager& tweens = app().tweens();
  rise_ = tweens.LocalMoveY(transform(), kRise, time).SetEase(engine::Ease::OutSine);
  if (sprite == nullptr && text == nullptr) {
    return;
  }
  // Sprite and label fade alike, so one tween drives both colours.
  engine::SpriteRenderer* renderer = sprite;
  engine::Text* label = text;
  fade_ = tweens
              .ColorTo([renderer, label] { return renderer ? renderer->color : label->color; },
                       [renderer, label](engine::Color c) {
                         if (renderer != nullptr) {
                           renderer->color = c;
                         }
                         if (label != nullptr) {
                           label->color = c;
                         }
                       },
                       endColor, time)
              .SetDelay(time * 0.5f)
              .SetEase(engine::Ease::OutSine)
              .SetLink(gameObject());
}

float ProfitPopUp::SpriteWidth() const {
  if (sprite == nullptr || sprite->sprite == nullptr) {
    return 0.0f;
  }
  return sprite->sprite->worldSize().x * transform().lossyScale().x;
}
