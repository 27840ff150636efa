/*
 * Plays the composed game scene through simulated touches and checks the field, the bus events,
 * the payouts and what the drawer shows. Load must come first, since it builds the scene and fills
 * the pointers the tests read; one Run(kFrame) then starts the managers. Pointer calls only feed
 * the input object, and the app's input hook turns them into touches during a later step, so each
 * press, move or release is followed by a frame. A spawned element arrives as a falling chest, so
 * the tests let it land and tap it open before they drag it.
 */
#include "game/scene/GameWorld.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../economy/EventLog.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsInstaller.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Element.h"
#include "game/field/ElementDataManager.h"
#include "game/field/FXManager.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/field/Pool.h"
#include "game/field/ProfitPopUp.h"
#include "game/ui/SkinController.h"

using namespace game;

namespace {

// Every step uses this fixed length, so a test's timing is a count of frames and does not depend
// on the machine's speed.
constexpr float kFrame = 1.0f / 60.0f;

using EventRecorder = economy_test::EventLog;

// The headless game scene as the app runs it: loaded through the scene manager, stepped by the
// app, touched through the input system and the camera.
class GameWorldTest : public ::testing::Test {
 protected:
  // Returns void because the ASSERT_ macros can only be used in functions that return nothing.
  // Order matters: the settings are loaded before they are bound, and the project container is
  // filled before the scene is built.
  void Load(SKINS skin) {
    app.resources().AddRoot(MERGEGAME_ASSET_DIR);
    std::string error;
    ASSERT_TRUE(settings.Load(app.resources(), std::string(SkinFileName(skin)), error)) << error;
    settings.InstallBindings(app.projectContainer());
    // Seeded before the scene is built, so random choices made during building and play repeat
    // from run to run.
    app.random().Seed(7);
    // Build reports success through this captured flag, because the registered callback runs
    // inside LoadSceneNow and its result is needed here afterwards.
    bool built = false;
    app.scenes().Register(1, "game", [&](engine::Scene& s) {
      GameWorldOptions options;
      options.skin = skin;
      built = GameWorld::Build(s, options, game, error);
    });
    app.scenes().LoadSceneNow(1);
    ASSERT_TRUE(built) << error;
    scene = app.scenes().active();
    // The camera exists only once Build has filled in game. It gets the same screen that ScreenOf
    // and the input hook use, so a point computed by a test hits the element it was computed from.
    game.camera->SetScreen(&screen);
    app.SetInputHook([this] { input.Dispatch(*scene, game.camera, screen); });
    bus = &scene->container().Get<EventManager>();
    field = &scene->container().Get<FieldData>();
  }

  // Rounds to the nearest whole frame: 0.7 s gives 42 steps and kFrame gives exactly one. The
  // added half keeps a float quotient just below a whole number from losing a frame.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      app.Step(kFrame);
    }
  }

  engine::Vector2 ScreenOf(const Element& e) const {
    return game.camera->WorldToScreenPoint(e.transform().position(), screen);
  }

  // Press and release go out in separate frames, two in all. The position is computed again for
  // the release, so it follows the element should it have moved in between.
  void TapOn(const Element& e) {
    input.PointerDown(0, ScreenOf(e));
    Run(kFrame);
    input.PointerUp(0, ScreenOf(e));
    Run(kFrame);
  }

  // Both points are taken before the press, so the path stays fixed while the dragged element
  // moves along it.
  void DragOnto(const Element& from, const Element& to) {
    DragBetween(ScreenOf(from), ScreenOf(to));
  }

  // Presses at a and moves to b over several frames, as a finger does: the drag starts once the
  // pointer has left the press by more than the threshold.
  void DragBetween(engine::Vector2 a, engine::Vector2 b) {
    input.PointerDown(0, a);
    Run(kFrame);
    // Six equal moves, one per frame; the last has a factor of 6/6 and lands on b, where the
    // release follows. With the press and release frames a drag lasts 8 frames, about 0.13 s.
    for (int i = 1; i <= 6; ++i) {
      input.PointerMove(0, a + (b - a) * (static_cast<float>(i) / 6.0f));
      Run(kFrame);
    }
    input.PointerUp(0, b);
    Run(kFrame);
  }

  // Uses EXPECT_TRUE because a function returning a reference cannot use ASSERT_TRUE. The result
  // is whatever lastCreatedElement points at, so it has to be read before another element is
  // created.
  Element& Spawn(ElementId id) {
    EXPECT_TRUE(game.gameManager->NewElement(id, BoxType::CHEST));
    return *game.gameManager->lastCreatedElement;
  }

  // Declared before app and therefore destroyed after it, so the settings outlive the container
  // they were installed into.
  SettingsInstaller settings;
  engine::App app;
  engine::Screen screen{540, 960};
  engine::Input input;
  GameWorld game;
  engine::Scene* scene = nullptr;
  EventManager* bus = nullptr;
  FieldData* field = nullptr;
};

TEST_F(GameWorldTest, ChestsLandAreUnpackedByTapsMergeAndPay) {
  Load(SKINS::LUMENTA);
  Run(kFrame);  // the managers start, loading builds a fresh field, the income clock runs
  ASSERT_EQ(field->GetNumberOfCells(), 9);
  // Created after the first frame, so events raised while the field is being set up do not enter
  // the log.
  EventRecorder log(
      *bus, {GameEvent::ELEMENT_CREATED, GameEvent::CHEST_LANDED, GameEvent::ELEMENT_UNBOXED,
             GameEvent::NEW_ELEMENT_UNLOCKED, GameEvent::MERGE, GameEvent::ELEMENT_MOVED,
             GameEvent::RESOURCE_VALUE_CHANGED});
  const ElementId spark{ElementType::Inanimate, 0};

  Element& first = Spawn(spark);
  EXPECT_TRUE(first.isFalling);
  Run(0.7f);
  EXPECT_FALSE(first.isFalling);
  TapOn(first);
  EXPECT_EQ(first.Box(), BoxType::NONE);

  Element& second = Spawn(spark);
  ASSERT_NE(&second, &first);
  Run(0.7f);
  TapOn(second);
  EXPECT_EQ(second.Box(), BoxType::NONE);
  // Remembered before the drag, because the merge takes second off the field and its old cell must
  // then be found empty.
  Cell* secondCell = second.startCell;

  // The dragged element is the one used up: second is deactivated, while first stays in its cell
  // and rises from index 0 to 1.
  DragOnto(second, first);
  EXPECT_FALSE(second.gameObject().activeSelf());
  EXPECT_EQ(secondCell->element, nullptr);
  EXPECT_EQ(first.Index(), 1);
  EXPECT_EQ(first.startCell->element, &first);

  // The first payout comes one income period after the start, swept over a second.
  Run(game.gameManager->config->profitPeriod + 1.0f - 1.6f);
  EXPECT_DOUBLE_EQ(game.resourceManager->GetResourceValue(ElementType::Inanimate), 2.05);
  // The exact list also proves absences: ELEMENT_MOVED is recorded but must not appear for a
  // merging drag, and the swept payout raises its change event once. The unlock comes before
  // MERGE.
  EXPECT_EQ(
      log.events,
      (std::vector<GameEvent>{
          GameEvent::ELEMENT_CREATED, GameEvent::CHEST_LANDED, GameEvent::ELEMENT_UNBOXED,
          GameEvent::ELEMENT_CREATED, GameEvent::CHEST_LANDED, GameEvent::ELEMENT_UNBOXED,
          GameEvent::NEW_ELEMENT_UNLOCKED, GameEvent::MERGE, GameEvent::RESOURCE_VALUE_CHANGED}));
  EXPECT_TRUE(first.profitPopUp->gameObject().activeSelf());
  EXPECT_EQ(first.profitPopUp->text->text(), DoubleExtension::ToShortenedString(2.05));
}

TEST_F(GameWorldTest, AChestIsNotDraggedButADraggedElementMoves) {
  Load(SKINS::LUMENTA);
  Run(kFrame);
  Element& chest = Spawn({ElementType::Life, 2});
  Run(0.7f);
  Cell* home = chest.startCell;
  Cell* free = field->GetRandomFreeCell();
  ASSERT_NE(free, nullptr);
  // A drag on a packed element moves nothing; its release still unpacks it.
  const engine::Vector2 from = ScreenOf(chest);
  const engine::Vector2 to =
      game.camera->WorldToScreenPoint(game.gameManager->CellWorldPosition(free->position), screen);
  DragBetween(from, to);
  Run(0.3f);
  EXPECT_EQ(home->element, &chest);
  EXPECT_EQ(chest.Box(), BoxType::NONE);

  // The same path again, now that the element is unpacked. The first drag left it at home, so the
  // old from point still hits it.
  DragBetween(from, to);
  // The final position is compared exactly, so the element must have come to rest in its new cell.
  Run(0.3f);
  EXPECT_EQ(home->element, nullptr);
  EXPECT_EQ(free->element, &chest);
  EXPECT_EQ(chest.transform().position(), game.gameManager->CellWorldPosition(free->position));
}

// The drawer shows what a drag is about: the selection mark over a cell, equal elements lit on
// a press, the destroy icon beside the field.
TEST_F(GameWorldTest, DraggingShowsTheSelectionTheHighlightAndTheDestroyIcon) {
  Load(SKINS::LUMENTA);
  Run(kFrame);
  app.store().SetInt("tutorial_complete", 1);
  EventRecorder log(*bus, {GameEvent::ASK_TO_DESTROY_ELEMENT, GameEvent::ELEMENT_DESTROYED});
  Element& seed = Spawn({ElementType::Life, 1});
  Element& twin = Spawn({ElementType::Life, 1});
  Element& spark = Spawn({ElementType::Inanimate, 0});
  Run(0.7f);
  for (Element* e : {&seed, &twin, &spark}) {
    TapOn(*e);
  }
  FieldDrawer& drawer = *game.fieldDrawer;
  // Tilemap rows run opposite to field rows, so y is negated: the cell at (1, 2) is drawn on tile
  // (1, -2, 0).
  const auto tileOf = [](const Cell* c) {
    return engine::Vector3Int{c->position.x, -c->position.y, 0};
  };

  // Taken while seed still lies in its cell; later moves are measured from this point.
  const engine::Vector2 from = ScreenOf(seed);
  const engine::Vector2 beside =
      game.camera->WorldToScreenPoint(game.gameManager->CellWorldPosition({-2, 1, 0}), screen);
  input.PointerDown(0, from);
  Run(kFrame);
  // A press alone lights the equal element; the pressed one is left out.
  EXPECT_TRUE(drawer.similarElementsHighlightTilemap->HasTile(tileOf(twin.startCell)));
  EXPECT_FALSE(drawer.similarElementsHighlightTilemap->HasTile(tileOf(seed.startCell)));
  const engine::Vector2 overTwin = ScreenOf(twin);
  for (int i = 1; i <= 4; ++i) {
    input.PointerMove(0, from + (overTwin - from) * (static_cast<float>(i) / 4.0f));
    Run(kFrame);
  }
  EXPECT_EQ(drawer.selectionTilemap->tileCount(), 1u);
  EXPECT_FALSE(drawer.destroyIconSpriteRenderer->enabled());
  // Continues the same drag without a release, from the twin's cell out to column -2, which is off
  // the field.
  for (int i = 1; i <= 6; ++i) {
    input.PointerMove(0, overTwin + (beside - overTwin) * (static_cast<float>(i) / 6.0f));
    Run(kFrame);
  }
  EXPECT_EQ(drawer.selectionTilemap->tileCount(), 0u);
  EXPECT_TRUE(drawer.destroyIconSpriteRenderer->enabled());
  // During the drag the icon is a child of the dragged element and so travels with it.
  EXPECT_EQ(drawer.destroyIconTransform->parent(), &seed.transform());
  input.PointerUp(0, beside);
  Run(kFrame);
  // Rank 1 waits for the destroy question, with the icon left beside it.
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::ASK_TO_DESTROY_ELEMENT}));
  EXPECT_EQ(drawer.similarElementsHighlightTilemap->tileCount(), 0u);
  EXPECT_EQ(drawer.destroyIconTransform->parent(), nullptr);
  EXPECT_TRUE(drawer.destroyIconSpriteRenderer->enabled());
  EXPECT_EQ(drawer.destroyIconTransform->position().x, seed.transform().position().x);
  // Takes the place of a refusal: nothing here answers the question, and the icon goes only after
  // the element is back in its cell.
  seed.ReturnToStartCell();
  Run(0.3f);
  EXPECT_FALSE(drawer.destroyIconSpriteRenderer->enabled());

  // Rank 0 goes at once.
  DragBetween(ScreenOf(spark), beside);
  EXPECT_EQ(log.events, (std::vector<GameEvent>{GameEvent::ASK_TO_DESTROY_ELEMENT,
                                                GameEvent::ELEMENT_DESTROYED}));
  EXPECT_FALSE(spark.gameObject().activeSelf());
  EXPECT_FALSE(drawer.destroyIconSpriteRenderer->enabled());
}

// Runs the same composition check once per skin, reusing the loading and stepping of
// GameWorldTest.
class GameWorldEditionTest : public GameWorldTest, public ::testing::WithParamInterface<SKINS> {};

TEST_P(GameWorldEditionTest, ComposesTheEditionsPieces) {
  Load(GetParam());
  Run(kFrame);
  engine::Container& c = scene->container();
  EXPECT_EQ(c.Resolve<GameManager>(), game.gameManager);
  EXPECT_EQ(c.Resolve<FXManager>(), game.fxManager);
  EXPECT_EQ(game.gameManager->fieldData, field);
  EXPECT_EQ(game.fxManager->tileAppearFX, GetParam() == SKINS::LUMENTA
                                              ? game.fxManager->tileAppearFX_Lumenta
                                              : game.fxManager->tileAppearFX_Brimvale);
  EXPECT_EQ(game.elementsPool->objects.size(), 9u);
  // Entry 1 of the skin's data holds the Life elements, so its size must match the count the data
  // manager reports.
  EXPECT_EQ(game.elementDataManager->GetElementsCount(ElementType::Life),
            static_cast<int32_t>(game.skinController->currentSkin->data[1].elements.size()));
  // The merge burst hands its object back to the pool once played.
  game.fxManager->ShowMergeFX({1, 1, 0});
  // Looks at the last object of the pool, so the check depends on the burst being served from
  // there. It is active at once and inactive again within half a second.
  EXPECT_TRUE(game.fxManager->mergeFXPool->objects.back()->activeSelf());
  Run(0.5f);
  EXPECT_FALSE(game.fxManager->mergeFXPool->objects.back()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Editions, GameWorldEditionTest,
                         ::testing::Values(SKINS::LUMENTA, SKINS::BRIMVALE));

}  // namespace
