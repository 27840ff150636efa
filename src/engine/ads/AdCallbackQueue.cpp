/*
 * Stores ad network events so that the listener is called from Deliver and not from inside Push.
 * Push appends a record to one buffer; Deliver swaps that buffer with a second one and replays the
 * records in the order they came.
 */
#include "engine/ads/AdCallbackQueue.h"

#include <utility>

#include "engine/ads/AdNetwork.h"

namespace engine {

// The code is read only for the load and display failures and for the received reward; for other
// kinds it is ignored.
void AdCallbackQueue::Push(Kind kind, const std::string& adUnit, int code) {
  Callback& c = queued_.emplace_back();
  c.kind = kind;
  c.adUnit = adUnit;
  c.code = code;
}

void AdCallbackQueue::Deliver(AdNetworkListener* const& slot) {
  if (queued_.empty()) {
    return;
  }
  // Swapping keeps both buffers' capacity: what the listener queues now lands in the other one.
  delivering_.clear();
  // The loop walks a vector that Push does not touch. With A and B queued and A's handler pushing
  // C, this call delivers A and B and the next one C. A handler must not call Deliver itself, as
  // that could clear the buffer being walked.
  std::swap(queued_, delivering_);
  const std::string label = kRewardLabel;
  for (const Callback& c : delivering_) {
    // The slot refers to the caller's own pointer and is read again for each record, because a
    // handler may replace or clear the listener. Once it is null, the remaining records are
    // dropped.
    AdNetworkListener* listener = slot;
    if (listener == nullptr) {
      break;
    }
    switch (c.kind) {
      case Kind::SdkInitialized:
        listener->OnSdkInitialized();
        break;
      case Kind::BannerLoaded:
        listener->OnBannerLoaded(c.adUnit);
        break;
      case Kind::BannerClicked:
        listener->OnBannerClicked(c.adUnit);
        break;
      case Kind::InterstitialLoaded:
        listener->OnInterstitialLoaded(c.adUnit);
        break;
      case Kind::InterstitialLoadFailed:
        listener->OnInterstitialLoadFailed(c.adUnit, c.code);
        break;
      case Kind::InterstitialDisplayFailed:
        listener->OnInterstitialDisplayFailed(c.adUnit, c.code);
        break;
      case Kind::InterstitialDisplayed:
        listener->OnInterstitialDisplayed(c.adUnit);
        break;
      case Kind::InterstitialClicked:
        listener->OnInterstitialClicked(c.adUnit);
        break;
      case Kind::InterstitialHidden:
        listener->OnInterstitialHidden(c.adUnit);
        break;
      case Kind::RewardedLoaded:
        listener->OnRewardedLoaded(c.adUnit);
        break;
      case Kind::RewardedLoadFailed:
        listener->OnRewardedLoadFailed(c.adUnit, c.code);
        break;
      case Kind::RewardedDisplayFailed:
        listener->OnRewardedDisplayFailed(c.adUnit, c.code);
        break;
      case Kind::RewardedDisplayed:
        listener->OnRewardedDisplayed(c.adUnit);
        break;
      case Kind::RewardedClicked:
        listener->OnRewardedClicked(c.adUnit);
        break;
      case Kind::RewardedHidden:
        listener->OnRewardedHidden(c.adUnit);
        break;
      case Kind::RewardedReceivedReward:
        listener->OnRewardedReceivedReward(c.adUnit, label, c.code);
        break;
    }
  }
}

}  // namespace engine
