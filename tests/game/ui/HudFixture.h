#pragma once

#include <memory>
#include <string>

#include "../field/GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace game;

namespace ui_test {

// The real game scene (composition, field, managers) with a screen and the HUD's texts, to which
// a test adds the HUD pieces it checks. Pieces are built detached with their scene references
// set, then added: they wake at once and start on the next frame, as in a scene being loaded.
class HudFixture : public field_test::GameSceneFixture {
 public:
  explicit HudFixture(SKINS skin = SKINS::LUMENTA) : GameSceneFixture(skin) {
    app.projectContainer().BindInstance<engine::Screen>(screen);
    app.localization().LoadFromText(R"({"full":"FULL","per_second":"/s"})", "English");
  }

  // A root canvas laid out like the HUD's: reference 1080 x 1920, the shorter side matched.
  engine::GameObject& Canvas() {
    if (canvas_ == nullptr) {
      auto root = std::make_unique<engine::GameObject>("Canvas");
      auto& c = root->AddComponent<engine::Canvas>();
      c.scaler.referenceResolution = {1080.0f, 1920.0f};
      c.scaler.matchShorterSide = true;
      root->AddComponent<engine::RectTransform>();
      canvas_ = &scene->AddRoot(std::move(root));
    }
    return *canvas_;
  }

  // A detached UI object of that size, centred in its parent, to be filled and then added.
  static std::unique_ptr<engine::GameObject> UiObject(const std::string& name,
                                                      engine::Vector2 size = {200.0f, 100.0f}) {
    auto o = std::make_unique<engine::GameObject>(name);
    o->AddComponent<engine::RectTransform>().sizeDelta = size;
    return o;
  }
  static engine::Text& LabelOn(engine::GameObject& o) { return o.AddComponent<engine::Text>(); }

  // Adds the object under the canvas (or as a root for world objects) of the running scene.
  template <class T>
  T& Add(std::unique_ptr<engine::GameObject> o, bool underCanvas = true) {
    engine::GameObject& added =
        underCanvas ? Canvas().AddChild(std::move(o)) : scene->AddRoot(std::move(o));
    return *added.GetComponent<T>();
  }

  // One frame, so that added pieces run their Start.
  void Frame() { app.Step(field_test::kFrame); }

  engine::Screen screen{540, 960};

 private:
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace ui_test
