#pragma once

#include "game/field/FieldTiles.h"

namespace engine {
class Camera;
class GameObject;
class Grid;
class Scene;
class SpriteRenderer;
class Tilemap;
}  // namespace engine

namespace game {
class CameraLerp;
class Cursor;
class FieldDrawer;
class ProfitPopUpLayer;

// Drawing orders of the field's world layers. Elements rest at 4, are dragged at 5 and fall at
// 6, the pay cell sits at 3; the background belongs below the water.
struct FieldViewOrder {
  static constexpr int kWater = -4;
  static constexpr int kShallow = -3;
  static constexpr int kGround = -2;
  static constexpr int kSurface = -1;
  static constexpr int kSimilarHighlight = 0;
  static constexpr int kSelection = 1;
  static constexpr int kDestroyIcon = 6;
  // The cursor's own canvas draws above every dialog.
  static constexpr int kCursorCanvas = 100;
  // The pop-ups' amounts draw over the world and under the HUD (canvas 0).
  static constexpr int kPopUpCanvas = -10;
};

struct FieldViewOptions {
  // Parent of the field's grid. Null: the `fields` object of the scene's SkinController when it
  // has one (the edition places it), else the grid is a root object.
  engine::GameObject* fieldsParent = nullptr;
  // UI object the cursor's frame goes under. Null: a root canvas of its own, drawn above
  // everything (kCursorCanvas) at the default reference resolution.
  engine::GameObject* cursorParent = nullptr;
  // Whether the cursor's own canvas is shown (a touch device may hide it); ignored with a
  // cursorParent.
  bool showCursor = true;
  // How art names become tiles (the front end's art may make animated tiles itself); empty:
  // still tiles of named sprites, the water animated through its numbered frames.
  FieldTiles::Factory tileFactory{};
};

// What BuildFieldView made, for the caller to wire into its own objects (the game manager's
// fieldGrid is `grid`).
struct FieldView {
  engine::Grid* grid = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  engine::Tilemap* shallowTilemap = nullptr;
  engine::Tilemap* groundTilemap = nullptr;
  engine::Tilemap* surfaceTilemap = nullptr;
  engine::Tilemap* waterTilemap = nullptr;
  engine::Tilemap* selectionTilemap = nullptr;
  engine::Tilemap* similarElementsHighlightTilemap = nullptr;
  engine::SpriteRenderer* destroyIcon = nullptr;
  engine::Camera* camera = nullptr;
  CameraLerp* cameraLerp = nullptr;
  Cursor* cursor = nullptr;
  ProfitPopUpLayer* popUpLayer = nullptr;
};

// Adds the field's drawing to a game scene that is being built (not yet started):
//
//   Field (Grid, FieldDrawer)          under options.fieldsParent
//     Water, Shallow, Ground, Surface, SimilarHighlight, Selection   (Tilemap each)
//   DestroyIcon (SpriteRenderer, hidden)
//   Main Camera (Camera, CameraLerp)   z = -10
//   Cursor (RectTransform, Image, Cursor)   under options.cursorParent or CursorCanvas
//   ProfitPopUpCanvas (Canvas, ProfitPopUpLayer)   the profit pop-ups' amounts
//
// with the drawer's layers, camera glide and destroy icon set. The shallow edge and the water
// hang below the cell they belong to (one and two rows down), so the field stands on its shore.
// Call it before the installer runs or after, but before the scene starts; the scene must hold
// one main camera only, this one. DefaultInstaller binds the drawer and the cursor.
FieldView BuildFieldView(engine::Scene& scene, const FieldViewOptions& options = {});

}  // namespace game
