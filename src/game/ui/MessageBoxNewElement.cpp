/*
 * Presents a newly unlocked element with a headline, a picture and a name. Show opens the dialog
 * and then fills it within the same call, asking the data manager for the element because Show
 * itself receives no argument. Close may ask for an interstitial before it clears isShow and
 * closes the MessageBox.
 */
#include "game/ui/MessageBoxNewElement.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/services/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ExperienceManager.h"
#include "game/field/Cursor.h"
#include "game/field/ElementDataManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogAds.h"
#include "game/ui/MessageBox.h"

namespace game {

void MessageBoxNewElement::Inject(engine::Container& c) {
  adProvider = c.Resolve<AdProvider>();
  eventManager = &c.Get<EventManager>();
  elementDataManager = &c.Get<ElementDataManager>();
  audioManager = &c.Get<AudioManager>();
  cursor = &c.Get<Cursor>();
  experienceManager = &c.Get<ExperienceManager>();
  sprites = &c.Get<engine::SpriteLibrary>();
}

void MessageBoxNewElement::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  unlocked_ = ScopedListener(*eventManager, GameEvent::NEW_ELEMENT_UNLOCKED, this,
                             &MessageBoxNewElement::Show);
}

void MessageBoxNewElement::Show() {
  isShow = true;
  if (messageBox != nullptr) {
    messageBox->Show();
  }
  if (title != nullptr) {
    // Redraws until the headline differs from the last one: after 2, draws of 2, 2, 3 stop at 3
    // and look up new_element_title3. The limit on draws keeps the loop finite when there is only
    // one headline, and the last draw then stands.
    int index = 1;
    for (int draw = 0; draw < kTitleDraws; ++draw) {
      index = app().random().Range(1, TITLE_COUNT + 1);
      if (index != lastTitleIndex) {
        break;
      }
    }
    lastTitleIndex = index;
    title->SetText(app().localization().Get("new_element_title" + std::to_string(index)));
  }
  const ElementDataItem* item = elementDataManager->GetLastElementData();
  if (item != nullptr) {
    if (elementIcon != nullptr) {
      elementIcon->sprite = sprites->Get(item->sprite);
    }
    if (elementName != nullptr) {
      elementName->SetText(app().localization().Get(item->key));
    }
  }
}

void MessageBoxNewElement::Close() {
  // A second Close on a dialog already closed finds this false and asks for no further
  // interstitial.
  const bool wasShown = isShow;
  if (wasShown && experienceManager->Level() >= kInterstitialLevel) {
    dialog_ads::ShowInterstitial(adProvider, dialog_ads::Placements::MESSAGE_BOX_NEW_ELEMENT);
  }
  isShow = false;
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

}  // namespace game
