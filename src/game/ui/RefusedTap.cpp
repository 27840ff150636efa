#include "game/ui/RefusedTap.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/services/AudioManager.h"

namespace game {

RefusedTap::RefusedTap() {
  sound_.variations = {kClip};
}

void RefusedTap::Play(engine::GameObject& row, engine::Text* price, AudioManager* audio) {
  engine::Scene* scene = row.scene();
  if (scene == nullptr) {
    return;
  }
  engine::TweenManager& tweens = scene->app().tweens();
  // A second tap during the first answer starts it over from the row's resting place.
  if (playing_) {
    restore_.Complete();
  }
  tweens.KillTweensOf(&row.transform(), /*complete=*/true);
  tweens
      .PunchPosition(row.transform(), {kShakeDistance, 0.0f, 0.0f}, kShakeTime, kShakeVibrato, 0.5f)
      .SetLink(row);
  price_ = price;
  if (price_ != nullptr) {
    priceColor_ = price_->color;
    price_->color = red;
  }
  playing_ = true;
  restore_ = tweens
                 .DelayedCall(kRedTime,
                              [this] {
                                // The row may have recoloured its price meanwhile (the balance
                                // changed); only the red set here is taken back.
                                if (price_ != nullptr && price_->color == red) {
                                  price_->color = priceColor_;
                                }
                                price_ = nullptr;
                                playing_ = false;
                              })
                 .SetLink(row);
  if (audio != nullptr) {
    audio->PlaySoundFX(&sound_);
  }
}

}  // namespace game
