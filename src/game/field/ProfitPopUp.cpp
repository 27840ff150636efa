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
  if (gameObject().scene() == nullptr) {
    return;
  }
  engine::TweenManager& tweens = app().tweens();
  tweens.KillTweensOf(&transform());
  tweens.KillTweensOf(this);
}

float ProfitPopUp::TextWidth() const {
  return text != nullptr ? static_cast<float>(CountCodePoints(text->text())) * charWidth : 0.0f;
}

void ProfitPopUp::Show(ElementType type, double value) {
  gameObject().SetActive(true);
  KillRun();
  if (sprite != nullptr) {
    if (resourceManager != nullptr && sprites != nullptr) {
      sprite->sprite = sprites->Get(resourceManager->GetResourceIcon(type));
    }
    sprite->color = startColor;
  }
  if (text != nullptr) {
    text->color = startColor;
    text->SetText(DoubleExtension::ToShortenedString(value));
  }
  transform().localPosition = {};

  // The rise begins at once, so the pop-up is centred now rather than on its first frame.
  const float spriteWidth = sprite != nullptr ? sprite->bounds().width : 0.0f;
  transform().localPosition.x = -0.5f * (0.5f * spriteWidth + TextWidth());
  position = transform().localPosition;

  engine::TweenManager& tweens = app().tweens();
  tweens.LocalMoveY(transform(), kRise, time).SetEase(engine::Ease::OutSine);
  const float fadeDelay = time * 0.5f;
  if (sprite != nullptr) {
    engine::SpriteRenderer* renderer = sprite;
    tweens
        .ColorTo([renderer] { return renderer->color; },
                 [renderer](engine::Color c) { renderer->color = c; }, endColor, time)
        .SetDelay(fadeDelay)
        .SetEase(engine::Ease::OutSine)
        .SetTarget(this)
        .SetLink(gameObject());
  }
  if (text != nullptr) {
    engine::Text* label = text;
    tweens
        .ColorTo([label] { return label->color; }, [label](engine::Color c) { label->color = c; },
                 endColor, time)
        .SetDelay(fadeDelay)
        .SetEase(engine::Ease::OutSine)
        .SetTarget(this)
        .SetLink(gameObject());
  }
}
