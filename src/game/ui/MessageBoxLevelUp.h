#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Button;
class Container;
class Text;
}  // namespace engine

namespace game {

class AdProvider;
class CloseButtonActivator;
class CoinsManager;
class ExperienceManager;
class MessageBox;
class ResourceManager;

// The level-up reward: crystals of both families and a coin, opened by LEVEL_UP. The player takes
// it plain (ShowInterstitial: an interstitial may come first from level 3, and the first level-up
// to 5 or more asks for a rating instead) or doubled after a rewarded video (ShowAd, reward from
// the video's success callback only). Closing through Close alone gives nothing.
class MessageBoxLevelUp : public engine::Component {
 public:
  // The stored key of the rating request: 1 once it was raised; anything else counts as 0.
  static constexpr const char* kRateMeKey = "rate_me";
  // Level-ups to this level and above may show an interstitial.
  static constexpr int32_t kInterstitialLevel = 3;
  // The first level-up to this level or above asks for a rating.
  static constexpr int32_t kRateMeLevel = 5;

  // Set in the scene.
  engine::Text* lifeCrystalsAmount = nullptr;
  engine::Text* inanimateCrystalsAmount = nullptr;
  engine::Text* coinsAmount = nullptr;
  engine::Button* btnX2 = nullptr;
  engine::Text* levelLabel = nullptr;  // optional: the level reached, in words

  MessageBox* messageBox = nullptr;  // on this object, taken when it wakes

  double lifeCrystalsReward = 0.0;
  double inanimateCrystalsReward = 0.0;
  int32_t coinsReward = 0;

  // Injected, required but for adProvider: never null once injected.
  EventManager* eventManager = nullptr;
  ExperienceManager* experienceManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CoinsManager* coinsManager = nullptr;
  // optional: a build without adverts binds none (then no video is ever loaded).
  AdProvider* adProvider = nullptr;

  CloseButtonActivator* buttonClose = nullptr;  // optional

  // From the start of Show until Close; the tutorial waits while it is set. One per dialog (not
  // shared between scenes), so a scene left with the dialog open cannot leave it set.
  bool isShow = false;

  void Inject(engine::Container& c) override;
  // Takes the MessageBox and starts listening for LEVEL_UP, and for the end of loading, when a
  // reward offered in an earlier run and never taken is offered again.
  void Awake() override;
  void Update() override;

  // Reads the rewards afresh and opens (again, when already open). The offer is stored until it
  // is taken, so a kill or a quit before then leaves it to the next start.
  void Show();
  // Opens with the offer an earlier run stored, when there is one.
  void ShowStoredOffer();
  // The doubling button: interactable exactly while a rewarded video is loaded.
  void UpdateButtonState();
  // Asks for the video when one is loaded; GiveX2 comes from its success.
  void ShowAd();
  // Takes the plain reward, after an interstitial or with the rating request.
  void ShowInterstitial();
  void Give();
  void GiveX2();
  void Close();

 private:
  void Pay(int32_t factor, const char* itemId);
  void StopListeningForVideos();
  // Fills the labels from the rewards of level, stores the offer and opens.
  void Present(int32_t level);

  ScopedListener levelUp_{};
  ScopedListener loaded_{};
  ScopedListener videoLoaded_{};
  ScopedListener videoLoading_{};
};

}  // namespace game
