#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/EventManager.h"
#include "game/field/FieldTiles.h"

namespace engine {
class Container;
class Grid;
class Screen;
class SpriteLibrary;
class SpriteRenderer;
class Tilemap;
class Transform;
}  // namespace engine

namespace game {

class CameraLerp;
class Cell;
class FieldViewport;
class FieldData;
class SkinController;

// Turns the field model into tiles on the layers of one world grid, draws the selection mark and
// the highlight of similar elements, maps field positions to world positions and keeps the
// camera framing the field. Sits on the grid's object; found in the scene by the composition.
//
// Field positions count rows downwards from 0, the grid counts y upwards: the tile of field
// position (x, y) is cell (x, -y, 0) of every layer. Every tile comes from the current skin, so
// both editions share this code.
//
// Callers: the game manager draws at start-up (without camera glide) and after a cell purchase;
// the crystal shop draws the tile base of a bought cell and redraws after a delay; elements draw
// the selection mark and the highlight and use the destroy icon while dragged; the cursor clears
// the selection when a dialog closes.
class FieldDrawer : public engine::Component {
 public:
  // The framed size is the field's larger extent times this, so a margin surrounds it.
  static constexpr float kFramingMargin = 1.1f;
  // Extra size when something covers the bottom of the screen (a system bar, a cut-out).
  static constexpr float kBottomInsetExtraSize = 1.0f;

  // Set in the scene.
  CameraLerp* cameraLerp = nullptr;
  // The destroy icon that a dragged element carries while held outside the field. It is hidden
  // by disabling the sprite renderer and shown by enabling it at scale 1.
  engine::Transform* destroyIconTransform = nullptr;
  engine::SpriteRenderer* destroyIconSpriteRenderer = nullptr;
  // The layers, all under this grid.
  engine::Tilemap* shallowTilemap = nullptr;    // the edge under the lowest cell of each column
  engine::Tilemap* groundTilemap = nullptr;     // cell bases, pay-cell and invisible-cell looks
  engine::Tilemap* surfaceTilemap = nullptr;    // grass and gold over the base
  engine::Tilemap* waterTilemap = nullptr;      // water under the lowest cells
  engine::Tilemap* selectionTilemap = nullptr;  // the selection mark
  engine::Tilemap* similarElementsHighlightTilemap = nullptr;
  // How art names become tiles; empty: still tiles of named sprites (see FieldTiles).
  FieldTiles::Factory tileFactory{};

  // The part of the screen the HUD leaves free, set in the scene. With one, the camera frames
  // everything the field draws (its cells, shore and water) inside that part; without one it
  // frames the cells by their larger extent, as on a screen with no HUD.
  const FieldViewport* viewport = nullptr;

  // When true a new framing glides, otherwise the camera jumps to it. The game manager switches
  // it off for its first draw and on afterwards.
  bool smoothCameraMovement = true;

  // The grid on this object, taken when created.
  engine::Grid* grid = nullptr;

  // Injected, required: the drawer lives only in the game scene, which binds them all.
  FieldData* fieldData = nullptr;
  EventManager* eventManager = nullptr;
  SkinController* skinController = nullptr;
  engine::SpriteLibrary* sprites = nullptr;
  // The device's screen, for the HUD's free area and the bottom inset. A scene built without the
  // front end (a test's) has none; the camera then frames the field as on a screen with neither.
  const engine::Screen* screen = nullptr;

  void Inject(engine::Container& c) override;
  // Takes the grid, makes the skin's tiles, applies the skin's cell size and tile anchor and
  // reframes the field on every SCREEN_RESIZED. The skin settings are applied here rather than
  // at Start because the game manager may draw in its own Start, before this one's.
  void Awake() override;

  // Redraws the shallow, ground, surface and water layers from the field (the selection and
  // highlight layers stay as they are), then reframes the camera.
  void Draw();
  // Draw() once after delay seconds of real time (not affected by the time scale).
  void DrawWithDelay(float delay);
  // The quick update when a cell has just been bought, before the delayed full redraw: the
  // water of the former bottom edge (one row above) goes, the cell gets its shallow edge, then
  // the camera is reframed.
  void DrawTileBase(engine::Vector3Int position);
  // The selection mark on this field position alone.
  void DrawSelection(engine::Vector3Int position);
  void HideSelection();
  // Highlights every other cell whose unpacked element has the id of the element on cell; the
  // cell itself and packed elements are never marked. Clears the highlight first.
  void HighlightSimilarElements(const Cell* cell);
  void ClearSimilarHighlight();
  // The world centre of the field position's grid cell.
  engine::Vector3 CellWorldPosition(engine::Vector3Int position) const;
  // Frames the field, gliding or jumping by smoothCameraMovement. With a viewport: all that
  // DrawnWorldRect covers, as large as it fits in the viewport's free area. Without one: centred
  // on the shallow layer's bounds, sized to their larger extent times 1.1 (plus 1 with a bottom
  // inset on the screen). With nothing on the shallow layer there is no field to frame and the
  // camera stays.
  void UpdateCameraPosition();
  // The world rectangle the field's cells, shore and water tiles cover (each layer's cells moved
  // by its tile anchor, one cell per tile); empty without tiles.
  engine::Rect DrawnWorldRect() const;

  const FieldTiles& tiles() const { return tiles_; }

 private:
  // Water under the columns shorter than the field, down to the common water line.
  void FillWaterUnderShortColumns();
  FieldTiles tiles_{};
  ScopedListener resizeListener_{};
  // Ends with this component, so a delayed redraw never calls into a drawer that has gone.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace game
