#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ExperienceManager;
class SkinController;

// The player's level and a bar of the progress towards the next one. The bar fills smoothly and
// drops at once (after a level-up). In the default edition the bar's art leaves room for a cap,
// so the progress fills only 0.66 of it.
class LevelIndicator : public engine::Component {
 public:
  static constexpr float kFillTime = 0.2f;
  static constexpr float kDefaultEditionBarShare = 0.66f;

  engine::Text* levelLabel = nullptr;    // set in the scene
  engine::Image* progressBar = nullptr;  // set in the scene: a filled image
  EventManager* eventManager = nullptr;
  ExperienceManager* experienceManager = nullptr;
  SkinController* skinController = nullptr;

  void Inject(engine::Container& c) override;
  // Listens for EXPERIENCE_ADDED and LOADNIG_COMPLETED and shows the level once.
  void Start() override;

  void UpdateIndicator();

 private:
  ScopedListener experienceAdded_{};
  ScopedListener loaded_{};
};

}  // namespace game
