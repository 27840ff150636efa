/*
 * Works out what a time warp earns, plays a short count up to it and pays it when the dialog
 * closes. Show computes a new warp and ShowStoredOffer restores an uncollected one; both fill the
 * two reward fields and end in CountDown, which stores the debt, starts the tweens and opens the
 * dialog. Update copies the tweened values to the labels until OnWarpAnimationEnd takes over and
 * unlocks the button. Close pays from the reward fields, not from the counted values, and then
 * clears the stored debt.
 */
#include "game/ui/MessageBoxTimeWarp.h"

#include <cmath>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/services/Localization.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/BoostManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/FieldData.h"
#include "game/persistence/PendingRewards.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxTimeWarp::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  fieldData = &c.Get<FieldData>();
  resourceManager = &c.Get<ResourceManager>();
  boostManager = &c.Get<BoostManager>();
}

void MessageBoxTimeWarp::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  warp_ =
      ScopedListener(*eventManager, GameEvent::START_TIME_WARP, this, &MessageBoxTimeWarp::Show);
  loaded_ = ScopedListener(*eventManager, GameEvent::LOADNIG_COMPLETED, this,
                           &MessageBoxTimeWarp::ShowStoredOffer);
}

std::string MessageBoxTimeWarp::FormatTime(double seconds) {
  // Written as a negated comparison so that NaN becomes zero too, along with negative times.
  if (!(seconds > 0.0)) {
    seconds = 0.0;
  }
  const auto whole = static_cast<long long>(std::floor(seconds));
  char text[40];
  // For 3725.9 seconds, whole is 3725: 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds, so
  // "01:02:05".
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, (whole / 60) % 60,
                whole % 60);
  return text;
}

void MessageBoxTimeWarp::Show() {
  const double warp = boostManager->TimeWarp();
  // A warp bought while the last one still counts adds its crystals to those still owed, which
  // were paid for too.
  const double owedLife = open_ ? lifeCrystalsReward : 0.0;
  const double owedInanimate = open_ ? inanimateCrystalsReward : 0.0;
  // These lines overwrite the fields, which is why the owed amounts were read first. At 2 crystals
  // per second a warp of 3600 seconds gives 7200; with 500 still owed, the reward becomes 7700.
  lifeCrystalsReward = fieldData->GetProfitPerSecond(ElementType::Life) * warp;
  inanimateCrystalsReward = fieldData->GetProfitPerSecond(ElementType::Inanimate) * warp;
  lifeCrystalsReward += owedLife;
  inanimateCrystalsReward += owedInanimate;
  CountDown(warp);
}

void MessageBoxTimeWarp::ShowStoredOffer() {
  const std::optional<pending_rewards::TimeWarp> offer =
      pending_rewards::TimeWarpOffer(app().store());
  if (!offer) {
    return;
  }
  lifeCrystalsReward = offer->crystals.life;
  inanimateCrystalsReward = offer->crystals.inanimate;
  CountDown(offer->seconds);
}

void MessageBoxTimeWarp::CountDown(double seconds) {
  // Both rewards already include whatever was still owed, so this record holds the full debt and
  // not just the latest warp.
  pending_rewards::StoreTimeWarp(app().store(),
                                 {seconds, {inanimateCrystalsReward, lifeCrystalsReward}});
  lifeCrystalsShown = inanimateCrystalsShown = 0.0;
  timer = seconds;

  engine::TweenManager& tweens = app().tweens();
  // A warp arriving while the last one still counts: its tweens would end this count early.
  tweens.KillTweensOf(this);
  // The whole warp runs off within animationTime: with 2 seconds, a warp of 3600 drops by 1800
  // shown seconds per real second on average. SetTarget(this) is what lets KillTweensOf(this) find
  // these tweens when another warp arrives.
  tweens.To([this] { return timer; }, [this](double v) { timer = v; }, 0.0, animationTime)
      .SetTarget(this)
      .SetLink(gameObject())
      .OnComplete([this] { OnWarpAnimationEnd(); });
  tweens
      .To([this] { return lifeCrystalsShown; }, [this](double v) { lifeCrystalsShown = v; },
          lifeCrystalsReward, animationTime)
      .SetTarget(this)
      .SetLink(gameObject());
  tweens
      .To([this] { return inanimateCrystalsShown; },
          [this](double v) { inanimateCrystalsShown = v; }, inanimateCrystalsReward, animationTime)
      .SetTarget(this)
      .SetLink(gameObject());

  // Must be cleared before the Update call below, which otherwise returns without touching the
  // labels.
  animationEnded = false;
  if (collectButton != nullptr) {
    collectButton->interactable = false;
  }
  open_ = true;
  // The first frame already shows the full time and nothing counted yet.
  Update();
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxTimeWarp::Update() {
  if (animationEnded) {
    return;
  }
  if (buttonLabel != nullptr) {
    buttonLabel->SetText(FormatTime(timer));
  }
  if (lifeCrystalsLabel != nullptr) {
    lifeCrystalsLabel->SetText(DoubleExtension::ToShortenedString(lifeCrystalsShown));
  }
  if (inanimateCrystalsLabel != nullptr) {
    inanimateCrystalsLabel->SetText(DoubleExtension::ToShortenedString(inanimateCrystalsShown));
  }
}

void MessageBoxTimeWarp::OnWarpAnimationEnd() {
  // Stops Update from writing the time over the "collect" text set next.
  animationEnded = true;
  if (buttonLabel != nullptr) {
    buttonLabel->SetText(app().localization().Get("collect"));
  }
  // The last frame of the count shows the whole amounts.
  if (lifeCrystalsLabel != nullptr) {
    lifeCrystalsLabel->SetText(DoubleExtension::ToShortenedString(lifeCrystalsReward));
  }
  if (inanimateCrystalsLabel != nullptr) {
    inanimateCrystalsLabel->SetText(DoubleExtension::ToShortenedString(inanimateCrystalsReward));
  }
  if (collectButton != nullptr) {
    collectButton->interactable = true;
  }
}

void MessageBoxTimeWarp::Close() {
  // Only an open offer pays, so a second Close adds nothing. The full rewards are paid even if the
  // count has not finished.
  if (open_) {
    resourceManager->AddResourceValue(ElementType::Life, lifeCrystalsReward);
    resourceManager->AddResourceValue(ElementType::Inanimate, inanimateCrystalsReward);
    // In the same frame, so in the same commit, as the balances.
    pending_rewards::Clear(app().store(), pending_rewards::kTimeWarpKey);
  }
  open_ = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

}  // namespace game
