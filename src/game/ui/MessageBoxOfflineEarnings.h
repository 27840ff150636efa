#pragma once

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

#include <string>

namespace engine {
class Button;
class Localization;
class Container;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class AdProvider;
class CloseButtonActivator;
class CoinsManager;
class ElementDataManager;
class ExperienceManager;
class MessageBox;
class ResourceManager;

// What the field earned while the game was closed, opened by GIVE_OFFLINE_EARNINGS. Taken once
// (Give), doubled after a rewarded video (ShowAd, then GiveX2 from the video's success), or
// tripled for one coin from level 6 (GiveX3). Earnings below a thousandth of a crystal in both
// families open nothing and pay nothing.
class MessageBoxOfflineEarnings : public engine::Component {
 public:
  // The single-precision 0.001 as a double (0.0010000000474974513): an amount of exactly 0.001
  // lies below it.
  static constexpr double kThreshold = static_cast<double>(0.001f);
  // Tripling costs this many coins and is offered from the level above kTripleAboveLevel.
  static constexpr double kTripleCost = 1.0;
  static constexpr int kTripleAboveLevel = 5;

  // Set in the scene.
  engine::Text* lifeCrystalsAmount = nullptr;
  engine::Text* inanimateCrystalsAmount = nullptr;
  engine::GameObject* btnX3 = nullptr;
  engine::Button* btnX2 = nullptr;
  // Optional: how long the player was away ("offline_away", shown when this run counted the
  // time), and that the earnings stopped growing ("offline_capped", shown when the time away
  // reached the cap). Each hides when it has nothing to say.
  engine::Text* awayLabel = nullptr;
  engine::Text* cappedLabel = nullptr;

  MessageBox* messageBox = nullptr;  // on this object, taken when it wakes

  double lifeCrystalsEarnings = 0.0;
  double inanimateCrystalsEarnings = 0.0;

  // Injected, required but for adProvider: never null once injected.
  EventManager* eventManager = nullptr;
  AdProvider* adProvider = nullptr;  // optional: a build without adverts binds none
  ElementDataManager* elementDataManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CoinsManager* coinsManager = nullptr;
  ExperienceManager* experienceManager = nullptr;

  CloseButtonActivator* buttonClose = nullptr;  // optional

  void Inject(engine::Container& c) override;
  void Awake() override;
  void Update() override;

  // Reads the earnings; opens only when one family earned at least the threshold.
  void Show();
  // The doubling button always works (an unready video simply gives nothing); the tripling
  // button shows with at least one coin from level 6.
  void UpdateButtonState();
  void ShowAd();
  void Give();
  void GiveX2();
  void GiveX3();
  void Close();

  // Whether the dialog's offer is open (between Show and Close).
  bool isOpen() const { return open_; }

  // A time away as the dialog says it, largest units first, to the nearest minute: "2 d 3 h",
  // "2 h 5 min", "45 min" (units are the terms "unit_days", "unit_hours", "unit_minutes").
  static std::string AwayText(double seconds, const engine::Localization& texts);

 private:
  void Pay(double factor);
  void ShowTimeAway();

  ScopedListener give_{};
  ScopedListener videoLoaded_{};
  ScopedListener videoLoading_{};
  bool open_ = false;
};

}  // namespace game
