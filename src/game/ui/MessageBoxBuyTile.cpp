#include "game/ui/MessageBoxBuyTile.h"
#include "game/services/CheatManager.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cursor.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/services/AdProvider.h"
#include "game/services/CheatManager.h"
#include "game/shops/CrystalShop.h"
#include "game/ui/DialogBack.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"
#include "game/ui/SkinController.h"

namespace game {

namespace {
// From this level on, leaving the dialog may show an interstitial.
constexpr int32_t kInterstitialLevel = 2;
}  // namespace

void MessageBoxBuyTile::Inject(engine::Container& c) {
  gameManager = &c.Get<GameManager>();
  elementDataManager = &c.Get<ElementDataManager>();
  resourceManager = &c.Get<ResourceManager>();
  crystalShop = &c.Get<CrystalShop>();
  fieldData = &c.Get<FieldData>();
  eventManager = &c.Get<EventManager>();
  cursor = &c.Get<Cursor>();
  skinController = &c.Get<SkinController>();
  experienceManager = &c.Get<ExperienceManager>();
  sprites = &c.Get<engine::SpriteLibrary>();
  dialogStack = &c.Get<DialogStack>();
  input = &c.Get<engine::Input>();
  cheatManager = &c.Get<CheatManager>();
  // Without a provider the advert form gives nothing and leaving asks for no interstitial.
  adProvider = c.Resolve<AdProvider>();
}

void MessageBoxBuyTile::Awake() {
  messageBox = gameObject().GetComponent<MessageBox>();
  canvas = gameObject().GetComponent<engine::Canvas>();
  eventManager->StartListening(GameEvent::SHOW_BUY_TILE_MESSAGEBOX, this,
                               &MessageBoxBuyTile::ShowCrystalMode);
  eventManager->StartListening(GameEvent::SHOW_BUY_TILE_MESSAGEBOX_ADMODE, this,
                               &MessageBoxBuyTile::ShowAdMode);
}

void MessageBoxBuyTile::OnDestroy() {
  eventManager->StopListening(GameEvent::SHOW_BUY_TILE_MESSAGEBOX, this,
                              &MessageBoxBuyTile::ShowCrystalMode);
  eventManager->StopListening(GameEvent::SHOW_BUY_TILE_MESSAGEBOX_ADMODE, this,
                              &MessageBoxBuyTile::ShowAdMode);
  eventManager->StopListening(GameEvent::RESOURCE_VALUE_CHANGED, this,
                              &MessageBoxBuyTile::UpdateOKButtonState);
}

void MessageBoxBuyTile::Update() {
  if (BackPressedFor(messageBox, listening_, *input, *dialogStack)) {
    Close();
  }
}

std::function<void(bool)> MessageBoxBuyTile::EditionCallback() const {
  if (skinController->skin != SKINS::BRIMVALE) {
    return {};
  }
  return [gm = gameManager](bool free) { gm->BuyCellAndCreateNewPayCell(free); };
}

void MessageBoxBuyTile::ShowCrystalMode() {
  Show(EditionCallback(), false);
}

void MessageBoxBuyTile::ShowAdMode() {
  Show(EditionCallback(), true);
}

void MessageBoxBuyTile::Show(std::function<void(bool free)> callback, bool mode) {
  // Replaced on every opening by event, so an empty callback also clears one left from an earlier
  // opening.
  buyTileCallback = std::move(callback);
  Show(mode);
}

void MessageBoxBuyTile::Show(bool mode) {
  if (messageBox != nullptr) {
    // The selection cursor starts on the form's own button, not on the hidden one of the other.
    engine::Button* first = mode && buttonAd != nullptr ? buttonAd : buttonOk;
    if (first != nullptr) {
      messageBox->defaultButton = &first->gameObject();
    }
    messageBox->Show();
  }
  adMode = mode;
  const CellType next = fieldData->GetNextCellType();
  price = crystalShop->GetNextCellPrice();
  if (grassImage != nullptr) {
    grassImage->gameObject().SetActive(next == CellType::Grass);
  }
  if (priceLabel != nullptr) {
    priceLabel->SetText(DoubleExtension::ToShortenedString(price.value));
  }
  if (resourceImage != nullptr) {
    resourceImage->sprite = sprites->Get(resourceManager->GetResourceIcon(price.type));
  }
  UpdateOKButtonState();
  // Held once however often the dialog is shown: a repeated start only moves it to the end.
  eventManager->StartListening(GameEvent::RESOURCE_VALUE_CHANGED, this,
                               &MessageBoxBuyTile::UpdateOKButtonState);
  listening_ = true;
}

void MessageBoxBuyTile::UpdateOKButtonState() {
  if (buttonOk != nullptr) {
    buttonOk->gameObject().SetActive(!adMode);
  }
  if (buttonAd != nullptr) {
    buttonAd->gameObject().SetActive(adMode);
  }
  if (adMode) {
    return;
  }
  if (buttonOk != nullptr) {
    const double balance = resourceManager->GetResourceValue(price.type);
    buttonOk->interactable = CheatEnabled() || price.value <= balance;
  }
}

bool MessageBoxBuyTile::CheatEnabled() const {
  return cheatManager->cheatEnable;
}

void MessageBoxBuyTile::Close() {
  if (!listening_) {
    return;  // closed already: a second press while the window shrinks away
  }
  eventManager->StopListening(GameEvent::RESOURCE_VALUE_CHANGED, this,
                              &MessageBoxBuyTile::UpdateOKButtonState);
  listening_ = false;
  if (adProvider != nullptr && experienceManager->Level() >= kInterstitialLevel) {
    adProvider->ShowInterstitial(AdProvider::Placements::MESSAGE_BOX_BUY_TILE, false);
  }
  if (messageBox != nullptr) {
    messageBox->Close();
  }
}

void MessageBoxBuyTile::OK(bool free) {
  if (!listening_) {
    return;  // one purchase per opening, however often the button is pressed
  }
  Close();
  Buy(free);
}

void MessageBoxBuyTile::Buy(bool free) {
  if (buyTileCallback) {
    buyTileCallback(free);
    return;
  }
  crystalShop->BuyCell(free);
}

void MessageBoxBuyTile::Ad() {
  // Without a provider no video is ready: nothing is given and the dialog stays open.
  if (adProvider == nullptr) {
    return;
  }
  // The reward may arrive after the scene is gone; it must not reach a destroyed dialog.
  adProvider->OnRewardedVideoSuccess = [this, life = gameObject().lifetime()] {
    if (!life.expired()) {
      Give();
    }
  };
  adProvider->ShowRewardedVideo(AdProvider::Placements::MESSAGE_BOX_BUY_CELL);
}

void MessageBoxBuyTile::Give() {
  if (listening_) {
    OK(true);
    return;
  }
  // A video watched to its end pays what it promised, even when the dialog under it was closed
  // while it played.
  Buy(true);
}

}  // namespace game
