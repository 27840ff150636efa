/*
 * Each operation appends a text line to the public call list, and some also change a flag or
 * stored value that can be read back. No operation queues a callback by itself: callbacks wait in
 * the queue until Poll hands them to the current listener.
 */
#include "engine/ads/RecordingAdNetwork.h"

#include <algorithm>

namespace engine {

int RecordingAdNetwork::Count(const std::string& call) const {
  // Whole entries must match: after LoadInterstitial for unit "a", counting "LoadInterstitial"
  // gives 0 and "LoadInterstitial a" gives 1.
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingAdNetwork::Record(const char* name, const std::string& adUnit) {
  std::string call = name;
  if (!adUnit.empty()) {
    call.append(" ").append(adUnit);
  }
  calls.push_back(std::move(call));
}

void RecordingAdNetwork::SetListener(AdNetworkListener* listener) {
  // Setting the same listener again keeps its pending callbacks; any change, including to null,
  // drops them so a new listener never hears what an earlier one was owed.
  if (listener != listener_) {
    callbacks.Clear();
  }
  listener_ = listener;
}

void RecordingAdNetwork::SetSdkKey(const std::string& key) {
  sdkKey = key;
  Record("SetSdkKey", {});
}

void RecordingAdNetwork::InitializeSdk() {
  Record("InitializeSdk", {});
}

void RecordingAdNetwork::CreateBanner(const std::string& adUnit, BannerPosition) {
  Record("CreateBanner", adUnit);
}

void RecordingAdNetwork::ShowBanner(const std::string& adUnit) {
  bannerShown = true;
  Record("ShowBanner", adUnit);
}

void RecordingAdNetwork::HideBanner(const std::string& adUnit) {
  bannerShown = false;
  Record("HideBanner", adUnit);
}

void RecordingAdNetwork::LoadInterstitial(const std::string& adUnit) {
  Record("LoadInterstitial", adUnit);
}

bool RecordingAdNetwork::IsInterstitialReady(const std::string&) const {
  return interstitialReady;
}

void RecordingAdNetwork::ShowInterstitial(const std::string& adUnit) {
  interstitialReady = false;
  Record("ShowInterstitial", adUnit);
}

void RecordingAdNetwork::LoadRewardedAd(const std::string& adUnit) {
  Record("LoadRewardedAd", adUnit);
}

bool RecordingAdNetwork::IsRewardedAdReady(const std::string&) const {
  return rewardedReady;
}

void RecordingAdNetwork::ShowRewardedAd(const std::string& adUnit) {
  rewardedReady = false;
  Record("ShowRewardedAd", adUnit);
}

void RecordingAdNetwork::Poll(float) {
  callbacks.Deliver(listener_);
}

}  // namespace engine
