/*
 * Assembles the game scene in one pass. Build links the scene's container to the app's, checks
 * that the configuration is there, then creates the objects in dependency order and notes the main
 * ones in out: skins, field view, shared element assets, currency records, pools and effects, and
 * the game manager that is wired to them. The container bindings come last. The helpers before
 * Build return prefab factories and animation clips, lambdas that outlive the call and run
 * whenever an object is made or a clip is played. The scene owns the objects; the pointers in
 * GameWorld own nothing.
 */
#include "game/scene/GameWorld.h"

#include "game/scene/FieldView.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/core/DefaultInstaller.h"
#include "game/core/Disabler.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/ResourceManager.h"
#include "game/economy/StoredTemporaryMultiplier.h"
#include "game/field/BuyTileAvailable.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/PayCell.h"
#include "game/field/Pool.h"
#include "game/field/ProfitPopUp.h"
#include "game/field/SpriteFromLibrary.h"
#include "game/field/TileAvailableIndicator.h"
#include "game/services/MaxAdProvider.h"
#include "game/services/SoundFX.h"
#include "game/services/WidgetSorter.h"
#include "game/shops/AdProviderShopAdverts.h"
#include "game/ui/ProgramAnimation.h"
#include "game/ui/SkinController.h"

namespace game {

namespace {

constexpr float kPopUpTime = 1.0f;
// The pop-up stays smaller than an element: its icon a third of a cell wide (the currency icons
// are 0.96 units), its amount 0.22 units high, so "12.35k" and the icon together fit in a cell.
constexpr float kPopUpIconScale = 0.3f;
// Six characters at 0.11 make 0.66 units for "12.35k"; with the icon's 0.96 x 0.3 = 0.288 that is
// about 0.95 units in all. Changing one of these values uses up that small margin.
constexpr float kPopUpTextHeight = 0.22f;
constexpr float kPopUpCharWidth = 0.11f;
constexpr int kPopUpSortingOrder = 7;
constexpr int kPayCellSortingOrder = 3;

template <class T>
T* Keep(std::vector<std::unique_ptr<ProgramAnimation>>& owner, std::unique_ptr<T> asset) {
  // The raw pointer is taken before the move, which leaves asset empty. It stays valid when the
  // vector grows, because only the unique_ptrs are relocated and not the objects they own.
  T* raw = asset.get();
  owner.push_back(std::move(asset));
  return raw;
}

SoundFX* KeepSound(std::vector<std::unique_ptr<SoundFX>>& owner, const char* clip) {
  auto fx = std::make_unique<SoundFX>();
  // The clip is the single variation, so there is no choice of sound to make when the effect
  // plays.
  fx->variations = {clip};
  SoundFX* raw = fx.get();
  owner.push_back(std::move(fx));
  return raw;
}

constexpr const char* kMergeBurstSprite = "fx_merge_burst";
constexpr const char* kTileAppearSprite = "fx_tile_appear";
constexpr float kMergeBurstTime = 0.45f;
// The bought cell rises from below into its place while the field's quick update shows the
// shore, and fades once the delayed redraw has laid the real tile under it.
constexpr float kTileRiseTime = 0.45f;
// Counted from the start of the clip, the rise ends at 0.45 s, the fade starts at 0.5 s and ends
// at 0.85 s. A delay shorter than kTileRiseTime would make the cell fade while it is still moving.
constexpr float kTileFadeDelay = 0.5f;
constexpr float kTileFadeTime = 0.35f;
constexpr float kTileStartScale = 0.6f;

// A burst that grows and fades out of the merged cell, then switches its object off so that its
// pool hands it out again.
void PlayMergeBurst(engine::GameObject& fx) {
  engine::Scene* scene = fx.scene();
  if (scene == nullptr) {
    return;
  }
  engine::TweenManager& tweens = scene->app().tweens();
  // A pooled object comes back at the 1.7 scale its last burst ended with, so each play starts
  // again from half size.
  fx.transform().localScale = {0.5f, 0.5f, 1.0f};
  tweens.KillTweensOf(&fx.transform());
  if (auto* renderer = fx.GetComponent<engine::SpriteRenderer>()) {
    // The previous fade left the alpha at 0; without this reset a reused burst would be invisible.
    renderer->color = engine::Color::White();
    tweens.KillTweensOf(renderer);
    tweens
        .Fade([renderer] { return renderer->color; },
              [renderer](engine::Color c) { renderer->color = c; }, 0.0f, kMergeBurstTime)
        .SetEase(engine::Ease::InQuad)
        .SetTarget(renderer)
        .SetLink(fx);
  }
  // The completion callback runs long after this function has returned, so it captures a plain
  // pointer by value.
  engine::GameObject* object = &fx;
  // Growth and fade share kMergeBurstTime, so the sprite has faded out by the time the object is
  // disabled. If one duration changes alone, the burst either vanishes while visible or lingers
  // unseen.
  tweens.Scale(fx.transform(), {1.7f, 1.7f, 1.0f}, kMergeBurstTime)
      .SetEase(engine::Ease::OutSine)
      .OnComplete([object] {
        if (auto* disabler = object->GetComponent<Disabler>()) {
          disabler->Disable();
        }
      });
}

// A bought cell rises into place, tinted for its kind, and fades once the field has drawn it.
engine::Animator::Clip TileAppearClip(engine::Color tint) {
  // The tint is captured by value, so the clip can be replayed any number of times after the
  // TileTints it came from is gone.
  return [tint](engine::GameObject& fx) {
    engine::Scene* scene = fx.scene();
    auto* renderer = fx.GetComponent<engine::SpriteRenderer>();
    if (scene == nullptr || renderer == nullptr) {
      return;
    }
    engine::TweenManager& tweens = scene->app().tweens();
    // Each edition has one such object, reused for every purchase. An earlier animation still
    // running must stop here, or its fade would end by switching the renderer off in the middle of
    // the new rise.
    tweens.KillTweensOf(&fx.transform());
    tweens.KillTweensOf(renderer);
    renderer->color = tint;
    renderer->SetEnabled(true);
    engine::Transform& t = fx.transform();
    t.localScale = {kTileStartScale, kTileStartScale, 1.0f};
    // The clip expects the object to stand at the cell's position plus kTileAppearOffset when it
    // starts; subtracting the offset gives the place to rise to. The position has to be read
    // before the move begins to change it.
    const engine::Vector3 cell = t.position() - FXManager::kTileAppearOffset;
    tweens.Scale(t, {1.0f, 1.0f, 1.0f}, kTileRiseTime).SetEase(engine::Ease::OutBack);
    tweens.Move(t, cell, kTileRiseTime).SetEase(engine::Ease::OutBack);
    // The fade runs from the tint to zero alpha and then disables the renderer, which returns the
    // effect to the resting state MakeTileAppearEffect gave it.
    tweens
        .Fade([renderer] { return renderer->color; },
              [renderer](engine::Color c) { renderer->color = c; }, 0.0f, kTileFadeTime)
        .SetDelay(kTileFadeDelay)
        .SetTarget(renderer)
        .SetLink(fx)
        .OnComplete([renderer] { renderer->SetEnabled(false); });
  };
}

engine::Prefab ElementPrefab(ElementAssets* assets) {
  // The factory keeps the assets pointer for as long as the pool keeps the factory, so the
  // ElementAssets component has to live at least that long. Each call builds a complete,
  // independent object tree.
  return [assets]() {
    auto root = std::make_unique<engine::GameObject>("Element");
    auto& renderer = root->AddComponent<engine::SpriteRenderer>();
    renderer.sortingOrder = Element::kRestingOrder;
    root->AddComponent<engine::BoxCollider>();
    auto& element = root->AddComponent<Element>();

    engine::GameObject& popUpObject = root->CreateChild("ProfitPopUp");
    popUpObject.transform().localScale = {kPopUpIconScale, kPopUpIconScale, 1.0f};
    auto& popUpRenderer = popUpObject.AddComponent<engine::SpriteRenderer>();
    popUpRenderer.sortingOrder = kPopUpSortingOrder;
    auto& label = popUpObject.AddComponent<engine::Text>();
    label.fontSize = 28;
    auto& popUp = popUpObject.AddComponent<ProfitPopUp>();
    // The references between label, pop-up and element point into objects owned by root. Returning
    // root moves just the owning pointer, so they stay valid.
    popUp.text = &label;
    popUp.startColor = engine::Color::White();
    // The same white with zero alpha: between the two colours nothing but the transparency
    // changes.
    popUp.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    popUp.time = kPopUpTime;
    popUp.charWidth = kPopUpCharWidth;
    popUp.textHeight = kPopUpTextHeight;

    element.profitPopUp = &popUp;
    // Elements share these assets instead of copying them, so changing a value on one asset
    // changes it for all elements made here.
    element.wobbleAnimation = assets->wobble;
    element.scaleUpAnimation = assets->scaleUp;
    element.scaleDownAnimation = assets->scaleDown;
    element.fallAnimation = assets->fall;
    element.jumpAnimation = assets->jump;
    element.moveSound = assets->moveSound;
    element.mergeSound = assets->mergeSound;
    element.chestDrop = assets->chestDrop;
    element.chestOpen = assets->chestOpen;
    element.destroyElement = assets->destroyElement;
    return root;
  };
}

engine::Prefab MergeEffectPrefab() {
  return [] {
    auto root = std::make_unique<engine::GameObject>("MergeFX");
    auto& renderer = root->AddComponent<engine::SpriteRenderer>();
    renderer.sortingOrder = Element::kFallingOrder;
    root->AddComponent<SpriteFromLibrary>().spriteName = kMergeBurstSprite;
    // PlayMergeBurst looks this component up when the burst ends. Without it the object would stay
    // enabled and not become available to the pool again.
    root->AddComponent<Disabler>();
    root->AddComponent<engine::Animator>().AddClip("Merge", PlayMergeBurst);
    return root;
  };
}

engine::Prefab PayCellPrefab() {
  return [] {
    // The field's tile layer draws the pay cell's look (addCellTile); the object only takes the
    // tap, so it has no renderer of its own.
    auto root = std::make_unique<engine::GameObject>("PayCell");
    root->AddComponent<engine::BoxCollider>();
    root->AddComponent<PayCell>();
    return root;
  };
}

// The tints of a bought cell, Grass and Ground, in each edition's colours.
struct TileTints {
  engine::Color green;
  engine::Color brown;
};
TileTints LumentaTints() {
  return {engine::Color::Hex(0x5FD3BF), engine::Color::Hex(0x5B84A8)};
}
TileTints BrimvaleTints() {
  return {engine::Color::Hex(0x9CCB52), engine::Color::Hex(0xA37B50)};
}

engine::Animator& MakeTileAppearEffect(engine::Scene& scene, engine::GameObject& parent,
                                       const char* name, const TileTints& tints) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  auto& renderer = object.AddComponent<engine::SpriteRenderer>();
  // The same order as the pay cell's constant, 3, which keeps the rising tile below the profit
  // pop-ups at 7.
  renderer.sortingOrder = kPayCellSortingOrder;
  // Off until a cell is bought: an effect at rest shows nothing.
  renderer.SetEnabled(false);
  object.AddComponent<SpriteFromLibrary>().spriteName = kTileAppearSprite;
  auto& animator = object.AddComponent<engine::Animator>();
  // The two clips run the same animation and differ in their tint alone; the names are what a
  // caller uses to choose between them.
  animator.AddClip("Green", TileAppearClip(tints.green));
  animator.AddClip("Brown", TileAppearClip(tints.brown));
  return animator;
}

}  // namespace

ElementAssets::ElementAssets() {
  // Each asset is set up through a local of its concrete type, then handed to Keep. The vector
  // takes ownership, the public field gets a plain base pointer, and the local is empty
  // afterwards.
  auto wobbleAsset = std::make_unique<WobbleAnimation>();
  wobbleAsset->scale = {0.15f, 0.15f, 0.0f};
  wobbleAsset->duration = 0.35f;
  wobble = Keep(animations_, std::move(wobbleAsset));

  auto up = std::make_unique<ScaleAnimation>();
  up->scale = {1.12f, 1.12f, 1.0f};
  up->time = 0.1f;
  scaleUp = Keep(animations_, std::move(up));

  auto down = std::make_unique<ScaleAnimation>();
  // Returns to exactly 1, undoing the 1.12 of scaleUp in the same 0.1 s.
  down->scale = engine::Vector3::One();
  down->time = 0.1f;
  scaleDown = Keep(animations_, std::move(down));

  auto fallAsset = std::make_unique<FallAnimation>();
  fallAsset->height = 2.0f;
  fall = Keep(animations_, std::move(fallAsset));

  auto jumpAsset = std::make_unique<JumpAnimation>();
  jumpAsset->target = {0.0f, 0.2f, 0.0f};
  jumpAsset->duration = 0.4f;
  jump = Keep(animations_, std::move(jumpAsset));

  moveSound = KeepSound(sounds_, GameWorld::kMoveClip);
  mergeSound = KeepSound(sounds_, GameWorld::kMergeClip);
  chestDrop = KeepSound(sounds_, GameWorld::kChestDropClip);
  chestOpen = KeepSound(sounds_, GameWorld::kChestOpenClip);
  destroyElement = KeepSound(sounds_, GameWorld::kDestroyClip);
}

ElementAssets::~ElementAssets() = default;

// The two failures leave different states. Without a GameConfig, out is untouched. When the skins
// cannot be read, out has been reset and holds just the skin controller, whose object is already
// in the scene, so a retry needs a fresh scene.
bool GameWorld::Build(engine::Scene& scene, const GameWorldOptions& options, GameWorld& out,
                      std::string& error) {
  engine::App& app = scene.app();
  // The parent must be set before the Resolve below, because GameConfig is bound in the project
  // container and is reached through it.
  scene.container().SetParent(&app.projectContainer());
  const GameConfig* config = scene.container().Resolve<GameConfig>();
  if (config == nullptr) {
    error = "scene: the game scene needs the settings (GameConfig) bound first";
    return false;
  }
  // Clears pointers left by an earlier Build, so that adProvider, for one, is null when adverts
  // are switched off.
  out = GameWorld{};

  // The edition first: every component that draws reads its current skin from the first frame.
  engine::GameObject& skinObject = scene.CreateObject("SkinController");
  out.skinController = &skinObject.AddComponent<SkinController>();
  if (!out.skinController->LoadSkins(app.resources(), error)) {
    return false;
  }
  out.skinController->skin = options.skin;
  engine::GameObject& fields = scene.CreateObject("Fields");
  // Skin and fields are both assigned before updateVisible, which applies the chosen edition to
  // the scene.
  out.skinController->fields = &fields.transform();
  out.skinController->updateVisible();

  // The grid, its drawer and layers, the camera and the cursor, under the edition's `fields`.
  const FieldView view = BuildFieldView(scene);
  out.fieldView = view;
  out.fieldGrid = view.grid;
  out.fieldDrawer = view.fieldDrawer;
  out.camera = view.camera;

  // Has to exist before the element pool: ElementPrefab copies the pointer when it is called, so
  // an assets pointer set later would not reach the factory.
  engine::GameObject& assetObject = scene.CreateObject("ElementAssets");
  out.assets = &assetObject.AddComponent<ElementAssets>();

  engine::GameObject& catalogue = scene.CreateObject("ElementDataManager");
  out.elementDataManager = &catalogue.AddComponent<ElementDataManager>();

  engine::GameObject& resources = scene.CreateObject("ResourceManager");
  out.resourceManager = &resources.AddComponent<ResourceManager>();
  // There is one record for each currency type. Balances are looked up by type, so a type without
  // a record here would be reported as 0 in analytics.
  out.resourceManager->resources.push_back(
      std::make_unique<Resource>(ElementType::Inanimate, kInanimateIcon));
  out.resourceManager->resources.push_back(
      std::make_unique<Resource>(ElementType::Life, kLifeIcon));

  engine::GameObject& poolObject = scene.CreateObject("ElementsPool");
  out.elementsPool = &poolObject.AddComponent<Pool>();
  // The prefab is set before the loop because the loop calls it. The default of nine objects
  // covers the cells of a fresh 3 x 3 field; a count of zero or less makes none up front.
  out.elementsPool->prefab = ElementPrefab(out.assets);
  for (int i = 0; i < options.pooledElements; ++i) {
    poolObject.AddChild(out.elementsPool->prefab());
  }

  engine::GameObject& fxObject = scene.CreateObject("FXManager");
  out.fxManager = &fxObject.AddComponent<FXManager>();
  // The effects of both editions are made whatever options.skin says, so neither pointer in
  // FXManager is null.
  out.fxManager->tileAppearFX_Lumenta =
      &MakeTileAppearEffect(scene, fxObject, "TileAppearFX", LumentaTints());
  out.fxManager->tileAppearFX_Brimvale =
      &MakeTileAppearEffect(scene, fxObject, "TileAppearFX_Brimvale", BrimvaleTints());
  engine::GameObject& mergePoolObject = scene.CreateObject("MergeFXPool", &fxObject);
  out.fxManager->mergeFXPool = &mergePoolObject.AddComponent<Pool>();
  out.fxManager->mergeFXPool->prefab = MergeEffectPrefab();
  for (int i = 0; i < options.pooledMergeEffects; ++i) {
    mergePoolObject.AddChild(out.fxManager->mergeFXPool->prefab());
  }

  engine::GameObject& managerObject = scene.CreateObject("GameManager");
  out.gameManager = &managerObject.AddComponent<GameManager>();
  out.gameManager->elementsPool = out.elementsPool;
  // The game manager receives the factory itself: no pay cell is made up front, unlike the pooled
  // elements and merge effects.
  out.gameManager->payCellElement = PayCellPrefab();
  out.gameManager->fieldGrid = out.fieldGrid;

  if (options.adverts) {
    out.adProvider = &scene.CreateObject("MaxAdProvider").AddComponent<MaxAdProvider>();
  }

  scene.CreateObject("BuyTileAvailable").AddComponent<BuyTileAvailable>();
  scene.CreateObject("StoredTemporaryMultiplier").AddComponent<StoredTemporaryMultiplier>();
  engine::GameObject& indicator = scene.CreateObject("TileAvailableIndicator");
  // The clip captures nothing and finds the tween manager through the object it is played on; on
  // an object outside a scene it does nothing.
  indicator.AddComponent<engine::Animator>().AddClip("Anim", [](engine::GameObject& o) {
    if (engine::Scene* s = o.scene()) {
      s->app().tweens().PunchScale(o.transform(), {0.2f, 0.2f, 0.0f}, 0.5f, 5, 0.3f);
    }
  });
  indicator.AddComponent<TileAvailableIndicator>();
  scene.CreateObject("WidgetSorter").AddComponent<WidgetSorter>();

  DefaultInstaller::InstallBindings(scene.container());
  // The shops reach the scene's ad provider through their narrow advert calls, unless the app
  // brings advert calls of its own.
  if (!scene.container().IsBound<ShopAdverts>()) {
    // The adapter is given the container and not out.adProvider, so this binding exists even when
    // adverts are off and that pointer is null.
    scene.container().BindMade<ShopAdverts>(
        [](engine::Container& c) { return std::make_unique<AdProviderShopAdverts>(c); });
  }
  return true;
}

}  // namespace game
