/*
 * Runs one row of the crystal shop. Start hands the row to its commodity and routes button taps to
 * the commodity's Buy. The four mode methods record the mode and switch the price, advert and lock
 * parts to match it, so a row changes its look through them alone. While the row is LOCKED, Update
 * re-reads the commodity's reason at intervals. Destroy passes the end on to the commodity once,
 * and only if Start had initialised it.
 */
#include "game/shops/CrystalShopItem.h"
#include "game/core/MyDebug.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AudioManager.h"
#include "game/shops/Commodity.h"
#include "game/shops/ICrystalShopCommodity.h"

namespace game {

CrystalShopItem::CrystalShopItem() = default;
CrystalShopItem::~CrystalShopItem() = default;

void CrystalShopItem::Inject(engine::Container& c) {
  audioManager = c.Resolve<AudioManager>();
}

void CrystalShopItem::Refuse() {
  refused_.Play(gameObject(), priceLabel, audioManager);
}

void CrystalShopItem::Start() {
  tutorialMode = false;
  // The commodity has to be in place before Start runs: one assigned later would never get its
  // Init from here.
  if (commodity != nullptr) {
    commodity->Init(*this);
  }
  if (button != nullptr) {
    // The commodity is looked up at each tap, and destroyed_ stops a tap that arrives after
    // Destroy from reaching a good that has already shut down.
    button->onClick.AddListener([this] {
      if (commodity != nullptr && !destroyed_) {
        commodity->Buy();
      }
    });
  }
  // Set last, because Destroy uses it to tell whether the commodity was initialised and so has
  // anything to end.
  isInited = true;
}

void CrystalShopItem::Destroy() {
  if (destroyed_) {
    return;
  }
  // Set before the commodity is called, so a nested or repeated Destroy returns at the top.
  destroyed_ = true;
  MyDebug::Log("CrystalShopItem: Destroy");
  if (commodity != nullptr && isInited) {
    commodity->Destroy();
  }
}

// Accepts null, so the mode methods can pass optional parts without checks, and leaves an object
// alone that is already in the wanted state.
void CrystalShopItem::SetActive(engine::GameObject* object, bool active) {
  if (object != nullptr && object->activeSelf() != active) {
    object->SetActive(active);
  }
}

void CrystalShopItem::Update() {
  if (mode != ShopElementMode::LOCKED || lockedLabel == nullptr) {
    return;
  }
  // Unscaled time keeps the countdown moving while game time is slowed or stopped.
  const double now = app().time().unscaledTime;
  if (now < nextReasonCheck_) {
    return;
  }
  // A check at 10.0 s sets the next one for 10.25 s. The field starts at 0, so the first locked
  // frame refreshes without waiting.
  nextReasonCheck_ = now + kReasonCheckInterval;
  RefreshLockedReason();
}

void CrystalShopItem::RefreshLockedReason() {
  if (lockedLabel == nullptr) {
    return;
  }
  // In any mode but LOCKED, or without a commodity, the reason is empty, which hides the label and
  // puts the lock in its lone place.
  const std::string reason =
      mode == ShopElementMode::LOCKED && commodity != nullptr ? commodity->LockedReason() : "";
  if (lockedLabel->text() != reason) {
    lockedLabel->SetText(reason);
  }
  const bool shown = !reason.empty();
  SetActive(&lockedLabel->gameObject(), shown);
  if (lockedIcon != nullptr) {
    if (auto* rect = lockedIcon->GetComponent<engine::RectTransform>()) {
      rect->SetAnchoredPosition(shown ? lockBesideReason : lockAlone);
    }
  }
}

void CrystalShopItem::LockedMode() {
  // Has to come before RefreshLockedReason below, which reads mode and would otherwise find no
  // reason to show.
  mode = ShopElementMode::LOCKED;
  if (button != nullptr) {
    button->interactable = false;
  }
  SetActive(priceLabel ? &priceLabel->gameObject() : nullptr, false);
  SetActive(priceIcon ? &priceIcon->gameObject() : nullptr, false);
  SetActive(adIcon, false);
  SetActive(lockedIcon, true);
  RefreshLockedReason();
}

void CrystalShopItem::AdMode() {
  mode = ShopElementMode::FOR_AD;
  if (button != nullptr) {
    button->interactable = true;
  }
  SetActive(priceLabel ? &priceLabel->gameObject() : nullptr, false);
  SetActive(priceIcon ? &priceIcon->gameObject() : nullptr, false);
  SetActive(adIcon, true);
  SetActive(lockedIcon, false);
  if (lockedLabel != nullptr) {
    SetActive(&lockedLabel->gameObject(), false);
  }
}

void CrystalShopItem::FreeMode() {
  mode = ShopElementMode::FREE;
  if (button != nullptr) {
    button->interactable = true;
  }
  if (priceLabel != nullptr) {
    SetActive(&priceLabel->gameObject(), true);
    priceLabel->SetText(app().localization().Get("free"));
    // The label spreads over the hidden icon's place: its left offset mirrors its right one.
    if (auto* rect = priceLabel->gameObject().GetComponent<engine::RectTransform>()) {
      // With the anchored x at 20, width 100 and pivot 0.5, the edges are -30 and 70. The left
      // edge moves to -70, the width grows to 140 and x becomes 0. A second call finds -70 and 70
      // and changes nothing.
      const engine::Vector2 at = rect->anchoredPosition();
      const float left = at.x - rect->sizeDelta.x * rect->pivot.x;
      const float right = at.x + rect->sizeDelta.x * (1.0f - rect->pivot.x);
      if (left != -right) {
        const float newLeft = -right;
        // The width is written first, since the position on the next line is worked out from the
        // new width.
        rect->sizeDelta.x = right - newLeft;
        rect->SetAnchoredPosition({newLeft + rect->sizeDelta.x * rect->pivot.x, at.y});
      }
    }
  }
  SetActive(priceIcon ? &priceIcon->gameObject() : nullptr, false);
  // The advert mark is left as it was.
  SetActive(lockedIcon, false);
  if (lockedLabel != nullptr) {
    SetActive(&lockedLabel->gameObject(), false);
  }
}

void CrystalShopItem::NormalMode() {
  mode = ShopElementMode::NORMAL;
  if (button != nullptr) {
    button->interactable = true;
  }
  SetActive(priceLabel ? &priceLabel->gameObject() : nullptr, true);
  SetActive(priceIcon ? &priceIcon->gameObject() : nullptr, true);
  SetActive(adIcon, false);
  SetActive(lockedIcon, false);
  if (lockedLabel != nullptr) {
    SetActive(&lockedLabel->gameObject(), false);
  }
}

void CrystalShopItem::ShowCommodity(const Commodity* shown, engine::SpriteLibrary* sprites) {
  // With no commodity the row keeps whatever label and picture it already has.
  if (shown == nullptr) {
    return;
  }
  if (label != nullptr) {
    label->SetText(app().localization().Get(shown->title_key));
  }
  if (icon != nullptr && sprites != nullptr) {
    // The row's picture frame sizes it, like the element rows' pictures, whatever the art's
    // pixel size.
    icon->sprite = sprites->Get(shown->icon);
  }
}

}  // namespace game
