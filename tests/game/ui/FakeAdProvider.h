#pragma once

#include <utility>
#include <vector>

#include "game/services/AdProvider.h"

using namespace game;

namespace ui_test {

// An ad provider that records what it was asked and lets the test decide how a video ends.
class FakeAdProvider final : public AdProvider {
 public:
  bool rewardedLoaded = false;
  bool interstitialLoaded = false;
  std::vector<Placements> rewardedAsked{};
  std::vector<std::pair<Placements, bool>> interstitialsAsked{};  // placement, forceShow

  bool isRewardedVideoLoaded() const override { return rewardedLoaded; }
  bool isInterstitialLoaded() const override { return interstitialLoaded; }
  void Init() override {}
  void ShowRewardedVideo(Placements placement) override {
    rewardedAsked.push_back(placement);
    if (!rewardedLoaded) {
      InvokeOnce(OnRewardedVideoFail);
    }
  }
  void EnableBanner() override {}
  void DisableBanner() override {}
  void ShowInterstitial(Placements placement, bool forceShow) override {
    interstitialsAsked.push_back({placement, forceShow});
  }
  void AcceptGDRP() override {}

  // The video on screen ends: watched to the end (the reward) or not.
  void FinishVideo(bool watched) {
    if (watched) {
      InvokeOnce(OnRewardedVideoSuccess);
    } else {
      OnRewardedVideoSuccess = nullptr;
      InvokeOnce(OnRewardedVideoFail);
    }
  }
};

}  // namespace ui_test
