/*
 * Checks how queued ad callbacks reach a listener. Queue on the recording network only stores a
 * callback, and App::Step later delivers what is pending, in order. The fixture hands the network
 * to the app and registers an Ear, whose list of strings the tests compare. Two tests change
 * things from inside a delivery, by queueing another callback or by removing the listener.
 */
#include "engine/ads/AdCallbackQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/RecordingAdNetwork.h"
#include "engine/core/App.h"

namespace {

using Kind = engine::AdCallbackQueue::Kind;

// Writes down what it hears; optionally loads again from inside a callback, or stops listening.
class Ear final : public engine::AdNetworkListener {
 public:
  std::vector<std::string> heard;
  // Not owned. It must be set before either flag below is used, since both act on the network from
  // inside a callback.
  engine::AdNetwork* network = nullptr;
  bool reloadOnFailure = false;
  bool leaveOnLoad = false;

  void OnSdkInitialized() override { heard.push_back("init"); }
  void OnBannerLoaded(const std::string& u) override { heard.push_back("banner " + u); }
  void OnBannerClicked(const std::string& u) override { heard.push_back("click " + u); }
  void OnInterstitialLoaded(const std::string& u) override {
    heard.push_back("loaded " + u);
    if (leaveOnLoad) {
      // Delivery is still under way here, so the listener has to be looked up afresh before the
      // next callback goes out.
      network->SetListener(nullptr);
    }
  }
  void OnInterstitialLoadFailed(const std::string& u, int code) override {
    heard.push_back("failed " + u + " " + std::to_string(code));
    if (reloadOnFailure) {
      // The unchecked cast holds because the fixture only puts a RecordingAdNetwork in this
      // pointer.
      static_cast<engine::RecordingAdNetwork*>(network)->Queue(Kind::InterstitialLoaded, u);
    }
  }
  void OnInterstitialDisplayFailed(const std::string&, int) override {}
  void OnInterstitialDisplayed(const std::string&) override {}
  void OnInterstitialClicked(const std::string&) override {}
  void OnInterstitialHidden(const std::string&) override {}
  void OnRewardedLoaded(const std::string&) override {}
  void OnRewardedLoadFailed(const std::string&, int) override {}
  void OnRewardedDisplayFailed(const std::string&, int) override {}
  void OnRewardedDisplayed(const std::string&) override {}
  void OnRewardedClicked(const std::string&) override {}
  void OnRewardedHidden(const std::string&) override {}
  void OnRewardedReceivedReward(const std::string& u, const std::string& label,
                                int amount) override {
    heard.push_back("reward " + u + " " + label + " " + std::to_string(amount));
  }
};

struct Fixture {
  Fixture() {
    auto n = std::make_unique<engine::RecordingAdNetwork>();
    // Taken before the move, because the app owns the network afterwards. The pointer stays usable
    // as long as the app keeps that network.
    net = n.get();
    app.SetAdNetwork(std::move(n));
    ear.network = net;
    net->SetListener(&ear);
  }
  engine::App app;
  engine::RecordingAdNetwork* net = nullptr;
  Ear ear;
};

TEST(AdCallbackQueueTest, CallbacksArriveInOrderAtTheStartOfTheNextFrame) {
  Fixture f;
  f.net->Queue(Kind::SdkInitialized);
  f.net->Queue(Kind::BannerLoaded, "b");
  f.net->Queue(Kind::RewardedReceivedReward, "r", 3);
  EXPECT_TRUE(f.ear.heard.empty());
  f.app.Step(1.0f / 60.0f);
  // In "reward r reward 3" the first word is the Ear's own prefix, followed by the unit "r", the
  // label "reward" and the amount 3.
  EXPECT_EQ(f.ear.heard, (std::vector<std::string>{"init", "banner b", "reward r reward 3"}));
  f.app.Step(1.0f / 60.0f);
  EXPECT_EQ(f.ear.heard.size(), 3u) << "each callback once";
}

TEST(AdCallbackQueueTest, ACallbackQueuedFromInsideADeliveryWaitsForTheNextFrame) {
  Fixture f;
  f.ear.reloadOnFailure = true;
  f.net->Queue(Kind::InterstitialLoadFailed, "i", 204);
  f.app.Step(1.0f / 60.0f);
  // The Ear has already queued "loaded i" by now. If it were delivered in the same step, a
  // listener that queues anew on each callback could keep one frame going without end.
  EXPECT_EQ(f.ear.heard, (std::vector<std::string>{"failed i 204"}));
  f.app.Step(1.0f / 60.0f);
  EXPECT_EQ(f.ear.heard, (std::vector<std::string>{"failed i 204", "loaded i"}));
}

TEST(AdCallbackQueueTest, AListenerThatLeavesHearsNothingMore) {
  Fixture f;
  f.ear.leaveOnLoad = true;
  f.net->Queue(Kind::InterstitialLoaded, "i");
  f.net->Queue(Kind::BannerLoaded, "b");
  f.app.Step(1.0f / 60.0f);
  EXPECT_EQ(f.ear.heard, (std::vector<std::string>{"loaded i"}));
  // Even the same object, registered again, must not receive the leftover "banner b".
  f.net->SetListener(&f.ear);
  f.app.Step(1.0f / 60.0f);
  EXPECT_EQ(f.ear.heard.size(), 1u) << "what was queued for the old listener is dropped";
}

}  // namespace
