/*
 * Looks up a running scene's managers and interface components once, then answers questions about
 * them through small read-only methods. Attach stores raw pointers taken from the active scene and
 * its container, and the other methods follow them without a null check, except for the advert
 * network. Attach must therefore have returned true before anything else is called, and the scene
 * must outlive the probe's use. Answers are not cached: each call asks the managers afresh.
 */
#include "app/sim/GameProbe.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FieldData.h"
#include "game/services/AdProvider.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/MessageBoxCoinShop.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/ChestButton.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"
#include "platform/ads/LocalAdNetwork.h"

namespace app {

namespace {

// Goes through the roots in scene order and keeps the first match. Null means that no root's
// hierarchy yielded a T, which Attach turns into a failure.
template <class T>
T* FindComponent(engine::Scene& scene) {
  T* found = nullptr;
  for (const auto& root : scene.roots()) {
    if (found == nullptr) {
      found = root->GetComponentInChildren<T>(true);
    }
  }
  return found;
}

}  // namespace

// On failure the members filled so far keep their values, so a probe whose Attach returned false
// must not be used.
bool GameProbe::Attach(engine::App& a, platform::LocalAdNetwork* network, std::string& reason) {
  app = &a;
  adNetwork = network;
  scene = a.scenes().active();
  if (scene == nullptr) {
    reason = "simulate: no scene is running";
    return false;
  }
  engine::Container& c = scene->container();
  // Checked before the bindings below are fetched as references, so another kind of scene ends
  // here with a reason.
  gameManager = c.Resolve<game::GameManager>();
  if (gameManager == nullptr) {
    reason = "simulate: the game scene is not running";
    return false;
  }
  config = &c.Get<game::GameConfig>();
  field = &c.Get<game::FieldData>();
  resources = &c.Get<game::ResourceManager>();
  coins = &c.Get<game::CoinsManager>();
  experience = &c.Get<game::ExperienceManager>();
  boosts = &c.Get<game::BoostManager>();
  crystalShop = &c.Get<game::CrystalShop>();
  catalogue = &c.Get<game::ElementDataManager>();
  adProvider = c.Resolve<game::AdProvider>();
  tutorial = c.Resolve<game::TutorialManager>();
  chest = FindComponent<game::ChestButton>(*scene);
  crystalShopDialog = FindComponent<game::MessageBoxCrystalShop>(*scene);
  coinShopDialog = FindComponent<game::MessageBoxCoinShop>(*scene);
  if (chest == nullptr || crystalShopDialog == nullptr || coinShopDialog == nullptr ||
      tutorial == nullptr || adProvider == nullptr) {
    reason = "simulate: the game scene has no chest button, shops, tutorial or adverts";
    return false;
  }
  return true;
}

double GameProbe::Balance(game::ElementType type) const {
  return resources->GetResourceValue(type);
}

double GameProbe::IncomePerSecond(game::ElementType type) const {
  return field->GetProfitPerSecond(type) * static_cast<double>(boosts->TotalMultiplier());
}

int32_t GameProbe::MaxUnlocked(game::ElementType type) const {
  return catalogue->GetMaxUnlocked(type);
}

int32_t GameProbe::Cells() const {
  return field->GetNumberOfCells();
}

int32_t GameProbe::Elements() const {
  return static_cast<int32_t>(field->GetBusyCells().size());
}

std::vector<std::string> GameProbe::OpenDialogs() const {
  std::vector<std::string> names;
  engine::Container& c = scene->container();
  // A container that has not resolved a dialog stack yet gives an empty list.
  if (!c.IsResolved<game::DialogStack>()) {
    return names;
  }
  for (const game::MessageBox* box : c.Resolve<game::DialogStack>()->open()) {
    names.push_back(box->gameObject().name());
  }
  return names;
}

bool GameProbe::AdvertOnScreen() const {
  // A null network is allowed and means that no advert is showing.
  return adNetwork != nullptr && adNetwork->onScreen().kind != platform::LocalAdKind::None;
}

// Ranks are integers, so both thresholds mean at least 4: ranks 4 and 4 pass, 4 and 3 do not. A
// missing key reads as 0 and counts as not done.
bool GameProbe::ShopLessonPending() const {
  return app->store().GetInt("tutorial04", 0) != 1 &&
         MaxUnlocked(game::ElementType::Inanimate) >= 4 && MaxUnlocked(game::ElementType::Life) > 3;
}

bool GameProbe::CrystalShopAvailable() const {
  return MaxUnlocked(game::ElementType::Inanimate) >= 4 && MaxUnlocked(game::ElementType::Life) > 3;
}

std::string GameProbe::TutorialState() const {
  return tutorial->CurrentStateName();
}

}  // namespace app
