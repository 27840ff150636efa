/*
 * Watches the unlocked ranks and switches the button on once. Awake disables the picture and the
 * button and subscribes UpdateState to unlocks and to the end of loading; the first check that
 * passes enables both and ends the watch.
 */
#include "game/shops/CrystalShopButtonHider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/field/ElementDataManager.h"

namespace game {

void CrystalShopButtonHider::Inject(engine::Container& c) {
  elementDataManager = &c.Get<ElementDataManager>();
  eventManager = &c.Get<EventManager>();
}

void CrystalShopButtonHider::Awake() {
  using Self = CrystalShopButtonHider;
  unlocked_ =
      ScopedListener(*eventManager, GameEvent::NEW_ELEMENT_UNLOCKED, this, &Self::UpdateState);
  loaded_ = ScopedListener(*eventManager, GameEvent::LOADNIG_COMPLETED, this, &Self::UpdateState);
  // Hidden from the start: the check comes when loading completes.
  if (image != nullptr) {
    image->SetEnabled(false);
  }
  if (button != nullptr) {
    button->SetEnabled(false);
  }
}

void CrystalShopButtonHider::UpdateState() {
  if (shown_) {
    return;
  }
  // For whole indices both tests mean 4 or more: 4 and 3 keep the button hidden, 4 and 4 show it.
  const bool show = elementDataManager->GetMaxUnlocked(ElementType::Inanimate) >= kShownFrom &&
                    elementDataManager->GetMaxUnlocked(ElementType::Life) > kShownFrom - 1;
  if (image != nullptr) {
    image->SetEnabled(show);
  }
  if (button != nullptr) {
    button->SetEnabled(show);
  }
  if (!show) {
    return;
  }
  // Set before the event goes out, so a handler that leads back here returns at the top.
  shown_ = true;
  unlocked_.Reset();
  loaded_.Reset();
  eventManager->TriggerEvent(GameEvent::CRYSTAL_SHOP_AVAILABLE);
  scene().Destroy(*this);
}

}  // namespace game
