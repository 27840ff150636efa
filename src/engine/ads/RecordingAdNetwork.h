#pragma once

#include <string>
#include <vector>

#include "engine/ads/AdCallbackQueue.h"
#include "engine/ads/AdNetwork.h"

namespace engine {

// An ad network for tests: it remembers every operation it is asked for, answers the readiness
// questions from flags the test sets, and delivers only the callbacks the test queues, at the
// next Poll (so tests see the same later-frame timing as with a real network). Showing an advert
// that is ready uses it up: its flag goes false.
class RecordingAdNetwork final : public AdNetwork {
 public:
  using Kind = AdCallbackQueue::Kind;

  // Operations in the order they were asked for, as "Name" or "Name adUnit".
  std::vector<std::string> calls{};
  bool interstitialReady = false;
  bool rewardedReady = false;
  bool bannerShown = false;
  std::string sdkKey{};

  // Queues a callback for the next Poll.
  void Queue(Kind kind, const std::string& adUnit = {}, int code = 0) {
    callbacks.Push(kind, adUnit, code);
  }
  // How many times an operation was asked for.
  int Count(const std::string& call) const;
  AdNetworkListener* listener() const { return listener_; }

  AdCallbackQueue callbacks{};

  void SetListener(AdNetworkListener* listener) override;
  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  void CreateBanner(const std::string& adUnit, BannerPosition position) override;
  void ShowBanner(const std::string& adUnit) override;
  void HideBanner(const std::string& adUnit) override;
  void LoadInterstitial(const std::string& adUnit) override;
  bool IsInterstitialReady(const std::string& adUnit) const override;
  void ShowInterstitial(const std::string& adUnit) override;
  void LoadRewardedAd(const std::string& adUnit) override;
  bool IsRewardedAdReady(const std::string& adUnit) const override;
  void ShowRewardedAd(const std::string& adUnit) override;
  void Poll(float realSeconds) override;

 private:
  void Record(const char* name, const std::string& adUnit);

  AdNetworkListener* listener_ = nullptr;
};

}  // namespace engine
