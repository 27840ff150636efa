/*
 * Registers the game scene's managers, shops and services with the container, some bound from the
 * scene and others built by factories. A factory asks the container for what it needs when it
 * runs, so a request for one kind can set off the making of others. AnalyticsManager is the knot
 * in this web: the field, shop, coins and experience factories ask for it, while its own factory
 * leaves out the coin shop, coins and experience, which write themselves into it later as raw
 * pointers.
 */
#include "game/core/DefaultInstaller.h"

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cursor.h"
#include "game/field/Drag.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/field/ProfitPopUpLayer.h"
#include "game/persistence/SaveLoad.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioLibrary.h"
#include "game/services/AudioManager.h"
#include "game/services/CheatManager.h"
#include "game/services/MaxAdProvider.h"
#include "game/services/VibrationManager.h"
#include "game/services/WidgetSorter.h"
#include "game/shops/CoinShop.h"
#include "game/shops/CrystalShop.h"
#include "game/shops/ShopAdverts.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/DialogStack.h"
#include "game/ui/SimpleMessageBox.h"
#include "game/ui/SkinController.h"

namespace game {

void DefaultInstaller::InstallBindings(engine::Container& container) {
  container.BindFromScene<GameManager>();
  container.BindMade<FieldData>([](engine::Container& c) {
    engine::App& app = c.scene()->app();
    // Get gives a reference, Resolve a pointer that the factories below test for null before they
    // dereference it.
    auto field = std::make_unique<FieldData>(c.Get<EventManager>(), c.Get<GameConfig>(),
                                             c.Resolve<GameManager>(), app.random(), app.tweens());
    // Assigned after construction, so FieldData's constructor cannot rely on it, and it may stay
    // null.
    field->analyticsManager = c.Resolve<AnalyticsManager>();
    return field;
  });
  container.BindFromScene<FieldDrawer>();
  container.BindFromScene<ElementDataManager>(/*eager=*/true);
  container.BindFromScene<ResourceManager>(/*eager=*/true);
  container.BindFromScene<FXManager>();
  container.BindFromScene<ProfitPopUpLayer>();
  container.BindMade<VibrationManager>([](engine::Container& c) {
    return std::make_unique<VibrationManager>(c.Get<EventManager>(), c.scene()->app());
  });
  // Eager like the audio and analytics managers, whose factories both ask for it.
  container.BindMade<EventManager>(/*eager=*/true);
  container.BindMade<SaveLoad>(&SaveLoad::Make);
  container.BindMade<AudioManager>(
      [](engine::Container& c) {
        return std::make_unique<AudioManager>(c.Get<EventManager>(), *c.scene(),
                                              c.Resolve<AudioLibrary>());
      },
      /*eager=*/true);
  container.BindFromActive<SimpleMessageBox>();
  container.BindFromActive<Cursor>();
  container.BindMade<CrystalShop>([](engine::Container& c) {
    auto shop = std::make_unique<CrystalShop>(&c.Get<ElementDataManager>());
    c.Inject(*shop);
    // Only the sink is handed over here; unlike the coin shop, this shop is not recorded in
    // AnalyticsManager. Without analytics it keeps whatever sink it was built with.
    if (auto* analytics = c.Resolve<AnalyticsManager>()) {
      shop->SetStatSink(analytics->StatSink());
    }
    return shop;
  });
  container.BindMade<ExperienceManager>([](engine::Container& c) {
    auto experience = std::make_unique<ExperienceManager>(c.Get<EventManager>(), c.Get<FieldData>(),
                                                          c.Get<BoostManager>());
    if (auto* analytics = c.Resolve<AnalyticsManager>()) {
      // The raw pointer stays valid after the return, because moving the unique_ptr leaves the
      // object where it is. It does not own the object, so it must not be used once the container
      // has let go of it.
      analytics->experienceManager = experience.get();
    }
    return experience;
  });
  container.BindMade<CoinsManager>([](engine::Container& c) {
    auto coins = std::make_unique<CoinsManager>(c.Get<EventManager>());
    // The link runs both ways: analytics can reach the coins, and the coins get its sink.
    if (auto* analytics = c.Resolve<AnalyticsManager>()) {
      analytics->coinsManager = coins.get();
      coins->SetStatSink(analytics->StatSink());
    }
    return coins;
  });
  container.BindMade<BoostManager>([](engine::Container& c) {
    return std::make_unique<BoostManager>(c.Get<EventManager>(), c.scene()->app().tweens());
  });
  container.BindMade<CoinShop>([](engine::Container& c) {
    // Asking for the coins makes them first if nothing has yet, so on such a request
    // analytics->coinsManager is filled before analytics->coinShop.
    auto shop = std::make_unique<CoinShop>(c.Get<GameConfig>(), c.Get<CoinsManager>(),
                                           c.Get<BoostManager>(), c.Get<EventManager>(),
                                           c.Resolve<ShopAdverts>());
    if (auto* analytics = c.Resolve<AnalyticsManager>()) {
      analytics->coinShop = shop.get();
    }
    return shop;
  });
  container.BindFromActive<CheatManager>();
  container.BindFromScene<SkinController>(/*eager=*/true);
  container.BindFromScene<WidgetSorter>(/*eager=*/true);
  // Asking for CoinsManager in this factory would go in a circle, since the coins factory asks for
  // AnalyticsManager. Whatever is added to the arguments must not resolve AnalyticsManager in its
  // own factory.
  container.BindMade<AnalyticsManager>(
      [](engine::Container& c) {
        // Made at once, so it is made from the kinds that are: the coin shop, the coins and
        // the experience are made on demand and hand themselves over when they are (below).
        return std::make_unique<AnalyticsManager>(
            c.Get<EventManager>(), c.Resolve<ElementDataManager>(), c.Get<GameConfig>(),
            /*coinShop=*/nullptr, /*experienceManager=*/nullptr, c.Resolve<ResourceManager>(),
            /*coinsManager=*/nullptr, c.scene()->app().analytics());
      },
      /*eager=*/true);
  container.BindFromActive<AdProvider, MaxAdProvider>();
  container.BindFromActive<TutorialManager>();
  // Scene-wide helpers of the field pieces: the one drag in progress and the shared sprites.
  container.BindMade<DragState>();
  container.BindMade<engine::SpriteLibrary>();
  // The dialogs on the screen, in the order they opened.
  container.BindMade<DialogStack>();
}

}  // namespace game
