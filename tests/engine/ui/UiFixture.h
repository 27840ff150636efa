#pragma once

#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui_test {

// A scene on a 540 × 960 portrait screen bound in its container, so canvases scale by 0.5 from
// their 1080 × 1920 reference: one canvas unit is half a pixel and the canvas centre is at pixel
// (270, 480).
struct UiScene {
  App app;
  Screen screen{540, 960};
  Scene scene{app, 1, "t"};

  UiScene() { scene.container().BindInstance<Screen>(screen); }

  Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
    GameObject& o = scene.CreateObject(name);
    o.AddComponent<RectTransform>();
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
  }

  // A centre-anchored rectangle at `position` (canvas units from the parent's centre).
  static RectTransform& MakeRect(GameObject& parent, const std::string& name, Vector2 position,
                                 Vector2 size) {
    GameObject& o = parent.CreateChild(name);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return rt;
  }
};

}  // namespace engine::ui_test
