/*
 * Builds the playing field's view inside a real scene and checks how it is wired and layered,
 * where it is drawn and how the front end can supply its tiles. Each test calls Load() first,
 * which registers and loads a scene with the skins, the bindings and the view; the fixture's
 * pointers can be used only after that. Options passed to Load() go on to BuildFieldView, so a
 * test can hide the cursor or replace the tile factory.
 */
#include "game/scene/FieldView.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/DefaultInstaller.h"
#include "game/core/GameConfig.h"
#include "game/field/CameraLerp.h"
#include "game/field/Cursor.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"
#include "game/ui/SkinController.h"

using namespace game;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A game scene holding the edition's skins and the field view, composed by DefaultInstaller.
class FieldViewTest : public ::testing::Test {
 protected:
  void Load(FieldViewOptions options = {}) {
    app.projectContainer().BindInstance<GameConfig>(config);
    app.projectContainer().BindInstance<engine::Screen>(screen);
    app.resources().AddRoot(MERGEGAME_ASSET_DIR);
    // The options are captured by value, because the callback is stored with the scene and runs
    // only when the scene is loaded.
    app.scenes().Register(1, "game", [this, options](engine::Scene& s) {
      skins = &s.CreateObject("SkinController").AddComponent<SkinController>();
      std::string error;
      ASSERT_TRUE(skins->LoadSkins(app.resources(), error)) << error;
      // The skin is chosen before the view is built, since the tests below rely on its lowered
      // field and its tile names.
      skins->skin = SKINS::BRIMVALE;
      skins->fields = &s.CreateObject("Fields").transform();
      skins->updateVisible();
      // The bindings are installed before BuildFieldView makes the drawer and the cursor, yet the
      // container must still find both; the first test checks that.
      DefaultInstaller::InstallBindings(s.container());
      view = BuildFieldView(s, options);
    });
    app.scenes().LoadSceneNow(1);
    scene = app.scenes().active();
  }

  // Members are destroyed in reverse order, so the screen and the config, which are bound in the
  // app's container, outlive the app.
  engine::Screen screen{1080, 1920};
  GameConfig config;
  engine::App app;
  engine::Scene* scene = nullptr;
  SkinController* skins = nullptr;
  FieldView view;
};

TEST_F(FieldViewTest, CompositionFindsTheDrawerAndTheCursor) {
  Load();
  EXPECT_EQ(scene->container().Resolve<FieldDrawer>(), view.fieldDrawer);
  EXPECT_EQ(scene->container().Resolve<Cursor>(), view.cursor);
  EXPECT_EQ(engine::Camera::Main(*scene), view.camera);
  EXPECT_EQ(view.fieldDrawer->grid, view.grid);
  EXPECT_EQ(view.cursor->fieldDrawer, view.fieldDrawer);
  EXPECT_EQ(view.grid->gameObject().parent(), &skins->fields->gameObject());
}

TEST_F(FieldViewTest, LayersStackUnderTheElements) {
  Load();
  const FieldDrawer& d = *view.fieldDrawer;
  // Listed from the bottom up. Every layer must sort strictly above the one before, since equal
  // orders would leave it open which is drawn on top.
  const engine::Tilemap* bottomToTop[] = {d.waterTilemap,
                                          d.shallowTilemap,
                                          d.groundTilemap,
                                          d.surfaceTilemap,
                                          d.similarElementsHighlightTilemap,
                                          d.selectionTilemap};
  for (size_t i = 0; i < std::size(bottomToTop); ++i) {
    ASSERT_NE(bottomToTop[i], nullptr);
    EXPECT_EQ(bottomToTop[i]->layoutGrid(), view.grid);
    if (i > 0) {
      EXPECT_LT(bottomToTop[i - 1]->sortingOrder, bottomToTop[i]->sortingOrder);
    }
  }
  // The highest tile layer still lies below a resting element, while the destroy icon lies above
  // even a dragged one and starts out hidden.
  EXPECT_LT(d.selectionTilemap->sortingOrder, Element::kRestingOrder);
  EXPECT_EQ(d.destroyIconSpriteRenderer, view.destroyIcon);
  EXPECT_FALSE(view.destroyIcon->enabled());
  EXPECT_GT(view.destroyIcon->sortingOrder, Element::kDraggedOrder);
}

TEST_F(FieldViewTest, DrawnFieldIsFramedAndItsShoreHangsBelowIt) {
  Load();
  scene->container().Get<FieldData>().BuildEmpty(3, 3);
  app.Step(kFrame);
  // With smooth movement on, the camera would approach its size over several frames; switched off,
  // the final size can be read right after Draw().
  view.fieldDrawer->smoothCameraMovement = false;
  view.fieldDrawer->Draw();
  EXPECT_FLOAT_EQ(view.camera->orthographicSize, 3.3f);
  // The second edition places the field half a unit lower; the edge of the bottom row (row 2)
  // is drawn one row below it, the water two rows below.
  const engine::Vector3Int bottom{0, -2, 0};
  // Row 2 lies at y = -2, and the centre of that cell is at -1.5. The half unit by which this
  // edition lowers the field makes it -2, and the shallow and water layers follow at -3 and -4.
  EXPECT_FLOAT_EQ(view.groundTilemap->GetCellCenterWorld(bottom).y, -2.0f);
  EXPECT_FLOAT_EQ(view.shallowTilemap->GetCellCenterWorld(bottom).y, -3.0f);
  EXPECT_FLOAT_EQ(view.waterTilemap->GetCellCenterWorld(bottom).y, -4.0f);
}

TEST_F(FieldViewTest, CursorFrameIsOnItsOwnTopCanvasAndLetsTapsThrough) {
  Load({.showCursor = false});
  const engine::Canvas* canvas = engine::Canvas::Of(view.cursor->gameObject());
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortOrder, FieldViewOrder::kCursorCanvas);
  // Hiding the cursor switches off only its canvas; the cursor object and its image still exist.
  EXPECT_FALSE(canvas->enabled());
  // An image that took raycasts would catch the taps meant for the field beneath the cursor.
  EXPECT_FALSE(view.cursor->gameObject().GetComponent<engine::Image>()->raycastTarget);
  EXPECT_NE(view.cursor->rectTransform, nullptr);
}

TEST_F(FieldViewTest, TileFactoryOfTheFrontEndMakesTheTiles) {
  int made = 0;
  // The factory marks each sprite's name with a prefix and counts its calls. It captures the
  // counter by reference, which works because the tiles counted here are made during Load(),
  // within this test.
  Load({.tileFactory = [&made](std::string_view name) {
    ++made;
    auto tile = std::make_shared<engine::Tile>();
    tile->sprite = engine::Sprite::Make("front:" + std::string(name), 128, 128, 128.0f);
    return std::shared_ptr<const engine::Tile>(tile);
  }});
  EXPECT_EQ(made, 9);
  // The prefix proves that the tile came from the factory, and the rest of the name that it was
  // asked for the current skin's ground tile.
  EXPECT_EQ(view.fieldDrawer->tiles().ground->sprite->name,
            "front:" + skins->currentSkin->groundTile);
}

}  // namespace
