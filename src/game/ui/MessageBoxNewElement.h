#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Container;
class Image;
class SpriteLibrary;
class Text;
}  // namespace engine

namespace game {

class AdProvider;
class AudioManager;
class Cursor;
class ElementDataManager;
class ExperienceManager;
class MessageBox;

// Announces a rank never reached before, opened by NEW_ELEMENT_UNLOCKED: the element's picture and
// its name (where a player first learns what the pieces are called) under one of TITLE_COUNT
// headlines, never the same one twice running when it can help it. Closing asks for an
// interstitial from level 2.
class MessageBoxNewElement : public engine::Component {
 public:
  // Draws of a headline different from the last one before the last draw stands.
  static constexpr int kTitleDraws = 5;
  static constexpr int32_t kInterstitialLevel = 2;

  // Set in the scene.
  engine::Text* title = nullptr;  // optional headline
  int32_t TITLE_COUNT = 1;
  engine::Image* elementIcon = nullptr;
  engine::Text* elementName = nullptr;

  int32_t lastTitleIndex = 0;  // the headline shown last, for the life of the scene

  MessageBox* messageBox = nullptr;  // on this object, taken when it wakes

  // Injected, required but for adProvider: never null once injected.
  EventManager* eventManager = nullptr;
  ElementDataManager* elementDataManager = nullptr;
  AudioManager* audioManager = nullptr;
  Cursor* cursor = nullptr;
  ExperienceManager* experienceManager = nullptr;
  AdProvider* adProvider = nullptr;  // optional: a build without adverts binds none
  engine::SpriteLibrary* sprites = nullptr;

  // From the start of Show until Close; the tutorial waits while it is set.
  bool isShow = false;

  void Inject(engine::Container& c) override;
  void Awake() override;

  void Show();
  void Close();

 private:
  ScopedListener unlocked_{};
};

}  // namespace game
