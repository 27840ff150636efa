#include "app/scenes/TutorialView.h"

#include <string_view>
#include <vector>

#include "app/scenes/HudView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shops/MessageBoxCrystalShop.h"
#include "game/tutorial/TutorialHintLayout.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/ChestButton.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr const char* kCrystalShopButton = "CrystalShopButton";
// Where the fingertip rests on the hand's picture, as a fraction from its lower-left corner.
constexpr Vector2 kFingertip{46.0f / 128.0f, 1.0f - 8.0f / 160.0f};

engine::RectTransform& Rect(GameObject& o, Vector2 anchor, Vector2 pivot, Vector2 pos,
                            Vector2 size) {
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.sizeDelta = size;
  o.transform().localPosition = {pos.x, pos.y, 0.0f};
  return rect;
}

engine::Image& Picture(GameObject& o, engine::SpriteLibrary* sprites, std::string_view name) {
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = sprites != nullptr ? sprites->Get(name) : nullptr;
  // The tutorial only shows; every touch goes to what lies below it.
  image.raycastTarget = false;
  return image;
}

// The point of a button the hand's fingertip rests on, offset from the button's centre.
engine::Transform* PointerTarget(engine::Scene& scene, GameObject& button, Vector2 offset) {
  GameObject& target = scene.CreateObject("TutorialPointerTarget", &button);
  Rect(target, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, {0.0f, 0.0f});
  return &target.transform();
}

bool IsUnder(const GameObject* object, const GameObject* ancestor) {
  for (; object != nullptr; object = object->parent()) {
    if (object == ancestor) {
      return true;
    }
  }
  return false;
}

}  // namespace

game::TutorialManager* BuildTutorialView(engine::Scene& scene) {
  engine::SpriteLibrary* sprites = scene.container().Resolve<engine::SpriteLibrary>();

  GameObject& canvasObject = scene.CreateObject("TutorialCanvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.sortOrder = TutorialLayout::kCanvasSortOrder;
  canvas.scaler.referenceResolution = {HudLayout::kReferenceWidth, HudLayout::kReferenceHeight};
  canvas.scaler.matchShorterSide = true;
  canvas.SetEnabled(false);
  canvasObject.AddComponent<engine::RectTransform>();
  auto& manager = canvasObject.AddComponent<game::TutorialManager>();

  // The hint, placed wherever the field leaves room (TutorialHintLayout), from the canvas's
  // lower-left corner.
  GameObject& hint = scene.CreateObject("TutorialLabel", &canvasObject);
  engine::RectTransform& hintRect =
      Rect(hint, {0.0f, 0.0f}, {0.5f, 0.5f}, {}, TutorialLayout::kHintOneLine);
  engine::Image& hintBack = Picture(hint, sprites, "panel");
  hintBack.color = engine::Color::Hex(0xFFFFFF, 0.9f);
  auto& label = hint.AddComponent<engine::Text>();
  label.fontSize = 50;
  label.color = engine::Color::Hex(0xF6F3EA);
  label.alignment = engine::TextAlignment::MiddleCenter;
  label.role = engine::TextRole::Label;
  hint.SetActive(false);
  manager.tutorialLabel = &label;

  // The element to merge, at the hint's left.
  GameObject& elementObject = scene.CreateObject("TutorialElementImage", &canvasObject);
  engine::RectTransform& elementRect =
      Rect(elementObject, {0.0f, 0.0f}, {0.5f, 0.5f}, {},
           {TutorialLayout::kElementImageSize, TutorialLayout::kElementImageSize});
  manager.elementImage = &Picture(elementObject, sprites, "");
  elementObject.SetActive(false);

  auto& layout = hint.AddComponent<game::TutorialHintLayout>();
  layout.hint = &hintRect;
  layout.picture = &elementRect;
  layout.shapes = {TutorialLayout::kHintOneLine, TutorialLayout::kHintTwoLines,
                   TutorialLayout::kHintThreeLines};
  layout.keepClearRoot = scene.Find("HudCanvas");

  // The pointer: its position is the fingertip; the circle is centred on it and drawn first,
  // the hand's picture hangs from its fingertip.
  GameObject& pointer = scene.CreateObject("TutorialPointer", &canvasObject);
  Rect(pointer, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0.0f, 0.0f});
  GameObject& circle = scene.CreateObject("TutorialCircle", &pointer);
  Rect(circle, {0.5f, 0.5f}, {0.5f, 0.5f}, {},
       {TutorialLayout::kCircleSize, TutorialLayout::kCircleSize});
  manager.circle = &Picture(circle, sprites, "tutorial_circle");
  circle.transform().localScale = {0.0f, 0.0f, 1.0f};
  GameObject& hand = scene.CreateObject("TutorialHand", &pointer);
  Rect(hand, {0.5f, 0.5f}, kFingertip, {},
       {TutorialLayout::kHandWidth, TutorialLayout::kHandHeight});
  Picture(hand, sprites, "tutorial_hand");
  manager.pointer = &pointer.transform();

  game::ChestButton* chest = scene.FindObjectOfType<game::ChestButton>(/*includeInactive=*/true);
  GameObject* shopButton = scene.Find(kCrystalShopButton);
  if (chest != nullptr) {
    manager.chestButton = chest->gameObject().GetComponent<engine::Button>();
    // Beside the percentage, so the hand never hides how full the button is.
    manager.chestButtonPosition = PointerTarget(scene, chest->gameObject(), {90.0f, 30.0f});
  }
  if (shopButton != nullptr) {
    manager.crystalShopButtonPosition = PointerTarget(scene, *shopButton, {0.0f, 0.0f});
  }
  manager.messageBoxCrystalShop = scene.FindObjectOfType<game::MessageBoxCrystalShop>(true);

  // Every other button of the HUD goes while a step runs.
  if (GameObject* hud = scene.Find("HudCanvas")) {
    std::vector<engine::Button*> buttons;
    // Only buttons shown from the start: showing the list again must not reveal a button that
    // its own logic keeps hidden.
    hud->GetComponentsInChildren(buttons, /*includeInactive=*/false);
    for (engine::Button* b : buttons) {
      const GameObject* o = &b->gameObject();
      if ((chest != nullptr && IsUnder(o, &chest->gameObject())) ||
          (shopButton != nullptr && IsUnder(o, shopButton))) {
        continue;
      }
      manager.buttonsToDisable.emplace_back(b);
    }
  }
  return &manager;
}

}  // namespace app
