/*
 * Shows the element inside a bonus crate and lets the player take it as it is or, for a rewarded
 * video, one rank higher. Show, run by BONUS_CHEST_OPENED, picks up the selected element and
 * starts following the video events; Evolve goes through Close, which stops following them. The
 * flag open_ spans that period and keeps the crate from being opened or evolved twice. The
 * listener for the opening event is set up in Awake and stays in place between openings.
 */
#include "game/ui/MessageBoxBonusCrate.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/persistence/SaveLoad.h"
#include "game/ui/CloseButtonActivator.h"
#include "game/ui/DialogAds.h"
#include "game/ui/MessageBox.h"
#include "game/ui/ProgramAnimation.h"

namespace game {

void MessageBoxBonusCrate::Inject(engine::Container& c) {
  adProvider = c.Resolve<AdProvider>();
  gameManager = &c.Get<GameManager>();
  eventManager = &c.Get<EventManager>();
  elementDataManager = &c.Get<ElementDataManager>();
  sprites = &c.Get<engine::SpriteLibrary>();
  saveLoad = &c.Get<SaveLoad>();
}

void MessageBoxBonusCrate::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  opened_ = ScopedListener(*eventManager, GameEvent::BONUS_CHEST_OPENED, this,
                           &MessageBoxBonusCrate::Show);
}

void MessageBoxBonusCrate::Update() {
  if (buttonClose != nullptr) {
    buttonClose->UpdateTimer();
  }
}

void MessageBoxBonusCrate::Show() {
  if (buttonClose != nullptr) {
    buttonClose->Init();
  }
  // Read before the dialog opens: closing any dialog clears the selection.
  element = gameManager->SelectedElement();
  if (elementJumpAnimation != nullptr && elementIcon != nullptr) {
    elementJumpAnimation->Play(&elementIcon->transform());
  }
  open_ = true;
  if (messageBox != nullptr) {
    messageBox->Show();
  }
  // With no selection, or no data for its id, the icon and name keep what they showed before.
  const ElementDataItem* item =
      element != nullptr ? elementDataManager->GetElementData(element->id) : nullptr;
  if (item != nullptr) {
    if (elementIcon != nullptr) {
      elementIcon->sprite = sprites->Get(item->sprite);
    }
    if (elementName != nullptr) {
      elementName->SetText(app().localization().Get(item->key));
    }
  }
  videoLoaded_ = ScopedListener(*eventManager, GameEvent::REWARDED_VIDEO_LOADED, this,
                                &MessageBoxBonusCrate::UpdateButtonState);
  videoLoading_ = ScopedListener(*eventManager, GameEvent::REWARDED_VIDEO_STARTED_LOADING, this,
                                 &MessageBoxBonusCrate::UpdateButtonState);
  if (bonusChest != nullptr) {
    bonusChest->SetActive(true);
  }
  // The events only report later changes, so the state at opening is read once here.
  UpdateButtonState();
  // Each opening starts afresh: a video started in an earlier one does not hold back this one's
  // interstitial.
  dontShowInterstitial = false;
}

void MessageBoxBonusCrate::UpdateButtonState() {
  if (watchVideoButton != nullptr) {
    watchVideoButton->interactable =
        dialog_ads::RewardedVideoLoaded(adProvider) || dialog_ads::InterstitialLoaded(adProvider);
  }
}

void MessageBoxBonusCrate::WatchVideo() {
  if (!dialog_ads::RewardedVideoLoaded(adProvider)) {
    return;
  }
  // Set before the video is requested, so that the Close inside Evolve, or a close by the player
  // in the meantime, does not ask for an interstitial as well.
  dontShowInterstitial = true;
  dialog_ads::ShowRewardedVideo(adProvider, dialog_ads::Placements::MESSAGE_BOX_BONUS_CRATE,
                                [this, life = gameObject().lifetime()] {
                                  // The lifetime is tested first, since open_ can be read only
                                  // while the dialog exists. If the dialog was closed before the
                                  // reward came, Close has already opened the crate, and the
                                  // element keeps its rank.
                                  if (!life.expired() && open_) {
                                    Evolve();
                                  }
                                });
}

void MessageBoxBonusCrate::Close() {
  // Kept before the flag is cleared, because the unboxing and the interstitial below depend on it
  // and happen once per opening.
  const bool wasOpen = open_;
  open_ = false;
  if (bonusChest != nullptr) {
    bonusChest->SetActive(false);
  }
  videoLoaded_.Reset();
  videoLoading_.Reset();
  // The crate is opened once: a second close (a stray tap while it shrinks away) leaves the
  // element as it is.
  if (wasOpen && element != nullptr && element->box == BoxType::BONUS_CHEST) {
    element->Unbox();
  }
  if (messageBox != nullptr) {
    messageBox->Close();
  }
  if (wasOpen && !dontShowInterstitial) {
    dialog_ads::ShowInterstitial(adProvider, dialog_ads::Placements::MESSAGE_BOX_BONUS_CRATE);
  }
}

void MessageBoxBonusCrate::Evolve() {
  // Close clears open_, so the flag is copied first. Close also has to come before Evolution, so
  // that the element is out of its crate when its rank rises and the saves below store the final
  // state.
  const bool wasOpen = open_;
  Close();
  if (wasOpen && element != nullptr) {
    element->Evolution();
    saveLoad->SaveElements();
    saveLoad->SaveMaxUnlocked();
  }
}

}  // namespace game
