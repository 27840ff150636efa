/*
 * Finds a free spot for the tutorial's hint by trying a grid of positions, then moves the hint and
 * its picture there. While the hint is active, each late update gathers the field's bounds, the
 * HUD rectangles, the safe area and the canvas scale, and stops early if they equal the previous
 * set. Otherwise the search runs in screen pixels and its result is divided by the scale to give
 * canvas units. Inject and Awake have to run first, as they supply the field, the screen and the
 * camera.
 */
#include "game/tutorial/TutorialHintLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/field/Cell.h"
#include "game/field/FieldData.h"
#include "game/field/FieldDrawer.h"

namespace game {

namespace {

using engine::Rect;
using engine::Vector2;

// Both sides are tested before multiplying: for rectangles apart on both axes, -5 times -4 would
// pass for an overlap of 20. Touching edges count as no overlap.
float OverlapArea(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// A negative amount shrinks: 800 wide at x 0, grown by -16, becomes 768 wide at x 16.
Rect Grown(const Rect& r, float by) {
  return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by};
}

float DistanceSquared(Vector2 a, Vector2 b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

// The first shape with a clear place wins at once, even if a later shape could sit nearer the
// field. The result has zero width when the screen holds none of the shapes, which Place checks
// for.
Rect PlaceHint(const HintPlacement& p) {
  const Rect room = Grown(p.screen, -p.margin);
  const Rect field = Grown(p.field, p.margin);
  const Vector2 target = p.field.Center();
  // A step of zero would keep the loops below from ever advancing.
  const float step = std::max(p.step, 1.0f);
  // The fallback: the first shape the screen holds, where it covers the least.
  Rect fallback{};
  constexpr float kNone = std::numeric_limits<float>::max();
  std::tuple<float, float, float> fallbackCost{kNone, kNone, kNone};
  // The size of the list stands for "no shape yet".
  size_t fallbackShape = p.shapes.size();
  for (size_t s = 0; s < p.shapes.size(); ++s) {
    const Vector2 size = p.shapes[s];
    if (size.x > room.width || size.y > room.height) {
      continue;
    }
    if (fallbackShape == p.shapes.size()) {
      fallbackShape = s;
    }
    bool found = false;
    Rect best{};
    float bestDistance = std::numeric_limits<float>::max();
    // Centres start and end half a shape inside the room, so every candidate lies wholly within
    // it: a 200 wide shape in a room from 16 to 784 gets centres from 116 to 684.
    for (float cy = room.y + size.y * 0.5f; cy <= room.y + room.height - size.y * 0.5f;
         cy += step) {
      for (float cx = room.x + size.x * 0.5f; cx <= room.x + room.width - size.x * 0.5f;
           cx += step) {
        const Rect r{cx - size.x * 0.5f, cy - size.y * 0.5f, size.x, size.y};
        // The field is already grown by the margin, so zero overlap here means the full gap is
        // kept.
        const float onField = OverlapArea(r, field);
        float onClear = 0.0f;
        for (const Rect& k : p.keepClear) {
          onClear += OverlapArea(r, k);
        }
        const float distance = DistanceSquared(r.Center(), target);
        if (onField == 0.0f && onClear == 0.0f) {
          if (distance < bestDistance) {
            bestDistance = distance;
            best = r;
            found = true;
          }
          continue;
        }
        if (s == fallbackShape) {
          // Covering the field costs more than covering the HUD; nearness breaks ties.
          const std::tuple<float, float, float> cost{onField, onClear, distance};
          // Tuples compare from left to right: {0, 500, 90} beats {1, 0, 10}, so a place over the
          // HUD wins against one touching the field.
          if (cost < fallbackCost) {
            fallbackCost = cost;
            fallback = r;
          }
        }
      }
    }
    if (found) {
      return best;
    }
  }
  return fallback;
}

void TutorialHintLayout::Inject(engine::Container& c) {
  fieldData = &c.Get<FieldData>();
  fieldDrawer = &c.Get<FieldDrawer>();
  screen = &c.Get<engine::Screen>();
}

void TutorialHintLayout::Awake() {
  // Looked up once and kept; while it is null, FieldOnScreen returns false and nothing is placed.
  camera_ = engine::Camera::Main(scene());
}

void TutorialHintLayout::LateUpdate() {
  if (hint != nullptr && hint->gameObject().activeInHierarchy()) {
    Place();
  }
}

bool TutorialHintLayout::FieldOnScreen(Rect& out) const {
  if (camera_ == nullptr || fieldData == nullptr || fieldDrawer == nullptr) {
    return false;
  }
  // A cell reaches half way to its neighbours' centres.
  const engine::Vector3 origin = fieldDrawer->CellWorldPosition({0, 0, 0});
  const engine::Vector3 right = fieldDrawer->CellWorldPosition({1, 0, 0});
  const engine::Vector3 below = fieldDrawer->CellWorldPosition({0, 1, 0});
  // The absolute value makes the half size independent of which way columns and rows run in the
  // world.
  const float halfX = std::abs(right.x - origin.x) * 0.5f;
  const float halfY = std::abs(below.y - origin.y) * 0.5f;
  bool any = false;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  for (const auto& row : fieldData->rows) {
    for (const auto& cell : row) {
      if (cell->type == CellType::Invisible) {
        continue;
      }
      const engine::Vector3 c = fieldDrawer->CellWorldPosition(cell->position);
      const Vector2 a = camera_->WorldToScreenPoint({c.x - halfX, c.y - halfY, c.z}, *screen);
      const Vector2 b = camera_->WorldToScreenPoint({c.x + halfX, c.y + halfY, c.z}, *screen);
      // Sorting the projected corners keeps width and height from turning negative.
      const float lowX = std::min(a.x, b.x), highX = std::max(a.x, b.x);
      const float lowY = std::min(a.y, b.y), highY = std::max(a.y, b.y);
      // The first visible cell seeds the bounds; starting from zeros would stretch them to the
      // screen's corner.
      if (!any) {
        x0 = lowX, y0 = lowY, x1 = highX, y1 = highY;
        any = true;
      } else {
        x0 = std::min(x0, lowX), y0 = std::min(y0, lowY);
        x1 = std::max(x1, highX), y1 = std::max(y1, highY);
      }
    }
  }
  if (!any) {
    return false;
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// The list is emptied first, so a missing, inactive or disabled root means nothing is kept clear.
void TutorialHintLayout::CollectKeepClear(std::vector<Rect>& out) const {
  out.clear();
  if (keepClearRoot == nullptr || !keepClearRoot->activeInHierarchy()) {
    return;
  }
  const engine::Canvas* canvas = engine::Canvas::Of(*keepClearRoot);
  if (canvas != nullptr && !canvas->enabled()) {
    return;
  }
  auto add = [&out](const engine::GameObject& o) {
    if (const auto* rect = o.GetComponent<engine::RectTransform>()) {
      // World rectangles are used as pixels without conversion, which relies on a canvas whose
      // world units are screen pixels.
      const Rect r = rect->WorldRect();
      if (r.width > 0.0f && r.height > 0.0f) {
        out.push_back(r);
      }
    }
  };
  images_.clear();
  keepClearRoot->GetComponentsInChildren(images_);
  for (const engine::Image* image : images_) {
    // A fully transparent image draws nothing, so the hint may cover it; the same goes for empty
    // texts below.
    if (image->enabled() && image->color.a > 0.0f) {
      add(image->gameObject());
    }
  }
  texts_.clear();
  keepClearRoot->GetComponentsInChildren(texts_);
  for (const engine::Text* text : texts_) {
    if (text->enabled() && !text->text().empty()) {
      add(text->gameObject());
    }
  }
}

bool TutorialHintLayout::Place() {
  if (hint == nullptr) {
    return false;
  }
  const engine::Canvas* canvas = engine::Canvas::Of(hint->gameObject());
  if (canvas == nullptr) {
    return false;
  }
  now_.scale = canvas->scaleFactor(*screen);
  now_.screen = screen->safeArea();
  now_.picture = picture != nullptr && picture->gameObject().activeSelf();
  // Written as a negation so that a NaN scale is refused along with zero; the scale is a divisor
  // further down.
  if (!(now_.scale > 0.0f) || !FieldOnScreen(now_.field)) {
    return false;
  }
  CollectKeepClear(now_.keepClear);
  // Whatever else comes to influence the placement while running belongs in Inputs, or its change
  // goes unnoticed here.
  if (now_ == last_) {
    return true;
  }
  last_ = now_;

  const float s = now_.scale;
  // The picture and its gap are searched for as part of the block. With a picture 60 wide, a gap
  // of 10 and scale 2, each shape gains 140 pixels, so 300 by 40 becomes 740 by 80.
  const float pictureWidth = now_.picture ? (picture->sizeDelta.x + pictureGap) * s : 0.0f;
  pixelShapes_.clear();
  for (const Vector2 shape : shapes) {
    pixelShapes_.push_back({shape.x * s + pictureWidth, shape.y * s});
  }
  HintPlacement placement;
  placement.screen = now_.screen;
  placement.field = now_.field;
  // The placement only views this vector and pixelShapes_, so neither may change until PlaceHint
  // returns.
  placement.keepClear = now_.keepClear;
  placement.shapes = pixelShapes_;
  placement.margin = kMargin * s;
  // A 64th of the shorter side bounds the work on large screens: 1080 pixels give a step of
  // 16.875, while 200 would give 3.125 and are raised to 4.
  placement.step = std::max(4.0f, std::min(now_.screen.width, now_.screen.height) / 64.0f);
  const Rect block = PlaceHint(placement);
  if (!(block.width > 0.0f)) {
    return false;
  }
  const Rect text{block.x + pictureWidth, block.y, block.width - pictureWidth, block.height};
  // With the anchors in the corner and the pivot in the middle, the anchored position is the pixel
  // centre over the scale. In the example above, a block at x 100 leaves text from 240 to 840,
  // centred at 540, which is 270 canvas units.
  hint->anchorMin = hint->anchorMax = {0.0f, 0.0f};
  hint->pivot = {0.5f, 0.5f};
  hint->sizeDelta = {text.width / s, text.height / s};
  hint->SetAnchoredPosition({text.Center().x / s, text.Center().y / s});
  if (now_.picture) {
    picture->anchorMin = picture->anchorMax = {0.0f, 0.0f};
    picture->pivot = {0.5f, 0.5f};
    // The picture takes the block's left end: its centre is at 100 + 60 = 160 pixels, or 80 units,
    // so it ends at 110 and the text starts at 120, the gap of 10 apart.
    const float half = picture->sizeDelta.x * s * 0.5f;
    picture->SetAnchoredPosition({(block.x + half) / s, text.Center().y / s});
  }
  return true;
}

}  // namespace game
