#pragma once

#include <string>
#include <vector>

#include "game/field/ElementType.h"

namespace engine {
class App;
class Container;
class GameObject;
class Scene;
}  // namespace engine
namespace game {
class AdProvider;
class BoostManager;
class ChestButton;
class CoinsManager;
class CrystalShop;
class ElementDataManager;
class ExperienceManager;
class FieldData;
class GameConfig;
class GameManager;
class MessageBoxCoinShop;
class MessageBoxCrystalShop;
class ResourceManager;
class TutorialManager;
}  // namespace game
namespace platform {
class LocalAdNetwork;
}

namespace app {

// What the simulator and its bot read of the running game scene: the managers the scene binds,
// found once when the scene has started. A player sees these numbers on the screen; the bot reads
// them here and acts only through input.
struct GameProbe {
  engine::App* app = nullptr;
  engine::Scene* scene = nullptr;
  const game::GameConfig* config = nullptr;
  game::GameManager* gameManager = nullptr;
  game::FieldData* field = nullptr;
  game::ResourceManager* resources = nullptr;
  game::CoinsManager* coins = nullptr;
  game::ExperienceManager* experience = nullptr;
  game::BoostManager* boosts = nullptr;
  game::CrystalShop* crystalShop = nullptr;
  game::ElementDataManager* catalogue = nullptr;
  game::AdProvider* adProvider = nullptr;
  game::TutorialManager* tutorial = nullptr;
  game::ChestButton* chest = nullptr;
  game::MessageBoxCrystalShop* crystalShopDialog = nullptr;
  game::MessageBoxCoinShop* coinShopDialog = nullptr;
  platform::LocalAdNetwork* adNetwork = nullptr;

  // Fills every member from the active scene; false with the reason when the game scene is not
  // running or lacks one of them.
  bool Attach(engine::App& app, platform::LocalAdNetwork* network, std::string& reason);

  double Balance(game::ElementType type) const;
  // Income per second of the family as the HUD shows it: base income times the multiplier.
  double IncomePerSecond(game::ElementType type) const;
  int32_t MaxUnlocked(game::ElementType type) const;
  int32_t Cells() const;
  int32_t Elements() const;
  // The names of the dialogs on the screen, the most recent last.
  std::vector<std::string> OpenDialogs() const;
  bool AdvertOnScreen() const;
  // The shop lesson is waiting for its start (both families far enough, not yet begun): it starts
  // on the next balance change, so income must not be skipped over.
  bool ShopLessonPending() const;
  // The crystal shop's button is shown (both families far enough).
  bool CrystalShopAvailable() const;
  std::string TutorialState() const;
};

}  // namespace app
