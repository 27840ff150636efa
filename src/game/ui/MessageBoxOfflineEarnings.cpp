/*
 * Offers the crystals earned while the player was away and pays them once, at one, two or three
 * times the amount. Show reads the earnings, stops if both are too small, and otherwise fills the
 * dialog, stores the offer and sets open_. Each way of taking the reward goes through Pay and then
 * Close, since Pay does nothing once Close has cleared open_. Doubling follows a rewarded video's
 * success, and tripling is bought with coins.
 */
#include "game/ui/MessageBoxOfflineEarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/ElementDataManager.h"
#include "game/persistence/PendingRewards.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/DialogAds.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxOfflineEarnings::Inject(engine::Container& c) {
  adProvider = c.Resolve<AdProvider>();
  eventManager = &c.Get<EventManager>();
  elementDataManager = &c.Get<ElementDataManager>();
  resourceManager = &c.Get<ResourceManager>();
  coinsManager = &c.Get<CoinsManager>();
  experienceManager = &c.Get<ExperienceManager>();
}

void MessageBoxOfflineEarnings::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  give_ = ScopedListener(*eventManager, GameEvent::GIVE_OFFLINE_EARNINGS, this,
                         &MessageBoxOfflineEarnings::Show);
}

void MessageBoxOfflineEarnings::Update() {
  if (buttonClose != nullptr) {
    buttonClose->UpdateTimer();
  }
}

void MessageBoxOfflineEarnings::Show() {
  if (buttonClose != nullptr) {
    buttonClose->Init();
  }
  lifeCrystalsEarnings = resourceManager->GetResourceEarningsValue(ElementType::Life);
  inanimateCrystalsEarnings = resourceManager->GetResourceEarningsValue(ElementType::Inanimate);
  // Both families must fall short for the dialog to stay away; if one reaches the threshold, the
  // other is shown and paid too, however small. Returning here leaves open_, the listeners and the
  // store as they were.
  if (lifeCrystalsEarnings < kThreshold && inanimateCrystalsEarnings < kThreshold) {
    return;
  }
  if (lifeCrystalsAmount != nullptr) {
    lifeCrystalsAmount->SetText(DoubleExtension::ToShortenedString(lifeCrystalsEarnings));
  }
  if (inanimateCrystalsAmount != nullptr) {
    inanimateCrystalsAmount->SetText(DoubleExtension::ToShortenedString(inanimateCrystalsEarnings));
  }
  videoLoaded_ = ScopedListener(*eventManager, GameEvent::REWARDED_VIDEO_LOADED, this,
                                &MessageBoxOfflineEarnings::UpdateButtonState);
  videoLoading_ = ScopedListener(*eventManager, GameEvent::REWARDED_VIDEO_STARTED_LOADING, this,
                                 &MessageBoxOfflineEarnings::UpdateButtonState);
  UpdateButtonState();
  ShowTimeAway();
  open_ = true;
  // Stored with the play time of this frame: from now until the player takes it, a kill or a
  // quit leaves the offer to the next start instead of losing it.
  pending_rewards::StoreOfflineEarnings(app().store(),
                                        {inanimateCrystalsEarnings, lifeCrystalsEarnings});
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

std::string MessageBoxOfflineEarnings::AwayText(double seconds, const engine::Localization& texts) {
  // Rounding to whole minutes comes before the split, so 3,599 seconds become 60 minutes and read
  // as 1 hour, not as 60 minutes. Negative input counts as zero.
  const auto minutes = static_cast<int64_t>(std::llround(std::max(0.0, seconds) / 60.0));
  const int64_t days = minutes / (24 * 60);
  const int64_t hours = (minutes / 60) % 24;
  const int64_t rest = minutes % 60;
  const auto part = [&texts](int64_t n, const char* unit) {
    return std::to_string(n) + " " + texts.Get(unit);
  };
  // At most two units appear, and a zero second unit is dropped. 93,600 seconds are 1,560 minutes,
  // which gives 1 day and 2 hours; 1,485 minutes are 1 day and 45 minutes, which reads as 1 day
  // alone.
  if (days > 0) {
    return hours > 0 ? part(days, "unit_days") + " " + part(hours, "unit_hours")
                     : part(days, "unit_days");
  }
  if (hours > 0) {
    return rest > 0 ? part(hours, "unit_hours") + " " + part(rest, "unit_minutes")
                    : part(hours, "unit_hours");
  }
  // Reached only below one hour; 20 seconds round to 0 minutes and are raised to 1.
  return part(std::max<int64_t>(rest, 1), "unit_minutes");
}

void MessageBoxOfflineEarnings::ShowTimeAway() {
  const double away = resourceManager->offlineTime();
  const engine::Localization& texts = app().localization();
  if (awayLabel != nullptr) {
    const bool known = away > 0.0;
    if (known) {
      awayLabel->SetText(texts.Get("offline_away") + " " + AwayText(away, texts));
    }
    awayLabel->gameObject().SetActive(known);
  }
  if (cappedLabel != nullptr) {
    cappedLabel->gameObject().SetActive(away > 0.0 && ResourceManager::OfflineCapped(away));
  }
}

void MessageBoxOfflineEarnings::UpdateButtonState() {
  if (btnX2 != nullptr) {
    btnX2->interactable = true;
  }
  if (btnX3 != nullptr) {
    // Enough coins and a level strictly above the limit are both needed; at the limit itself the
    // button stays hidden. The state is worked out only on opening and on video events, so GiveX3
    // checks the coins again.
    const bool coin = coinsManager->Coins() >= kTripleCost;
    const bool level = experienceManager->Level() > kTripleAboveLevel;
    btnX3->SetActive(coin && level);
  }
}

void MessageBoxOfflineEarnings::ShowAd() {
  // No readiness check: an unready video ends in the provider's failure path, which pays nothing.
  dialog_ads::ShowRewardedVideo(adProvider, dialog_ads::Placements::OFFLINE_EARNINGS,
                                [this, life = gameObject().lifetime()] {
                                  // The lifetime check must come first: reading open_ through this
                                  // is invalid after the object is gone.
                                  if (!life.expired() && open_) {
                                    GiveX2();
                                  }
                                });
}

void MessageBoxOfflineEarnings::Pay(double factor) {
  // Paid once per opening: a second tap while the dialog shrinks away finds it closed.
  if (!open_) {
    return;
  }
  resourceManager->AddResourceValue(ElementType::Life, lifeCrystalsEarnings * factor);
  resourceManager->AddResourceValue(ElementType::Inanimate, inanimateCrystalsEarnings * factor);
  // In the same frame, so in the same commit, as the balances.
  pending_rewards::Clear(app().store(), pending_rewards::kOfflineEarningsKey);
}

void MessageBoxOfflineEarnings::Give() {
  Pay(1.0);
  Close();
}

void MessageBoxOfflineEarnings::GiveX2() {
  Pay(2.0);
  Close();
}

void MessageBoxOfflineEarnings::GiveX3() {
  // The button is hidden without a coin, but a tap must never take the balance below zero.
  if (!open_ || coinsManager->Coins() < kTripleCost) {
    return;
  }
  // open_ had to be checked before this line, because Pay skips a closed dialog and the coins
  // would be gone for nothing. Earnings of 200 then pay 600.
  coinsManager->SetCoins(coinsManager->Coins() - kTripleCost);
  Pay(3.0);
  Close();
}

void MessageBoxOfflineEarnings::Close() {
  // After a payment the key is already cleared; the case that matters is a plain close, which
  // gives up the offer so the next start does not bring it back.
  if (open_) {
    pending_rewards::Clear(app().store(), pending_rewards::kOfflineEarningsKey);
  }
  videoLoaded_.Reset();
  videoLoading_.Reset();
  open_ = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

}  // namespace game
