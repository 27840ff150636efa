/*
 * Flattens a scene into one ordered list of draw items. World objects are walked and sorted first;
 * then the root canvases are collected, put in order, laid out and walked one after another, their
 * items appended from uiBegin on. One Builder serves all the walks and numbers the items as it
 * adds them. A separate pass can then cut the front off a finished list when a full-screen image
 * hides it.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Bounds.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextPlacement.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Rectangles that do not meet give a zero size, not a negative one: spans 0..10 and 20..30 give x0
// = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class Builder {
 public:
  Builder(DrawList& out, double time) : out_(out), time_(time) {}

  void World(const GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) {
      return;
    }
    // Tests for the canvas, not whether it is enabled: a disabled canvas still keeps its subtree
    // out of the world, and Canvases skips it too, so nothing below it is drawn.
    if (o.GetComponent<Canvas>()) {
      return;  // UI is drawn after the world
    }
    for (const auto& c : o.components()) {
      if (c->destroyed() || !c->enabled()) {
        continue;
      }
      if (c->engineKind() == Component::EngineKind::kSpriteRenderer) {
        AddSprite(static_cast<const SpriteRenderer&>(*c));
      } else if (c->engineKind() == Component::EngineKind::kTilemap) {
        AddTiles(static_cast<const Tilemap&>(*c));
      }
    }
    for (const auto& child : o.children()) {
      World(*child);
    }
  }

  // Stops at the first canvas on each path down, enabled or not. A canvas nested in another is
  // therefore not collected; Ui draws it within its root's walk.
  void Canvases(const GameObject& o, std::vector<const Canvas*>& found) {
    if (!o.activeSelf() || o.destroyed()) {
      return;
    }
    if (const Canvas* c = o.GetComponent<Canvas>()) {
      if (c->enabled()) {
        found.push_back(c);
      }
      return;
    }
    for (const auto& child : o.children()) {
      Canvases(*child, found);
    }
  }

  // The clip is passed by value, so a mask narrows it for its own subtree and leaves the siblings'
  // clip as it was.
  void Ui(const GameObject& o, const Canvas& root, bool clipped, Rect clip) {
    if (!o.activeSelf() || o.destroyed()) {
      return;
    }
    // A nested canvas adds no ordering of its own, since its items take the root's sortOrder; when
    // disabled it hides its whole subtree.
    if (const Canvas* nested = o.GetComponent<Canvas>(); nested && nested != &root) {
      if (!nested->enabled()) {
        return;
      }
    }
    const auto* rt = o.GetComponent<RectTransform>();
    if (rt) {
      const Rect r = rt->WorldRectAsLaidOut();
      for (const auto& c : o.components()) {
        if (c->destroyed() || !c->enabled()) {
          continue;
        }
        if (c->engineKind() == Component::EngineKind::kImage) {
          const auto& image = static_cast<const Image&>(*c);
          AddUi(DrawKind::Image, image, *rt, r, image.sprite.get(), image.color, root, clipped,
                clip);
        } else if (c->engineKind() == Component::EngineKind::kText) {
          const auto& text = static_cast<const Text&>(*c);
          if (!text.text().empty()) {
            AddUi(DrawKind::Text, text, *rt, r, nullptr, text.color, root, clipped, clip);
          }
        }
      }
      // Comes after the object's own components were added, so a mask clips its children but not
      // the image or text beside it. Nested masks clip to their common part.
      if (const auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
      }
    }
    for (const auto& child : o.children()) {
      Ui(*child, root, clipped, clip);
    }
  }

 private:
  // The reference points into the vector and holds only until the next item is added, so callers
  // fill one item before asking for another. The sequence is the size after adding: 1 for the
  // first item, then rising.
  DrawItem& Next(DrawKind kind, const Component& source) {
    DrawItem& item = out_.items.emplace_back();
    item.kind = kind;
    item.source = &source;
    item.sequence = static_cast<int>(out_.items.size());
    return item;
  }

  void AddSprite(const SpriteRenderer& sr) {
    if (!sr.sprite) {
      return;
    }
    const Transform& t = sr.transform();
    const Vector3 scale = t.lossyScale();
    const Vector2 size = sr.sprite->worldSize();
    DrawItem& item = Next(DrawKind::Sprite, sr);
    item.sprite = sr.sprite.get();
    item.color = sr.color;
    item.position = t.position();
    // The scale's sign goes into the flip flags, so the size stays positive: width 1 at scale -2
    // gives 2. A sprite already flipped and mirrored by its scale ends up unflipped.
    item.size = {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
    item.pivot = sr.sprite->pivot;
    item.rotation = t.rotation();
    // A negative scale mirrors like a flip.
    item.flipX = sr.flipX != (scale.x < 0.0f);
    item.flipY = sr.flipY != (scale.y < 0.0f);
    item.bounds = sr.bounds();
    item.sortingOrder = sr.sortingOrder;
  }

  void AddTiles(const Tilemap& tiles) {
    const Transform& t = tiles.transform();
    const Vector3 scale = t.lossyScale();
    const float rotation = t.rotation();
    for (const Vector3Int cell : tiles.cellsInDrawOrder()) {
      const auto& tile = tiles.tiles().at(cell);
      const Sprite* sprite = tile->SpriteAt(time_);
      if (!sprite) {
        continue;
      }
      // Reached only by tiles that have a sprite at this time. The highest rate wins: tiles at 4
      // and 10 frames per second give 10.
      if (tile->animated()) {
        out_.tileFramesPerSecond = std::max(out_.tileFramesPerSecond, tile->framesPerSecond);
      }
      const Vector2 size = sprite->worldSize();
      DrawItem& item = Next(DrawKind::Tile, tiles);
      item.sprite = sprite;
      item.color = Multiply(tiles.color, tile->color);
      item.position = tiles.GetCellCenterWorld(cell);
      item.size = {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
      item.pivot = sprite->pivot;
      item.rotation = rotation;
      item.flipX = scale.x < 0.0f;
      item.flipY = scale.y < 0.0f;
      item.bounds = {item.position.x - item.pivot.x * item.size.x,
                     item.position.y - item.pivot.y * item.size.y, item.size.x, item.size.y};
      item.sortingOrder = tiles.sortingOrder;
      item.cell = cell;
    }
  }

  void AddUi(DrawKind kind, const Component& source, const RectTransform& rt, const Rect& r,
             const Sprite* sprite, Color color, const Canvas& root, bool clipped,
             const Rect& clip) {
    const Vector3 scale = rt.transform().lossyScale();
    const Vector2 size = rt.size();
    DrawItem& item = Next(kind, source);
    item.sprite = sprite;
    item.color = color;
    item.position = rt.transform().position();
    item.size = {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
    item.pivot = rt.pivot;
    item.rotation = rt.transform().rotation();
    item.flipX = scale.x < 0.0f;
    item.flipY = scale.y < 0.0f;
    item.bounds = r;
    item.sortingOrder = root.sortOrder;
    item.clipped = clipped;
    item.clip = clip;
    item.pixelScale = std::abs(scale.y);
  }

  DrawList& out_;
  double time_ = 0.0;
};

}  // namespace

void BuildDrawList(const Scene& scene, DrawList& out) {
  out.Clear();
  Builder builder(out, scene.app().time().time);
  for (const auto& root : scene.roots()) {
    builder.World(*root);
  }
  // std::sort does not keep equal elements in place, so the sequence breaks ties and the order
  // stays the same from frame to frame.
  std::sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingOrder != b.sortingOrder) {
      return a.sortingOrder < b.sortingOrder;
    }
    return a.sequence < b.sequence;
  });
  // Taken after the world is sorted and before any UI is added; the UI items that follow are never
  // sorted, so their walk order is their drawing order.
  out.uiBegin = out.items.size();

  std::vector<const Canvas*>& canvases = out.canvases;
  for (const auto& root : scene.roots()) {
    builder.Canvases(*root, canvases);
  }
  // Found in hierarchy order; the index keeps that order among equal sort orders.
  std::vector<std::pair<int, size_t>>& order = out.canvasOrder;
  for (size_t i = 0; i < canvases.size(); ++i) {
    order.emplace_back(canvases[i]->sortOrder, i);
  }
  // Pairs compare by sort order, then by index: orders 5, 0, 5 become (0, 1), (5, 0), (5, 2).
  std::sort(order.begin(), order.end());
  for (const auto& [sortOrder, index] : order) {
    const Canvas* canvas = canvases[index];
    // Must run before the walk, which takes each rectangle as the layout left it.
    canvas->Layout();
    builder.Ui(canvas->gameObject(), *canvas, false, {});
  }
}

void DropCoveredItems(DrawList& list, int screenWidth, int screenHeight) {
  const auto w = static_cast<float>(screenWidth);
  const auto h = static_cast<float>(screenHeight);
  // The index is compared before it is lowered, so the body sees the last item down to uiBegin and
  // the unsigned index never wraps: 10 items with uiBegin 7 give 9, 8, 7. Going backwards finds
  // the topmost cover, which hides the most.
  for (size_t i = list.items.size(); i-- > list.uiBegin;) {
    const DrawItem& item = list.items[i];
    // Each test rules out a way for something to show through or around the image: a sprite's own
    // pixels, a mask, corners turned away from the screen's, or a translucent colour.
    if (item.kind != DrawKind::Image || item.sprite != nullptr || item.clipped ||
        item.rotation != 0.0f || item.color.a < 1.0f) {
      continue;
    }
    // The kind test above makes this cast valid, as Image items are added only for Image
    // components. A partly filled image leaves some of its rectangle open.
    const auto* image = static_cast<const Image*>(item.source);
    if (image != nullptr && image->type == ImageType::Filled && image->fillAmount() < 1.0f) {
      continue;
    }
    const Rect r = UnturnedRect(item);
    // Reaching past the edges is fine, falling short is not: on a screen 1920 wide, x = -10 with
    // width 1940 covers it, x = 0 with width 1919 does not.
    if (r.x > 0.0f || r.y > 0.0f || r.x + r.width < w || r.y + r.height < h) {
      continue;
    }
    // A plain image over the whole screen is square and solid (ItemGeometry's CornerRadius).
    list.items.erase(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(i));
    // The cover was at or after uiBegin, so every world item is gone and the cover itself is now
    // the first UI item.
    list.uiBegin = 0;
    // The hidden tiles' frames are no reason to wake.
    list.tileFramesPerSecond = 0.0f;
    return;
  }
}

DrawList BuildDrawList(const Scene& scene) {
  DrawList list;
  BuildDrawList(scene, list);
  return list;
}

}  // namespace engine
