#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Component;
class Scene;
struct Sprite;

enum class DrawKind { Sprite, Tile, Image, Text };

// One thing to draw, with its geometry worked out. World items (sprites and tiles) are in world
// units for the camera to map; UI items (images and texts) are in screen pixels.
struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  // The SpriteRenderer, Tilemap, Image or Text it comes from, for details such as an image's fill
  // or a text's string.
  const Component* source = nullptr;
  const Sprite* sprite = nullptr;  // null for texts and sprite-less images
  Color color{};                   // tint, layer colours multiplied in
  Vector3 position{};              // where the pivot goes
  Vector2 size{};                  // unrotated size, world units or pixels
  Vector2 pivot{0.5f, 0.5f};       // 0..1 within size
  float rotation = 0.0f;           // degrees about z
  bool flipX = false;
  bool flipY = false;
  Rect bounds{};  // the box around the item
  // World items: their sorting order. UI items: the sortOrder of their canvas.
  int sortingOrder = 0;
  // UI items inside a RectMask: the pixel rectangle to clip to.
  bool clipped = false;
  Rect clip{};
  // UI items: pixels per canvas unit (text sizes are in canvas units).
  float pixelScale = 1.0f;
  // Tiles: the cell.
  Vector3Int cell{};
  // Position in the hierarchy walk; keeps equal orders in hierarchy order.
  int sequence = 0;
};

// A frame's drawing in order: first the world (sorting order, then hierarchy order), then each
// enabled root canvas from the lowest sortOrder up (equal orders in hierarchy order), its objects
// in hierarchy order. Only active objects and enabled components take part; everything under a
// canvas object is UI, so a SpriteRenderer there is not drawn.
struct DrawList {
  std::vector<DrawItem> items{};
  size_t uiBegin = 0;
  // The highest frame rate among the animated tiles listed (0: none animates); the picture does
  // not change between two of their frames unless something else does.
  float tileFramesPerSecond = 0.0f;
  // Scratch space of BuildDrawList, kept to reuse its storage.
  std::vector<const Canvas*> canvases{};
  std::vector<std::pair<int, size_t>> canvasOrder{};

  std::span<const DrawItem> world() const { return {items.data(), uiBegin}; }
  std::span<const DrawItem> ui() const { return {items.data() + uiBegin, items.size() - uiBegin}; }
  void Clear() {
    items.clear();
    uiBegin = 0;
    tileFramesPerSecond = 0.0f;
    canvases.clear();
    canvasOrder.clear();
  }
};

// Fills the list for the scene's current state (animated tiles at the app's game time). Reuses
// the list's storage, so a steady frame allocates nothing.
void BuildDrawList(const Scene& scene, DrawList& out);
DrawList BuildDrawList(const Scene& scene);

// Drops from the list what an opaque plain image covering the whole screen (width × height
// engine pixels) hides: every item drawn before the last such image, the world included. A
// renderer that drops them neither draws them nor redraws when only they change (the game under a
// full-screen advert). Keeps the list's storage.
void DropCoveredItems(DrawList& list, int screenWidth, int screenHeight);

}  // namespace engine
