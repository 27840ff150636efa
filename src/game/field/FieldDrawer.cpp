/*
 * Repaints the field's tile layers from its cells and then aims the camera at what was painted.
 * The model is only read here; cells become tiles chosen from the current skin, at positions with
 * the row axis flipped. Awake needs the injected pointers and must make the tiles before the first
 * draw, because drawing uses whatever tile set is stored at that moment. Framing measures the
 * painted layers and not the model, so each drawing path places its tiles first and reframes last.
 */
#include "game/field/FieldDrawer.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/Bounds.h"
#include "engine/render/Grid.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/Tilemap.h"
#include "engine/tween/TweenManager.h"
#include "game/core/InverseY.h"
#include "game/field/CameraLerp.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"
#include "game/field/FieldFraming.h"
#include "game/ui/FieldViewport.h"
#include "game/ui/SkinController.h"

namespace game {

namespace {

void Clear(engine::Tilemap* layer) {
  if (layer != nullptr) {
    layer->ClearAllTiles();
  }
}

// Layers are assigned by the scene, so one may be absent; its tiles are then skipped and the other
// layers still draw.
void Put(engine::Tilemap* layer, engine::Vector3Int cell, const FieldTiles::Tile& tile) {
  if (layer != nullptr) {
    layer->SetTile(cell, tile);
  }
}

}  // namespace

void FieldDrawer::Inject(engine::Container& c) {
  fieldData = &c.Get<FieldData>();
  eventManager = &c.Get<EventManager>();
  skinController = &c.Get<SkinController>();
  sprites = &c.Get<engine::SpriteLibrary>();
  screen = c.Resolve<engine::Screen>();
}

// With no current skin the tile set stays at its default and the grid keeps its own cell size. The
// skin's anchor goes to the ground and surface layers alone, so anchors can differ between layers,
// which is why DrawnWorldRect corrects each layer separately. The z parts of cell size and anchor
// are kept.
void FieldDrawer::Awake() {
  grid = gameObject().GetComponent<engine::Grid>();
  if (const SkinContainer* skin = skinController->currentSkin) {
    tiles_ = FieldTiles::FromSkin(*skin, tileFactory, sprites);
    if (grid != nullptr) {
      grid->cellSize = {skin->cellSize.x, skin->cellSize.y, grid->cellSize.z};
    }
    for (engine::Tilemap* layer : {groundTilemap, surfaceTilemap}) {
      if (layer != nullptr) {
        layer->tileAnchor = {skin->tileAnchor.x, skin->tileAnchor.y, layer->tileAnchor.z};
      }
    }
  }
  resizeListener_ = ScopedListener(*eventManager, GameEvent::SCREEN_RESIZED, this,
                                   &FieldDrawer::UpdateCameraPosition);
}

void FieldDrawer::Draw() {
  Clear(shallowTilemap);
  Clear(groundTilemap);
  Clear(surfaceTilemap);
  Clear(waterTilemap);
  for (const FieldData::Row& row : fieldData->rows) {
    for (const auto& cell : row) {
      const engine::Vector3Int p = cell->position;
      const engine::Vector3Int t = InverseY(p);
      // Tests the cell below and not the last row, since rows can differ in length. With row
      // lengths 3, 3, 1, cell (2, 1) is a bottom cell because (2, 2) doesn't exist, although row 1
      // isn't the last.
      const bool bottom = fieldData->GetCell(p.x, p.y + 1) == nullptr;
      if (bottom) {
        Put(shallowTilemap, t, tiles_.shallow);
      }
      Put(groundTilemap, t, tiles_.ground);
      switch (cell->type) {
        case CellType::Grass:
          Put(surfaceTilemap, t, tiles_.grass);
          break;
        case CellType::Gold:
          Put(surfaceTilemap, t, tiles_.gold);
          break;
        case CellType::PayCell:
          // Goes to the same layer and position as the base tile just placed, so it takes that
          // tile's place; the surface layer stays empty here.
          Put(groundTilemap, t, tiles_.addCell);
          break;
        case CellType::Invisible:
          Put(groundTilemap, t, tiles_.invisibleCell);
          break;
        case CellType::Ground:
          break;
      }
      if (bottom && tiles_.water != nullptr) {
        Put(waterTilemap, t, tiles_.water);
      }
    }
  }
  FillWaterUnderShortColumns();
  UpdateCameraPosition();
}

void FieldDrawer::FillWaterUnderShortColumns() {
  if (tiles_.water == nullptr || waterTilemap == nullptr) {
    return;
  }
  // A field that grows a column one cell at a time has columns shorter than the others; their
  // shore sits higher, and without more water the field's outline has a bite out of its lower
  // corner. The water under a short column runs down to the field's common water line, so the
  // field stays one rectangle, framed whole and centred.
  const int32_t height = fieldData->GetMaxHeight();
  // With row lengths 3, 3, 1 the height is 3 and columns 1 and 2 are 2 high, so both get water at
  // y = 2. Column 0 is 3 high and its inner loop doesn't run.
  for (int32_t x = 0; x < fieldData->GetMaxWidth(); ++x) {
    const int32_t column = fieldData->GetColumnHeight(x);
    for (int32_t y = std::max(column, 1); y < height; ++y) {
      Put(waterTilemap, InverseY({x, y, 0}), tiles_.water);
    }
  }
}

void FieldDrawer::DrawWithDelay(float delay) {
  // The field is read when the call fires, so the redraw shows the cells as they are then, not as
  // they were when it was scheduled.
  app().tweens().DelayedCall(delay, [this] { Draw(); }).SetRealTime().SetLink(lifetime_);
}

void FieldDrawer::DrawTileBase(engine::Vector3Int position) {
  const engine::Vector3Int t = InverseY(position);
  if (waterTilemap != nullptr) {
    // Up one field row is plus one in grid y: for position (2, 3) the tile is (2, -3) and the
    // water removed is at (2, -2).
    waterTilemap->SetTile({t.x, t.y + 1, t.z}, nullptr);
  }
  Put(shallowTilemap, t, tiles_.shallow);
  UpdateCameraPosition();
}

void FieldDrawer::DrawSelection(engine::Vector3Int position) {
  Clear(selectionTilemap);
  Put(selectionTilemap, InverseY(position), tiles_.selection);
}

void FieldDrawer::HideSelection() {
  Clear(selectionTilemap);
}

void FieldDrawer::HighlightSimilarElements(const Cell* cell) {
  // Clearing comes before the null test, so passing no cell, or one without an element, still
  // removes the old highlight.
  Clear(similarElementsHighlightTilemap);
  if (cell == nullptr || cell->element == nullptr) {
    return;
  }
  for (const Cell* similar : fieldData->FindCellsWithElementsWithId(cell->element->id)) {
    if (similar != cell) {
      Put(similarElementsHighlightTilemap, InverseY(similar->position), tiles_.similarHighlight);
    }
  }
}

void FieldDrawer::ClearSimilarHighlight() {
  Clear(similarElementsHighlightTilemap);
}

engine::Vector3 FieldDrawer::CellWorldPosition(engine::Vector3Int position) const {
  if (grid == nullptr) {
    return {};
  }
  return grid->GetCellCenterWorld(InverseY(position));
}

engine::Rect FieldDrawer::DrawnWorldRect() const {
  engine::RectBuilder drawn;
  // Joins the areas of the four field layers. The selection and highlight layers are left out, so
  // marking a cell can't change the framing. An anchor y of 0.25 with cells 1 high shifts that
  // layer's area by -0.25.
  for (const engine::Tilemap* layer :
       {groundTilemap, surfaceTilemap, shallowTilemap, waterTilemap}) {
    if (layer == nullptr || layer->tileCount() == 0) {
      continue;
    }
    const engine::Bounds cells = layer->localBounds();
    const engine::Grid* layout = layer->layoutGrid();
    const engine::Vector3 cell = layout != nullptr ? layout->cellSize : engine::Vector3::One();
    // A tile's sprite is centred on its anchor point: an anchor below the cell's centre hangs
    // the tile that much lower.
    const engine::Vector3 shift{(layer->tileAnchor.x - 0.5f) * cell.x,
                                (layer->tileAnchor.y - 0.5f) * cell.y, 0.0f};
    drawn.Add(layer->transform().TransformPoint(cells.min + shift));
    drawn.Add(layer->transform().TransformPoint(cells.max + shift));
  }
  return drawn.any ? drawn.rect() : engine::Rect{};
}

void FieldDrawer::UpdateCameraPosition() {
  if (cameraLerp == nullptr || shallowTilemap == nullptr || shallowTilemap->tileCount() == 0) {
    return;
  }
  engine::Rect area;
  FieldFrame frame;
  // The order matters: FreeArea fills the area that InArea then reads. If either fails, for
  // example on a rectangle without size, control falls through to the framing by the shallow layer
  // below.
  if (viewport != nullptr && screen != nullptr && viewport->FreeArea(area) &&
      FieldFrame::InArea(DrawnWorldRect(), area, screen->size(), frame)) {
    const engine::Vector3 at{frame.centre.x, frame.centre.y, cameraLerp->transform().position().z};
    if (smoothCameraMovement) {
      cameraLerp->SetSmooth(at, frame.orthographicSize);
    } else {
      cameraLerp->SetInstant(at, frame.orthographicSize);
    }
    return;
  }
  engine::Bounds bounds = shallowTilemap->localBounds();
  // The shore only lines the bottom of each column, but the layer's area reaches back to its
  // origin, the top-left cell, so the framing covers the whole field and not just its last row.
  if (const engine::Grid* layout = shallowTilemap->layoutGrid()) {
    const engine::Vector3 originMin = layout->CellToLocal({0, 0, 0});
    const engine::Vector3 originMax = originMin + layout->cellSize;
    bounds.min = {std::min(bounds.min.x, originMin.x), std::min(bounds.min.y, originMin.y),
                  std::min(bounds.min.z, originMin.z)};
    bounds.max = {std::max(bounds.max.x, originMax.x), std::max(bounds.max.y, originMax.y),
                  std::max(bounds.max.z, originMax.z)};
  }
  const engine::Vector3 centre = bounds.center();
  const engine::Vector3 extent = bounds.size();
  // An extent of 5 by 3 gives 5 * 1.1 = 5.5, or 6.5 when the safe area starts above the screen's
  // bottom edge.
  float size = std::max(extent.y, extent.x) * kFramingMargin;
  if (screen != nullptr && screen->safeArea().y != 0.0f) {
    size += kBottomInsetExtraSize;
  }
  const engine::Vector3 position{centre.x, centre.y, cameraLerp->transform().position().z};
  if (smoothCameraMovement) {
    cameraLerp->SetSmooth(position, size);
  } else {
    cameraLerp->SetInstant(position, size);
  }
}

}  // namespace game
