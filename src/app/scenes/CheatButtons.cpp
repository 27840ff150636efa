#include "app/scenes/CheatButtons.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/CheatAction.h"
#include "game/services/CheatButton.h"
#include "game/services/CheatManager.h"

namespace app {

namespace {

struct Spot {
  engine::Vector2 position;  // from the top centre of the header row
  engine::Vector2 size;
};

// Places of the header without a control: left of the multiplier in the first row, and the
// middle of the second row between the two crystal balances.
constexpr Spot kSpots[] = {
    {{-125.0f, -24.0f}, {90.0f, 90.0f}},
    {{-80.0f, -140.0f}, {90.0f, 60.0f}},
    {{80.0f, -140.0f}, {90.0f, 60.0f}},
};

engine::GameObject& HiddenControl(engine::Scene& scene, engine::GameObject& header,
                                  const std::string& name, const Spot& spot) {
  engine::GameObject& o = scene.CreateObject(name.c_str(), &header);
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0.5f, 1.0f};
  rect.anchorMax = {0.5f, 1.0f};
  rect.pivot = {0.5f, 1.0f};
  rect.sizeDelta = spot.size;
  o.transform().localPosition = {spot.position.x, spot.position.y, 0.0f};
  // Fully transparent, yet it catches presses.
  auto& image = o.AddComponent<engine::Image>();
  image.color = {1.0f, 1.0f, 1.0f, 0.0f};
  image.raycastTarget = true;
  o.AddComponent<engine::Button>();
  return o;
}

}  // namespace

void BuildCheatButtons(engine::Scene& scene, engine::GameObject& header) {
  scene.CreateObject("CheatManager").AddComponent<game::CheatManager>();
  for (int i = 0; i < 3; ++i) {
    const std::string code = std::to_string(i + 1);
    engine::GameObject& o = HiddenControl(scene, header, "CheatAction" + code, kSpots[i]);
    o.AddComponent<game::CheatAction>().code = code;
  }
  HiddenControl(scene, header, "CheatButton", kSpots[0]).AddComponent<game::CheatButton>();
}

}  // namespace app
