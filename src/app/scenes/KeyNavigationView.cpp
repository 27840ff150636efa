/*
 * Builds what is needed to play by keys or controller: one object that carries the field's
 * selection together with the navigation, and a separate canvas with a panel of help lines.
 * BuildKeyNavigation links the two components, gathers the buttons of the HUD stops in the order
 * given, and then has BuildLegend make the panel. Last, it looks up the scene's CursorVisibility
 * and hands it the navigation. That link is made once, so the CursorVisibility has to be in the
 * scene before this runs.
 */
#include "app/scenes/KeyNavigationView.h"

#include <iterator>
#include <string>

#include "app/scenes/SystemDialogs.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/field/FieldKeySelection.h"
#include "game/scene/CursorVisibility.h"
#include "game/ui/KeyLegend.h"
#include "game/ui/KeyNavigation.h"
#include "game/ui/OrientationChange.h"

namespace app {

namespace {

using engine::Color;
using engine::Vector2;
using L = KeyLegendLayout;

const Color kPanel = Color::Hex(0x000000, 0.62f);
const Color kInk = Color::Hex(0xF6F3EA);

game::KeyLegend& BuildLegend(engine::Scene& scene) {
  engine::GameObject& canvasObject = scene.CreateObject("KeyLegendCanvas");
  canvasObject.AddComponent<engine::RectTransform>();
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.sortOrder = L::kSortOrder;
  canvas.scaler.referenceResolution = {1080.0f, 1920.0f};
  canvas.scaler.matchShorterSide = true;

  // The panel grows with the list of terms, so adding a term needs no change here. Three terms,
  // for example, would give 2 * 24 + 56 * 3 = 216 units.
  constexpr int kLines = static_cast<int>(std::size(kKeyLegendTerms));
  const float height = 2.0f * L::kPadding + L::kLineHeight * kLines;
  engine::GameObject& panel = canvasObject.CreateChild("KeyLegend");
  auto& rect = panel.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.sizeDelta = {L::kWidth, height};
  // The same place as positionVertical below, so the panel already has its portrait position
  // before any orientation change is handled.
  rect.SetAnchoredPosition({0.0f, L::kPortraitBottom});
  auto& move = panel.AddComponent<game::MoveOnOrientationChange>();
  move.positionVertical = {0.0f, L::kPortraitBottom};
  move.positionHorizontal = {0.0f, L::kLandscapeBottom};
  auto& image = panel.AddComponent<engine::Image>();
  auto* sprites = scene.container().Resolve<engine::SpriteLibrary>();
  image.sprite = sprites != nullptr ? sprites->Get("panel") : nullptr;
  image.color = kPanel;
  image.raycastTarget = false;  // it only tells; presses go to what lies under it

  int line = 0;
  for (const char* term : kKeyLegendTerms) {
    engine::GameObject& o = panel.CreateChild("KeyLegend" + std::to_string(++line));
    auto& lineRect = o.AddComponent<engine::RectTransform>();
    lineRect.anchorMin = lineRect.anchorMax = {0.5f, 1.0f};
    lineRect.pivot = {0.5f, 1.0f};
    lineRect.sizeDelta = {L::kWidth - 2.0f * L::kPadding, L::kLineHeight};
    // The counter was already raised while naming the object, hence line - 1: the first line hangs
    // 24 units below the panel's top, the second 24 + 56 = 80.
    lineRect.SetAnchoredPosition({0.0f, -L::kPadding - L::kLineHeight * (line - 1)});
    auto& text = o.AddComponent<engine::Text>();
    text.fontSize = L::kFont;
    text.color = kInk;
    text.alignment = engine::TextAlignment::MiddleLeft;
    text.role = engine::TextRole::Label;
    // Looked up once, while the scene is built, in the language in use at that moment.
    text.SetText(scene.app().localization().Get(term));
  }

  auto& legend = canvasObject.AddComponent<game::KeyLegend>();
  legend.panel = &panel;
  return legend;
}

}  // namespace

KeyNavigationView BuildKeyNavigation(engine::Scene& scene,
                                     const std::vector<engine::GameObject*>& hudStops) {
  KeyNavigationView view;
  engine::GameObject& o = scene.CreateObject("KeyNavigation");
  auto& field = o.AddComponent<game::FieldKeySelection>();
  auto& navigation = o.AddComponent<game::KeyNavigation>();
  navigation.field = &field;
  for (engine::GameObject* stop : hudStops) {
    // A null stop and a stop without a Button are both dropped, and the rest keep their order.
    if (auto* button = stop != nullptr ? stop->GetComponent<engine::Button>() : nullptr) {
      navigation.hudStops.emplace_back(button);
    }
  }
  view.navigation = &navigation;
  view.legend = &BuildLegend(scene);
  // The search takes in inactive objects too, so a cursor that is switched off at this point is
  // still linked. A scene without one simply goes without the link.
  if (auto* visibility = scene.FindObjectOfType<game::CursorVisibility>(/*includeInactive=*/true)) {
    visibility->navigation = &navigation;
  }
  return view;
}

}  // namespace app
