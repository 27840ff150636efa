#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Canvas;
class Container;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace game {
class CoinsManager;
class MessageBox;
class ResourceManager;
}  // namespace game

namespace app {

struct HudView;

// A reward the player takes lands where it goes: when a reward dialog (level-up, offline
// earnings, time warp) settles and a balance rises in that frame, the amount flies from the
// dialog's figure to that balance in the HUD, and the balance's icon swells as it arrives. The
// balances themselves change exactly as before; this only shows the way the reward went.
class RewardFlight : public engine::Component {
 public:
  static constexpr float kFlightTime = 0.6f;
  static constexpr float kIconSize = 84.0f;  // canvas units
  static constexpr int kFontSize = 52;
  static constexpr int kSortOrder = 40;  // over the dialogs, under the tutorial and adverts

  // The balances a reward can raise, in this order everywhere below.
  enum Currency { kInanimate = 0, kLife = 1, kCoins = 2, kCurrencies = 3 };

  // A reward dialog and where it shows each amount (null: the dialog pays none of that kind).
  struct Source {
    const game::MessageBox* dialog = nullptr;
    std::array<const engine::Text*, kCurrencies> amounts{};
  };

  // Set in the scene.
  std::vector<Source> sources{};
  std::array<engine::RectTransform*, kCurrencies> targets{};  // the HUD's icons
  std::array<engine::GameObject*, kCurrencies> flyers{};      // one flyer per currency
  std::array<engine::Text*, kCurrencies> flyerLabels{};

  // Injected, required: the game scene binds both.
  game::ResourceManager* resourceManager = nullptr;
  game::CoinsManager* coinsManager = nullptr;

  void Inject(engine::Container& c) override;
  void LateUpdate() override;

  // A flight is under way for that currency.
  bool flying(Currency currency) const;

 private:
  double Balance(Currency currency) const;
  void Launch(Currency currency, const engine::Text& from, double amount);

  std::array<double, kCurrencies> last_{};
  std::vector<bool> wasOpen_{};
  bool started_ = false;
};

// Adds the flyers' canvas and a RewardFlight over the reward dialogs and the HUD already built.
void BuildRewardFlight(engine::Scene& scene, const HudView& hud);

}  // namespace app
