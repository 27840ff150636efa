/*
 * Offers a level-up reward, keeps it in the store while it is pending, and pays it once, plain or
 * doubled. Show takes the amounts from the experience manager and ShowStoredOffer takes them from
 * the store; both hand over to Present, which saves the offer, fills the labels and opens. Give
 * and GiveX2 leave through Pay and then Close, in that order, because Pay works only while isShow
 * is set and Close clears it. The video listeners live from Present to Close.
 */
#include "game/ui/MessageBoxLevelUp.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/services/Localization.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/persistence/PendingRewards.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/DialogAds.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxLevelUp::Inject(engine::Container& c) {
  adProvider = c.Resolve<AdProvider>();
  eventManager = &c.Get<EventManager>();
  experienceManager = &c.Get<ExperienceManager>();
  resourceManager = &c.Get<ResourceManager>();
  coinsManager = &c.Get<CoinsManager>();
}

void MessageBoxLevelUp::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  levelUp_ = ScopedListener(*eventManager, GameEvent::LEVEL_UP, this, &MessageBoxLevelUp::Show);
  loaded_ = ScopedListener(*eventManager, GameEvent::LOADNIG_COMPLETED, this,
                           &MessageBoxLevelUp::ShowStoredOffer);
}

void MessageBoxLevelUp::Update() {
  if (buttonClose != nullptr) {
    buttonClose->UpdateTimer();
  }
}

void MessageBoxLevelUp::Show() {
  // Present and Pay both read these fields, so what is stored, shown and paid comes from one
  // reading of the rewards.
  lifeCrystalsReward = experienceManager->GetLevelUpResourceReward(ElementType::Life);
  inanimateCrystalsReward = experienceManager->GetLevelUpResourceReward(ElementType::Inanimate);
  coinsReward = experienceManager->GetLevelUpCoinsReward();
  Present(experienceManager->Level());
}

void MessageBoxLevelUp::ShowStoredOffer() {
  const std::optional<pending_rewards::LevelUp> offer =
      pending_rewards::LevelUpOffer(app().store());
  if (!offer) {
    return;
  }
  lifeCrystalsReward = offer->crystals.life;
  inanimateCrystalsReward = offer->crystals.inanimate;
  coinsReward = offer->coins;
  Present(offer->level);
}

void MessageBoxLevelUp::Present(int32_t level) {
  isShow = true;
  if (buttonClose != nullptr) {
    buttonClose->Init();
  }
  // Inanimate crystals go first and life second; both are doubles, so a swap would compile and
  // hand back the wrong amounts on the next start.
  pending_rewards::StoreLevelUp(
      app().store(), {level, {inanimateCrystalsReward, lifeCrystalsReward}, coinsReward});
  if (lifeCrystalsAmount != nullptr) {
    lifeCrystalsAmount->SetText(DoubleExtension::ToShortenedString(lifeCrystalsReward));
  }
  if (inanimateCrystalsAmount != nullptr) {
    inanimateCrystalsAmount->SetText(DoubleExtension::ToShortenedString(inanimateCrystalsReward));
  }
  if (coinsAmount != nullptr) {
    coinsAmount->SetText(std::to_string(coinsReward));
  }
  if (levelLabel != nullptr) {
    levelLabel->SetText(app().localization().Get("level_up_level") + " " + std::to_string(level));
  }
  // A second show re-registers the same listeners: each stays registered once.
  videoLoaded_ = ScopedListener(*eventManager, GameEvent::REWARDED_VIDEO_LOADED, this,
                                &MessageBoxLevelUp::UpdateButtonState);
  videoLoading_ = ScopedListener(*eventManager, GameEvent::REWARDED_VIDEO_STARTED_LOADING, this,
                                 &MessageBoxLevelUp::UpdateButtonState);
  // The events report only later changes, so the button's first state has to be read here.
  UpdateButtonState();
  if (messageBox != nullptr) {
    messageBox->Show();
  }
}

void MessageBoxLevelUp::UpdateButtonState() {
  if (btnX2 != nullptr) {
    btnX2->interactable = dialog_ads::RewardedVideoLoaded(adProvider);
  }
}

void MessageBoxLevelUp::ShowAd() {
  if (!dialog_ads::RewardedVideoLoaded(adProvider)) {
    return;
  }
  // A success that arrives after the dialog was closed (or is gone) must not pay a second time.
  dialog_ads::ShowRewardedVideo(adProvider, dialog_ads::Placements::LEVEL_UP,
                                [this, life = gameObject().lifetime()] {
                                  // The lifetime is tested first because isShow is read through
                                  // this, which dangles once the object is gone.
                                  if (!life.expired() && isShow) {
                                    GiveX2();
                                  }
                                });
}

void MessageBoxLevelUp::ShowInterstitial() {
  if (!isShow) {
    return;
  }
  const int32_t level = experienceManager->Level();
  engine::KeyValueStore& store = app().store();
  // Only 1 means the request was raised; any other stored value is read as the default 0.
  const bool rated = store.GetInt(kRateMeKey, 0) == 1;
  // With no request raised yet, level 2 only pays, level 4 may show an interstitial first, and
  // level 5 skips this branch to ask for a rating. Once the key is 1, level 5 and above come
  // through here as well.
  if (rated || level < kRateMeLevel) {
    if (level >= kInterstitialLevel && dialog_ads::InterstitialLoaded(adProvider)) {
      dialog_ads::ShowInterstitial(adProvider, dialog_ads::Placements::LEVEL_UP);
    }
    Give();
    return;
  }
  // Stored before the event goes out, so later level-ups take the branch above.
  store.SetInt(kRateMeKey, 1);
  Give();
  eventManager->TriggerEvent(GameEvent::SHOW_RATE_ME_DLG);
}

// Multiplies the offer by factor, so 40 life crystals pay 80 at factor 2. isShow stays set here:
// each caller must follow with Close, or a second call would pay again.
void MessageBoxLevelUp::Pay(int32_t factor, const char* itemId) {
  // Paid once per opening: a second tap while the dialog shrinks away finds it closed.
  if (!isShow) {
    return;
  }
  resourceManager->AddResourceValue(ElementType::Life, lifeCrystalsReward * factor);
  resourceManager->AddResourceValue(ElementType::Inanimate, inanimateCrystalsReward * factor);
  coinsManager->AddValue(static_cast<double>(coinsReward) * factor, "level_up", itemId);
  // In the same frame, so in the same commit, as the balances.
  pending_rewards::Clear(app().store(), pending_rewards::kLevelUpKey);
}

void MessageBoxLevelUp::Give() {
  Pay(1, "level_up");
  Close();
}

void MessageBoxLevelUp::GiveX2() {
  Pay(2, "level_up_2x");
  Close();
}

void MessageBoxLevelUp::StopListeningForVideos() {
  videoLoaded_.Reset();
  videoLoading_.Reset();
}

void MessageBoxLevelUp::Close() {
  // Closing without taking the reward gives up the stored offer too. When the dialog is not open
  // the store is left alone, so a stray Close cannot wipe an offer still waiting to be shown.
  if (isShow) {
    pending_rewards::Clear(app().store(), pending_rewards::kLevelUpKey);
  }
  StopListeningForVideos();
  isShow = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

}  // namespace game
