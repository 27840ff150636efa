#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AdNetworkListener;

// The callbacks an ad network owes its listener, held until the next Poll so that none is ever
// delivered inside the call that caused it. Callbacks queued while a delivery runs (a listener
// that loads the next advert from inside a callback) wait for the following Poll.
//
// Storage is kept between deliveries, so a steady stream of callbacks does not allocate once the
// queue has reached its working size (ad unit ids fit the strings' inline storage).
class AdCallbackQueue {
 public:
  enum class Kind {
    SdkInitialized,
    BannerLoaded,
    BannerClicked,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialDisplayFailed,
    InterstitialDisplayed,
    InterstitialClicked,
    InterstitialHidden,
    RewardedLoaded,
    RewardedLoadFailed,
    RewardedDisplayFailed,
    RewardedDisplayed,
    RewardedClicked,
    RewardedHidden,
    RewardedReceivedReward,
  };

  struct Callback {
    Kind kind = Kind::SdkInitialized;
    std::string adUnit{};
    int code = 0;  // the error code, or the reward's amount
  };

  AdCallbackQueue() {
    queued_.reserve(16);
    delivering_.reserve(16);
  }

  void Push(Kind kind, const std::string& adUnit = {}, int code = 0);
  // Hands everything queued before this call to the listener the slot holds, read afresh for
  // each callback so that one which clears the listener stops the rest (dropped while null).
  void Deliver(AdNetworkListener* const& listener);
  void Clear() { queued_.clear(); }

  std::size_t size() const { return queued_.size(); }
  bool empty() const { return queued_.empty(); }
  const std::vector<Callback>& queued() const { return queued_; }

  // The label the reward callback carries; the game does not use it.
  static constexpr const char* kRewardLabel = "reward";

 private:
  std::vector<Callback> queued_{};
  std::vector<Callback> delivering_{};
};

}  // namespace engine
