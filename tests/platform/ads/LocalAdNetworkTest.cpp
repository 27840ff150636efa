/*
 * Drives a LocalAdNetwork through simulated time and checks what its listener hears and what its
 * getters report. Net joins a network to a Heard, which turns callbacks into lines of text; a test
 * loads, shows, clicks or closes, steps time with Run or Poll, then looks for those lines.
 * Readiness and what is on screen are read straight after a call, while the callback that reports
 * the change is looked for after a later Poll. No real time passes: a 15 s count-down is 900
 * polls.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"

namespace {

using platform::LocalAdKind;
using platform::LocalAdMode;
using platform::LocalAdNetwork;
using platform::LocalAdSettings;

// The time step handed to Poll. Float sums of it are inexact, so tests probe either side of a
// limit (1.9 s and 2.1 s for a limit of 2 s) and not the limit itself.
constexpr float kFrame = 1.0f / 60.0f;

// Writes down every callback as one short line.
class Heard final : public engine::AdNetworkListener {
 public:
  // Kept in order of arrival, which the reward-before-close check depends on.
  std::vector<std::string> lines;

  // Matches whole lines, so a failure with another error code or a banner of another ad unit does
  // not count.
  bool Has(const std::string& line) const {
    for (const std::string& l : lines) {
      if (l == line) {
        return true;
      }
    }
    return false;
  }
  // Shows up a callback that arrives twice, which Has cannot tell from one that arrives once.
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) {
      n += l == line ? 1 : 0;
    }
    return n;
  }

  void OnSdkInitialized() override { lines.push_back("init"); }
  void OnBannerLoaded(const std::string& u) override { lines.push_back("banner loaded " + u); }
  void OnBannerClicked(const std::string& u) override { lines.push_back("banner clicked " + u); }
  // Interstitial and rewarded lines leave out the ad unit, since the tests load one unit of each
  // kind. Error codes stay in, because they separate no fill (204) from the other failures (-1 and
  // -2).
  void OnInterstitialLoaded(const std::string&) override { lines.push_back("i loaded"); }
  void OnInterstitialLoadFailed(const std::string&, int c) override {
    lines.push_back("i load failed " + std::to_string(c));
  }
  void OnInterstitialDisplayFailed(const std::string&, int c) override {
    lines.push_back("i display failed " + std::to_string(c));
  }
  void OnInterstitialDisplayed(const std::string&) override { lines.push_back("i displayed"); }
  void OnInterstitialClicked(const std::string&) override { lines.push_back("i clicked"); }
  void OnInterstitialHidden(const std::string&) override { lines.push_back("i hidden"); }
  void OnRewardedLoaded(const std::string&) override { lines.push_back("r loaded"); }
  void OnRewardedLoadFailed(const std::string&, int c) override {
    lines.push_back("r load failed " + std::to_string(c));
  }
  void OnRewardedDisplayFailed(const std::string&, int c) override {
    lines.push_back("r display failed " + std::to_string(c));
  }
  void OnRewardedDisplayed(const std::string&) override { lines.push_back("r displayed"); }
  void OnRewardedClicked(const std::string&) override { lines.push_back("r clicked"); }
  void OnRewardedHidden(const std::string&) override { lines.push_back("r hidden"); }
  // The arguments are not written down, so the tests can tell that a reward came, and how often,
  // but not what it held.
  void OnRewardedReceivedReward(const std::string&, const std::string&, int) override {
    lines.push_back("r reward");
  }
};

struct Net {
  // The constructor body runs once both members exist, so the listener handed over is already
  // built. The network goes on calling that address, so a Net has to stay where it was made.
  explicit Net(LocalAdSettings s = {}) : network(s) { network.SetListener(&heard); }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.15 s becomes 9 polls even if the float quotient
    // falls just short of 9. Less than half a frame gives no poll at all.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      network.Poll(kFrame);
    }
  }
  // Loads both kinds and waits until they are ready.
  void LoadBoth() {
    network.LoadInterstitial("i");
    network.LoadRewardedAd("r");
    // Takes the latency from the network's own settings, so it holds for a test that changes
    // loadSeconds; the extra 0.1 s is six polls of margin.
    Run(network.settings().loadSeconds + 0.1f);
    // A failed ASSERT here returns from LoadBoth, not from the test that called it.
    ASSERT_TRUE(network.IsInterstitialReady("i"));
    ASSERT_TRUE(network.IsRewardedAdReady("r"));
  }
  LocalAdNetwork network;
  Heard heard;
};

TEST(LocalAdNetworkTest, LoadsTakeTheirLatencyAndAreHeardInALaterPoll) {
  LocalAdSettings s;
  s.loadSeconds = 0.5f;
  Net n(s);
  n.network.InitializeSdk();
  n.network.LoadInterstitial("i");
  EXPECT_TRUE(n.heard.lines.empty()) << "never inside the call";
  // 24 polls, short of the 30 that 0.5 s needs: the start-up callback has come and the load is
  // still pending.
  n.Run(0.4f);
  EXPECT_EQ(n.heard.lines, (std::vector<std::string>{"init"}));
  EXPECT_FALSE(n.network.IsInterstitialReady("i"));
  n.Run(0.15f);
  EXPECT_TRUE(n.network.IsInterstitialReady("i"));
  EXPECT_FALSE(n.network.IsInterstitialReady("other")) << "ready for its own ad unit only";
  // One more poll, because a load can be ready before its callback has been delivered.
  n.network.Poll(kFrame);
  EXPECT_TRUE(n.heard.Has("i loaded"));
  n.network.LoadInterstitial("i");
  n.Run(1.0f);
  EXPECT_EQ(n.heard.Count("i loaded"), 1) << "asking again while loaded changes nothing";
}

TEST(LocalAdNetworkTest, AnInterstitialCanBeClosedAfterTwoSecondsAndNotBefore) {
  Net n;
  n.LoadBoth();
  n.network.ShowInterstitial("i");
  EXPECT_FALSE(n.network.IsInterstitialReady("i"));
  EXPECT_EQ(n.network.onScreen().kind, LocalAdKind::Interstitial);
  n.Run(1.9f);
  EXPECT_TRUE(n.heard.Has("i displayed"));
  EXPECT_FALSE(n.network.CanClose());
  // Closing too early is ignored, not remembered: the advert is still there, and the later Close
  // is what ends it.
  n.network.Close();
  EXPECT_EQ(n.network.onScreen().kind, LocalAdKind::Interstitial) << "the close is not there yet";
  n.network.Click();
  n.Run(0.2f);
  EXPECT_TRUE(n.network.CanClose());
  n.network.Close();
  EXPECT_EQ(n.network.onScreen().kind, LocalAdKind::None);
  n.network.Poll(kFrame);
  EXPECT_TRUE(n.heard.Has("i clicked"));
  EXPECT_EQ(n.heard.Count("i hidden"), 1);
  // Far past the advert's length, to show that an advert closed by hand does not end a second
  // time.
  n.Run(10.0f);
  EXPECT_EQ(n.heard.Count("i hidden"), 1);
}

TEST(LocalAdNetworkTest, ARewardedVideoRewardsOnlyWhenItsCountDownEnds) {
  Net n;
  n.LoadBoth();
  n.network.ShowRewardedAd("r");
  n.Run(14.9f);
  EXPECT_FALSE(n.heard.Has("r reward"));
  // The tolerance of 0.02 is a little over one frame (0.0167), which takes up the error of adding
  // 894 float steps.
  EXPECT_NEAR(n.network.RewardSecondsLeft(), 0.1f, 0.02f);
  n.Run(0.2f);
  EXPECT_TRUE(n.heard.Has("r reward"));
  EXPECT_TRUE(n.network.onScreen().rewardEarned);
  EXPECT_EQ(n.network.onScreen().kind, LocalAdKind::Rewarded) << "the player closes it";
  n.network.Close();
  n.network.Poll(kFrame);
  EXPECT_EQ(n.heard.Count("r reward"), 1);
  EXPECT_EQ(n.heard.Count("r hidden"), 1);

  // Closed early: nothing.
  n.network.LoadRewardedAd("r");
  n.Run(1.1f);
  n.network.ShowRewardedAd("r");
  n.Run(5.0f);
  ASSERT_TRUE(n.network.CanClose());
  n.network.Close();
  // Longer than the whole 15 s count-down, so a count still running after the close would show up
  // as a second reward.
  n.Run(20.0f);
  EXPECT_EQ(n.heard.Count("r reward"), 1);
  EXPECT_EQ(n.heard.Count("r hidden"), 2);
}

TEST(LocalAdNetworkTest, HeadlessAdvertsEndByThemselves) {
  LocalAdSettings s;
  s.endsByItself = true;
  s.interstitialSeconds = 3.0f;
  s.rewardedSeconds = 4.0f;
  Net n(s);
  n.LoadBoth();
  n.network.ShowInterstitial("i");
  n.Run(2.9f);
  EXPECT_FALSE(n.heard.Has("i hidden"));
  // Takes the total to 3.1 s. The rewarded video loaded at the start is still available after the
  // interstitial, so it is shown below without another load.
  n.Run(0.2f);
  EXPECT_TRUE(n.heard.Has("i hidden"));
  n.network.ShowRewardedAd("r");
  n.Run(4.1f);
  // Both lines must exist before their places are compared: a missing "r hidden" would give end(),
  // and the order check would then pass for nothing.
  ASSERT_EQ(n.heard.Count("r reward"), 1);
  ASSERT_EQ(n.heard.Count("r hidden"), 1);
  // The reward comes before the close.
  const auto reward = std::find(n.heard.lines.begin(), n.heard.lines.end(), "r reward");
  const auto hidden = std::find(n.heard.lines.begin(), n.heard.lines.end(), "r hidden");
  EXPECT_LT(reward, hidden);
}

TEST(LocalAdNetworkTest, TheDriversModesChangeWhatHappensFromNowOn) {
  struct Case {
    LocalAdMode mode;
    const char* afterShow;  // what showing a rewarded video leads to within 20 s
    bool rewarded;
  };
  const Case cases[] = {
      {LocalAdMode::Ready, "r hidden", true},
      {LocalAdMode::FailDisplay, "r display failed -1", false},
      {LocalAdMode::Abandon, "r hidden", false},
  };
  for (const Case& c : cases) {
    LocalAdSettings s;
    s.endsByItself = true;
    Net n(s);
    n.LoadBoth();
    // Set after the load, so the mode is seen to act on a video that is already loaded. Abandon
    // and Ready both end in "r hidden"; the reward is what tells them apart.
    n.network.SetRewardedMode(c.mode);
    n.network.ShowRewardedAd("r");
    n.Run(20.0f);
    EXPECT_TRUE(n.heard.Has(c.afterShow)) << static_cast<int>(c.mode);
    EXPECT_EQ(n.heard.Has("r reward"), c.rewarded) << static_cast<int>(c.mode);
  }

  // No fill drops what was loaded (heard as a failed load) and fails every load.
  Net n;
  n.LoadBoth();
  n.network.SetInterstitialMode(LocalAdMode::NoFill);
  EXPECT_FALSE(n.network.IsInterstitialReady("i"));
  EXPECT_TRUE(n.network.IsRewardedAdReady("r")) << "each kind has its own mode";
  n.network.Poll(kFrame);
  EXPECT_EQ(n.heard.Count("i load failed 204"), 1);
  n.network.LoadInterstitial("i");
  n.Run(1.1f);
  // One failure for the advert that was dropped and one for the new load.
  EXPECT_EQ(n.heard.Count("i load failed 204"), 2);
  n.network.SetInterstitialMode(LocalAdMode::Ready);
  n.network.LoadInterstitial("i");
  n.Run(1.1f);
  EXPECT_TRUE(n.network.IsInterstitialReady("i"));
}

TEST(LocalAdNetworkTest, TheSettingsRatesDecideFillAndFailures) {
  struct Case {
    float fill;
    float loadFailure;
    float displayFailure;
    const char* heard;
  };
  // Each row sets one outcome by rates of 0 or 1, so chance plays no part. No fill and a failed
  // load both leave nothing to show but differ in code, 204 against -1.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, "i load failed 204"},
      {1.0f, 1.0f, 0.0f, "i load failed -1"},
      {1.0f, 0.0f, 1.0f, "i display failed -1"},
      {1.0f, 0.0f, 0.0f, "i displayed"},
  };
  for (const Case& c : cases) {
    LocalAdSettings s;
    s.fillRate = c.fill;
    s.loadFailureRate = c.loadFailure;
    s.displayFailureRate = c.displayFailure;
    Net n(s);
    n.network.LoadInterstitial("i");
    n.Run(1.1f);
    // Called in the first two rows as well, where nothing was loaded. Has looks for one line, so
    // whatever else this show reports does not matter there.
    n.network.ShowInterstitial("i");
    n.Run(0.1f);
    EXPECT_TRUE(n.heard.Has(c.heard)) << c.heard;
  }
  // Half the loads fill, near enough, over many loads.
  LocalAdSettings s;
  s.fillRate = 0.5f;
  // With no latency, a single poll settles each load.
  s.loadSeconds = 0.0f;
  Net n(s);
  for (int i = 0; i < 400; ++i) {
    n.network.LoadInterstitial("i");
    n.network.Poll(kFrame);
    // Without the drop, the first filled load would stay loaded and later requests would change
    // nothing, as the first test shows. Configured then hands the outcome back to the rates.
    n.network.SetInterstitialMode(LocalAdMode::NoFill);  // drops a filled one
    n.network.SetInterstitialMode(LocalAdMode::Configured);
  }
  n.network.Poll(kFrame);
  // 400 tries at one half give a mean of 200 and a standard deviation of 10, so these bounds lie
  // five deviations out and a fair draw hardly ever crosses them.
  EXPECT_GT(n.heard.Count("i loaded"), 150);
  EXPECT_LT(n.heard.Count("i loaded"), 250);
}

TEST(LocalAdNetworkTest, ShowingWithNothingLoadedOrOverAnotherAdvertFailsToDisplay) {
  Net n;
  n.network.ShowRewardedAd("r");
  n.network.Poll(kFrame);
  // Code -2 means nothing was loaded. Below, an interstitial that is loaded but blocked by the
  // video gets -1, and the video stays on screen.
  EXPECT_TRUE(n.heard.Has("r display failed -2"));
  n.LoadBoth();
  n.network.ShowRewardedAd("r");
  EXPECT_FALSE(n.network.IsInterstitialReady("i")) << "nothing is ready while one shows";
  n.network.ShowInterstitial("i");
  n.network.Poll(kFrame);
  EXPECT_TRUE(n.heard.Has("i display failed -1"));
  EXPECT_EQ(n.network.onScreen().kind, LocalAdKind::Rewarded);
}

TEST(LocalAdNetworkTest, TheBannerLoadsByItselfAndShowsWhenAsked) {
  LocalAdSettings s;
  s.bannerRefreshSeconds = 10.0f;
  Net n(s);
  n.network.CreateBanner("b", engine::BannerPosition::TopCenter);
  EXPECT_FALSE(n.network.bannerVisible()) << "a created banner stays hidden";
  // Clicked while hidden. The 11.1 s that follow would bring out a queued click, so its absence
  // shows that the click was dropped.
  n.network.ClickBanner();
  n.Run(1.1f);
  EXPECT_EQ(n.heard.Count("banner loaded b"), 1);
  // 11.1 s in all: the first load and one refresh, both while the banner is hidden.
  n.Run(10.0f);
  EXPECT_EQ(n.heard.Count("banner loaded b"), 2);
  EXPECT_FALSE(n.heard.Has("banner clicked b")) << "a hidden banner cannot be clicked";
  n.network.ShowBanner("b");
  EXPECT_TRUE(n.network.bannerVisible());
  n.network.ClickBanner();
  n.network.Poll(kFrame);
  EXPECT_TRUE(n.heard.Has("banner clicked b"));
  n.network.HideBanner("b");
  EXPECT_FALSE(n.network.bannerVisible());
}

TEST(LocalAdNetworkTest, AbortClosesWhatIsOnScreenWithoutAReward) {
  Net n;
  n.LoadBoth();
  n.network.ShowRewardedAd("r");
  n.Run(3.0f);
  n.network.Abort();
  // 3 s shown plus 20 s more passes the 15 s at which the reward would have come.
  n.Run(20.0f);
  EXPECT_TRUE(n.heard.Has("r hidden"));
  EXPECT_FALSE(n.heard.Has("r reward"));
}

}  // namespace
