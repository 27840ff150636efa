/*
 * Builds the objects that draw the field and returns pointers to the parts the caller wires up.
 * Small helpers pick the parents and sprites, with fallbacks when the options or the scene supply
 * none. BuildFieldView creates the tile layers, the destroy icon and the camera before it fills in
 * the drawer, which takes pointers to all of them. The cursor follows, and the pop-up layer comes
 * last because it points at both the camera and the drawer.
 */
#include "game/scene/FieldView.h"

#include "game/scene/CursorVisibility.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/field/CameraLerp.h"
#include "game/field/Cursor.h"
#include "game/field/FieldDrawer.h"
#include "game/field/ProfitPopUpLayer.h"
#include "game/ui/SkinController.h"

namespace game {

namespace {

constexpr float kCameraZ = -10.0f;
constexpr float kCameraStartSize = 5.0f;
// Three quarters of the way in a third of a second, visually settled in two: quick enough to
// follow a purchase, slow enough to read as a glide.
constexpr float kCameraDamp = 4.0f;
constexpr float kCursorTransitionTime = 0.15f;
constexpr float kCursorOversizeScale = 1.12f;
constexpr const char* kCursorSprite = "tile_selection";
constexpr const char* kDestroyIconSprite = "icon_destroy";
constexpr int kArtPixels = 128;

// Where each layer's tile sits in its cell: the edge and the water hang below the cell.
constexpr engine::Vector3 kShallowAnchor{0.5f, -0.5f, 0.0f};
constexpr engine::Vector3 kWaterAnchor{0.5f, -1.5f, 0.0f};

// With a sprite library in the container, whatever Get returns is passed on unchecked. Without
// one, a sprite is made from the name and kArtPixels, so the view can be built with no library
// registered.
std::shared_ptr<const engine::Sprite> NamedSprite(engine::Scene& scene, const char* name) {
  if (auto* library = scene.container().Resolve<engine::SpriteLibrary>()) {
    return library->Get(name);
  }
  return engine::Sprite::Make(name, kArtPixels, kArtPixels, static_cast<float>(kArtPixels));
}

// The default anchor is the middle of the cell. The shallow layer's y of -0.5 is one cell lower
// than that, and the water's -1.5 is two.
engine::Tilemap& MakeLayer(engine::GameObject& grid, const char* name, int order,
                           engine::Vector3 anchor = {0.5f, 0.5f, 0.0f}) {
  engine::GameObject& object = grid.CreateChild(name);
  auto& layer = object.AddComponent<engine::Tilemap>();
  layer.sortingOrder = order;
  layer.tileAnchor = anchor;
  return layer;
}

engine::GameObject* FieldsParent(engine::Scene& scene, const FieldViewOptions& options) {
  if (options.fieldsParent != nullptr) {
    return options.fieldsParent;
  }
  // Inactive objects are searched too, so a SkinController that is switched off while the scene is
  // being built still supplies the parent.
  const auto* skin = scene.FindObjectOfType<SkinController>(/*includeInactive=*/true);
  return skin != nullptr && skin->fields != nullptr ? &skin->fields->gameObject() : nullptr;
}

engine::GameObject& CursorParent(engine::Scene& scene, const FieldViewOptions& options) {
  if (options.cursorParent != nullptr) {
    return *options.cursorParent;
  }
  engine::GameObject& object = scene.CreateObject("CursorCanvas");
  object.AddComponent<engine::RectTransform>();
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.sortOrder = FieldViewOrder::kCursorCanvas;
  // The canvas is disabled rather than left out, so the cursor and the pointer to it in the view
  // exist either way.
  canvas.SetEnabled(options.showCursor);
  return object;
}

}  // namespace

// Nothing here looks for an earlier field, so a second call on the same scene adds a second set of
// objects, main camera included.
FieldView BuildFieldView(engine::Scene& scene, const FieldViewOptions& options) {
  FieldView view;

  engine::GameObject& field = scene.CreateObject("Field", FieldsParent(scene, options));
  view.grid = &field.AddComponent<engine::Grid>();
  view.fieldDrawer = &field.AddComponent<FieldDrawer>();
  // Created in drawing order, so equal orders would still stack as intended.
  view.waterTilemap = &MakeLayer(field, "Water", FieldViewOrder::kWater, kWaterAnchor);
  view.shallowTilemap = &MakeLayer(field, "Shallow", FieldViewOrder::kShallow, kShallowAnchor);
  view.groundTilemap = &MakeLayer(field, "Ground", FieldViewOrder::kGround);
  view.surfaceTilemap = &MakeLayer(field, "Surface", FieldViewOrder::kSurface);
  view.similarElementsHighlightTilemap =
      &MakeLayer(field, "SimilarHighlight", FieldViewOrder::kSimilarHighlight);
  view.selectionTilemap = &MakeLayer(field, "Selection", FieldViewOrder::kSelection);

  engine::GameObject& icon = scene.CreateObject("DestroyIcon");
  view.destroyIcon = &icon.AddComponent<engine::SpriteRenderer>();
  view.destroyIcon->sprite = NamedSprite(scene, kDestroyIconSprite);
  view.destroyIcon->sortingOrder = FieldViewOrder::kDestroyIcon;
  // Hidden from the start; the drawer receives this renderer and the icon's transform below, so it
  // can reach both.
  view.destroyIcon->SetEnabled(false);

  engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.transform().localPosition = {0.0f, 0.0f, kCameraZ};
  view.camera = &cameraObject.AddComponent<engine::Camera>();
  view.camera->orthographicSize = kCameraStartSize;
  view.cameraLerp = &cameraObject.AddComponent<CameraLerp>();
  view.cameraLerp->damp = kCameraDamp;

  // The drawer gets the same pointers that the returned view carries, so the caller and the drawer
  // work on the same tilemaps, icon and camera glide.
  FieldDrawer& drawer = *view.fieldDrawer;
  drawer.cameraLerp = view.cameraLerp;
  drawer.smoothCameraMovement = true;
  drawer.destroyIconTransform = &icon.transform();
  drawer.destroyIconSpriteRenderer = view.destroyIcon;
  drawer.shallowTilemap = view.shallowTilemap;
  drawer.groundTilemap = view.groundTilemap;
  drawer.surfaceTilemap = view.surfaceTilemap;
  drawer.waterTilemap = view.waterTilemap;
  drawer.selectionTilemap = view.selectionTilemap;
  drawer.similarElementsHighlightTilemap = view.similarElementsHighlightTilemap;
  drawer.tileFactory = options.tileFactory;

  // The rect and the image created here are kept by address in Cursor and CursorVisibility, so
  // these components must stay alive as long as those two use them.
  engine::GameObject& frame = CursorParent(scene, options).CreateChild("Cursor");
  auto& rect = frame.AddComponent<engine::RectTransform>();
  rect.sizeDelta = {0.0f, 0.0f};  // nothing to frame until a dialog selects a control
  auto& image = frame.AddComponent<engine::Image>();
  image.sprite = NamedSprite(scene, kCursorSprite);
  image.raycastTarget = false;  // a frame over a button must not swallow its taps
  view.cursor = &frame.AddComponent<Cursor>();
  view.cursor->transitionTime = kCursorTransitionTime;
  view.cursor->oversizeScale = kCursorOversizeScale;
  view.cursor->rectTransform = &rect;
  auto& visibility = frame.AddComponent<CursorVisibility>();
  visibility.frame = &image;
  // If the container has no Input this is null, and CursorVisibility then shows the frame all the
  // time. Its navigation member is left null here, so until something sets it, the field having
  // the keys does not hide the frame.
  visibility.input = scene.container().Resolve<engine::Input>();

  // The pop-ups need a canvas apart from the cursor's because the two sit at opposite ends of the
  // drawing order: -10 here, 100 for CursorCanvas.
  engine::GameObject& popUps = scene.CreateObject("ProfitPopUpCanvas");
  popUps.AddComponent<engine::RectTransform>();
  popUps.AddComponent<engine::Canvas>().sortOrder = FieldViewOrder::kPopUpCanvas;
  view.popUpLayer = &popUps.AddComponent<ProfitPopUpLayer>();
  view.popUpLayer->camera = view.camera;
  view.popUpLayer->fieldDrawer = view.fieldDrawer;
  return view;
}

}  // namespace game
