/*
 * Runs the dialogs for level-up, offline earnings, time warp, the bonus crate and a new element in
 * a scene built by DialogScene, with a fake ad provider in place of real ads. A fixture builds a
 * dialog object, wires its labels and buttons by hand and moves it into the scene; an event on the
 * bus or a direct Show then opens it. The tests call the methods behind the buttons, end a video
 * with FinishVideo, and compare the balances, the coins, the reported stat ids and the ads asked
 * for. Levels, selections and warp lengths have to be set before the opening event, because the
 * dialogs read them while handling it.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogFixture.h"
#include "FakeAdProvider.h"
#include "engine/services/Localization.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/ui/MessageBoxBonusCrate.h"
#include "game/ui/MessageBoxLevelUp.h"
#include "game/ui/MessageBoxNewElement.h"
#include "game/ui/MessageBoxOfflineEarnings.h"
#include "game/ui/MessageBoxTimeWarp.h"

using namespace game;

namespace {

using Placements = AdProvider::Placements;
using ui_test::DialogScene;
using ui_test::FakeAdProvider;

// Callers keep the address of the returned label in a dialog field and move the root into the
// scene afterwards. Moving the unique_ptr hands over ownership but leaves the objects where they
// are, so those pointers stay good.
engine::Text& LabelUnder(engine::GameObject& root, const std::string& name) {
  engine::GameObject& o = root.CreateChild(name);
  o.AddComponent<engine::RectTransform>();
  return o.AddComponent<engine::Text>();
}

engine::Button& ButtonUnder(engine::GameObject& root, const std::string& name) {
  engine::GameObject& o = root.CreateChild(name);
  o.AddComponent<engine::RectTransform>();
  return o.AddComponent<engine::Button>();
}

// The game scene with a field that earns, a fake ad provider and the dialogs' collaborators.
class RewardDialogTest : public ::testing::Test {
 protected:
  // The two placed elements, one per family, give the field an income, which the time warp and the
  // counted offline earnings need to come out above zero. The fake provider has to be in the scene
  // before a dialog fixture calls AddDialog, which hands its pointer on.
  RewardDialogTest() {
    auto ads = std::make_unique<engine::GameObject>("FakeAds");
    ads->AddComponent<FakeAdProvider>();
    fakeAds = s.f.scene->AddRoot(std::move(ads)).GetComponent<FakeAdProvider>();
    s.f.Place(0, 0, ElementType::Inanimate, 2);
    s.f.Place(1, 0, ElementType::Life, 1);
    experience = &s.f.scene->container().Get<ExperienceManager>();
    coins = &s.f.scene->container().Get<CoinsManager>();
    // Keeps the second parameter of a coin report, which must hold a string, so a test can tell a
    // plain take ("level_up") from a doubled one ("level_up_2x").
    coins->SetStatSink([this](std::string_view, StatParameters p) {
      itemIds.push_back(std::get<std::string>(p[1].second));
    });
  }

  // Takes over a finished dialog object, which must already carry a MessageBox and a T. The box
  // gets its animation before the object enters the scene, and the returned reference points to
  // the component living there.
  template <class T>
  T& AddDialog(std::unique_ptr<engine::GameObject> root) {
    root->GetComponent<MessageBox>()->appearAnimation = &s.appear;
    T& dialog = s.Add<T>(std::move(root));
    // The check is made at compile time on T, so one helper serves dialogs with an adProvider
    // field and dialogs without one; for the latter the assignment is not compiled at all.
    if constexpr (requires { dialog.adProvider; }) {
      dialog.adProvider = fakeAds;
    }
    return dialog;
  }

  double Balance(ElementType type) const { return s.f.resources->GetResourceValue(type); }
  // Both flags have to hold. A closed box takes a moment to shrink away, so tests that care about
  // one stage read a single flag: isOpen right after a take, isVisible once the animation has had
  // 0.3 seconds.
  bool Open(const MessageBox* box) const { return box->isVisible() && box->isOpen(); }

  // Declared first, so it is built before the constructor body uses it and outlives the pointers
  // below, which refer to objects inside it.
  DialogScene s;
  FakeAdProvider* fakeAds = nullptr;
  ExperienceManager* experience = nullptr;
  CoinsManager* coins = nullptr;
  // Item ids in the order they were reported; comparing the whole list also proves that a take
  // reported once and not twice.
  std::vector<std::string> itemIds;
};

class LevelUpTest : public RewardDialogTest {
 protected:
  // The fields are wired while root is still held here, since std::move empties it in the last
  // statement. The button starts with no readiness of its own: the dialog sets interactable from
  // the ad provider.
  LevelUpTest() {
    auto root = DialogScene::DialogObject("MessageBoxLevelUp");
    auto& d = root->AddComponent<MessageBoxLevelUp>();
    d.lifeCrystalsAmount = &LabelUnder(*root, "Life");
    d.inanimateCrystalsAmount = &LabelUnder(*root, "Inanimate");
    d.coinsAmount = &LabelUnder(*root, "Coins");
    d.btnX2 = &ButtonUnder(*root, "ShowAd");
    dialog = &AddDialog<MessageBoxLevelUp>(std::move(root));
  }

  // A level-up to level, as the experience manager announces it.
  void LevelUpTo(int32_t level) {
    // The level must be set before the event, because the dialog works out its rewards for the
    // current level as it handles LEVEL_UP. In the other order it would show the rewards of the
    // level before.
    experience->SetExperience(level, 0.0f);
    s.f.bus->TriggerEvent(GameEvent::LEVEL_UP);
  }

  MessageBoxLevelUp* dialog = nullptr;
};

TEST_F(LevelUpTest, OpensOnLevelUpWithTheRewardsOfTheLevel) {
  LevelUpTo(3);
  EXPECT_TRUE(dialog->isShow);
  EXPECT_TRUE(Open(dialog->messageBox));
  // The expected amount is asked from the experience manager, so the test holds when the reward
  // formula changes. The check against zero keeps the comparison from passing on two empty
  // rewards.
  const double life = experience->GetLevelUpResourceReward(ElementType::Life);
  EXPECT_GT(life, 0.0);
  EXPECT_DOUBLE_EQ(dialog->lifeCrystalsReward, life);
  EXPECT_EQ(dialog->lifeCrystalsAmount->text(), DoubleExtension::ToShortenedString(life));
  EXPECT_EQ(dialog->coinsAmount->text(), "1");
}

// Walks the plain take through the levels. In the table level 2 brings neither extra, levels 3 and
// 4 bring an interstitial, and from level 5 on the rating dialog takes the interstitial's place
// unless a 1 is stored under kRateMeKey. Stored values other than 1, here 7 and 0, still lead to
// the rating dialog.
TEST_F(LevelUpTest, ThePlainTakeFollowsTheInterstitialAndRatingRules) {
  struct Case {
    int32_t level;
    const char* storedRateMe;  // null: not stored
    bool interstitial;
    bool rateMe;
  };
  const Case cases[] = {
      {2, nullptr, false, false}, {3, nullptr, true, false}, {4, nullptr, true, false},
      {5, nullptr, false, true},  {6, "1", true, false},     {5, "7", false, true},
      {9, "0", false, true},
  };
  for (const Case& c : cases) {
    engine::KeyValueStore& store = s.f.app.store();
    // An earlier row may have left a 1 behind, as the level 5 row does. Deleting the key first
    // makes a null row mean "not stored" wherever it stands in the table.
    store.DeleteKey(MessageBoxLevelUp::kRateMeKey);
    if (c.storedRateMe != nullptr) {
      store.SetInt(MessageBoxLevelUp::kRateMeKey, std::stoi(c.storedRateMe));
    }
    fakeAds->interstitialLoaded = true;
    fakeAds->interstitialsAsked.clear();
    int rateRequests = 0;
    // The listener writes to rateRequests, a local of this round, so it must be taken off the bus
    // before the round ends; otherwise a later event would count into a variable that no longer
    // exists. The unary plus turns the lambda into a plain function pointer.
    auto listener = EventManager::Listener::Of(
        &rateRequests, +[](int& n) { ++n; });
    s.f.bus->StartListening(GameEvent::SHOW_RATE_ME_DLG, listener);
    // Balances add up over the rows, so the payout is measured as a difference from this value and
    // not as a total.
    const double before = Balance(ElementType::Inanimate);
    LevelUpTo(c.level);
    const double reward = dialog->inanimateCrystalsReward;
    // Despite its name this is the plain take: it pays the single reward and closes the dialog,
    // and an interstitial or the rating request comes on top when the rules allow it.
    dialog->ShowInterstitial();
    s.f.bus->StopListening(GameEvent::SHOW_RATE_ME_DLG, listener);

    EXPECT_EQ(fakeAds->interstitialsAsked.size(), c.interstitial ? 1u : 0u) << c.level;
    if (c.interstitial) {
      EXPECT_EQ(fakeAds->interstitialsAsked[0].first, Placements::LEVEL_UP);
      EXPECT_FALSE(fakeAds->interstitialsAsked[0].second);
    }
    EXPECT_EQ(rateRequests, c.rateMe ? 1 : 0) << c.level;
    // The key must read 1 when the rating dialog was just asked for or when it was 1 before. The
    // row with 7 at level 5 therefore ends at 1, while the row for level 3 with nothing stored
    // must not.
    EXPECT_EQ(store.GetInt(MessageBoxLevelUp::kRateMeKey, 0) == 1,
              c.rateMe || (c.storedRateMe != nullptr && std::string(c.storedRateMe) == "1"))
        << c.level;
    EXPECT_DOUBLE_EQ(Balance(ElementType::Inanimate), before + reward) << c.level;
    EXPECT_FALSE(dialog->isShow);
  }
  // Without a ready interstitial nothing is asked for, and the reward still comes.
  fakeAds->interstitialLoaded = false;
  fakeAds->interstitialsAsked.clear();
  LevelUpTo(3);
  dialog->ShowInterstitial();
  EXPECT_TRUE(fakeAds->interstitialsAsked.empty());
}

// Follows a doubled take from the request to the payout. ShowAd merely asks for the video and the
// rewards are handed out when FinishVideo(true) reports it watched, so the balance is checked on
// both sides of that call.
TEST_F(LevelUpTest, AWatchedVideoDoublesTheRewardAndReportsTheDoubledCoins) {
  // Set before the dialog opens, because the state of the doubling button is read from the
  // provider on opening.
  fakeAds->rewardedLoaded = true;
  LevelUpTo(2);
  EXPECT_TRUE(dialog->btnX2->interactable);
  const double life = dialog->lifeCrystalsReward;
  const double inanimate = dialog->inanimateCrystalsReward;
  dialog->ShowAd();
  ASSERT_EQ(fakeAds->rewardedAsked, std::vector<Placements>{Placements::LEVEL_UP});
  EXPECT_TRUE(Open(dialog->messageBox)) << "nothing is given before the video ends";
  EXPECT_DOUBLE_EQ(Balance(ElementType::Life), 0.0);
  fakeAds->FinishVideo(true);
  EXPECT_DOUBLE_EQ(Balance(ElementType::Life), 2.0 * life);
  EXPECT_DOUBLE_EQ(Balance(ElementType::Inanimate), 2.0 * inanimate);
  // The plain reward holds one coin, so the doubled take brings two, reported as a single item
  // under its own id.
  EXPECT_DOUBLE_EQ(coins->Coins(), 2.0);
  EXPECT_EQ(itemIds, std::vector<std::string>{"level_up_2x"});
  EXPECT_FALSE(dialog->isShow);
}

// Covers the two ways a video can come to nothing, not loaded and broken off. Neither may use up
// the reward, which the plain take at the end still pays in full, with one coin and one report.
TEST_F(LevelUpTest, AVideoThatIsNotReadyOrNotWatchedGivesNothingAndTheDialogStays) {
  LevelUpTo(2);
  EXPECT_FALSE(dialog->btnX2->interactable);
  dialog->ShowAd();  // not loaded: not even asked
  EXPECT_TRUE(fakeAds->rewardedAsked.empty());

  fakeAds->rewardedLoaded = true;
  // Raised while the dialog is open, this event makes it ask the provider again, so a button that
  // was grey on opening lights up without reopening.
  s.f.bus->TriggerEvent(GameEvent::REWARDED_VIDEO_LOADED);
  EXPECT_TRUE(dialog->btnX2->interactable);
  dialog->ShowAd();
  fakeAds->FinishVideo(false);
  EXPECT_TRUE(Open(dialog->messageBox));
  EXPECT_TRUE(dialog->isShow);
  EXPECT_DOUBLE_EQ(Balance(ElementType::Life), 0.0);
  EXPECT_DOUBLE_EQ(coins->Coins(), 0.0);
  // The plain reward is still there to take.
  dialog->ShowInterstitial();
  EXPECT_DOUBLE_EQ(coins->Coins(), 1.0);
  EXPECT_EQ(itemIds, std::vector<std::string>{"level_up"});
}

// A second LEVEL_UP without a close in between must refresh the amounts but not subscribe again. A
// stacked subscription would outlive the single removal done on closing, which the listener counts
// before and after would show.
TEST_F(LevelUpTest, ASecondLevelUpWhileOpenReadsAfreshWithoutStackingListeners) {
  LevelUpTo(2);
  const size_t listeners = s.f.bus->ListenerCount(GameEvent::REWARDED_VIDEO_LOADED);
  LevelUpTo(4);
  EXPECT_EQ(s.f.bus->ListenerCount(GameEvent::REWARDED_VIDEO_LOADED), listeners);
  EXPECT_DOUBLE_EQ(dialog->lifeCrystalsReward,
                   experience->GetLevelUpResourceReward(ElementType::Life));
  // Both openings raised the modality, though the dialog was open already. Three closes follow
  // against these two openings, and the level has to end at 0 and not at -1.
  EXPECT_EQ(s.cursor->GetModalityLevel(), 2);
  dialog->Close();
  EXPECT_EQ(s.f.bus->ListenerCount(GameEvent::REWARDED_VIDEO_LOADED), listeners - 1);
  // Closing alone gives nothing; closing again keeps the cursor at level 0 at worst.
  dialog->Close();
  dialog->Close();
  EXPECT_EQ(s.cursor->GetModalityLevel(), 0);
  EXPECT_DOUBLE_EQ(Balance(ElementType::Life), 0.0);
}

// Taking the plain reward while the video runs closes the dialog, and the late callback must find
// nothing left to pay. Otherwise the player would collect the single and the doubled reward for
// one level.
TEST_F(LevelUpTest, AVideoRewardArrivingAfterTheDialogClosedPaysNothingMore) {
  fakeAds->rewardedLoaded = true;
  LevelUpTo(2);
  dialog->ShowAd();
  dialog->ShowInterstitial();  // taken plain while the video still runs
  const double coinsAfterTake = coins->Coins();
  fakeAds->FinishVideo(true);
  EXPECT_DOUBLE_EQ(coins->Coins(), coinsAfterTake);
}

class OfflineEarningsTest : public RewardDialogTest {
 protected:
  OfflineEarningsTest() {
    auto root = DialogScene::DialogObject("MessageBoxOfflineEarnings");
    auto& d = root->AddComponent<MessageBoxOfflineEarnings>();
    d.lifeCrystalsAmount = &LabelUnder(*root, "Life");
    d.inanimateCrystalsAmount = &LabelUnder(*root, "Inanimate");
    d.btnX2 = &ButtonUnder(*root, "ShowAd");
    // Tripling is hidden altogether when it is not on offer, so the dialog holds the button's game
    // object here, whereas doubling needs the Button itself for its interactable flag.
    d.btnX3 = &ButtonUnder(*root, "GiveX3").gameObject();
    d.awayLabel = &LabelUnder(*root, "Away");
    d.cappedLabel = &LabelUnder(*root, "Capped");
    dialog = &AddDialog<MessageBoxOfflineEarnings>(std::move(root));
  }

  // Writes the earnings straight into the resource records, Life getting the first amount and any
  // other type the second, and then announces them. No time away is counted this way, so tests of
  // the away label go through CountOfflineEarnings instead.
  void Offer(double life, double inanimate) {
    for (const auto& record : s.f.resources->resources) {
      record->offlineEarnings = record->type == ElementType::Life ? life : inanimate;
    }
    s.f.bus->TriggerEvent(GameEvent::GIVE_OFFLINE_EARNINGS);
  }

  MessageBoxOfflineEarnings* dialog = nullptr;
};

// The families are compared with the limit one by one and not as a sum: 0.0005 and 0.0009 make
// 0.0014 together, yet the dialog stays shut. The limit is the float 0.001, about 0.00100000005 as
// a double, so 0.001 falls short and 0.0010000001 passes.
TEST_F(OfflineEarningsTest, OpensOnlyWhenOneFamilyEarnedAtLeastTheSinglePrecisionThousandth) {
  struct Case {
    double life, inanimate;
    bool opens;
  };
  const Case cases[] = {{0.0005, 0.0009, false},
                        {0.0005, 0.002, true},
                        {0.001, 0.0, false},  // exactly 0.001 lies below the float 0.001
                        {0.0, 0.0010000001, true},
                        {0.0, 0.0, false}};
  for (const Case& c : cases) {
    Offer(c.life, c.inanimate);
    EXPECT_EQ(dialog->messageBox->isVisible(), c.opens) << c.life << " " << c.inanimate;
    if (c.opens) {
      EXPECT_EQ(dialog->inanimateCrystalsAmount->text(),
                DoubleExtension::ToShortenedString(c.inanimate));
      dialog->Close();
      // Gives the closing animation time to finish. Without it the box would still be visible when
      // the next row, which expects no dialog, looks at it.
      s.f.Run(0.3f);
    }
  }
  EXPECT_DOUBLE_EQ(Balance(ElementType::Life), 0.0) << "closing alone pays nothing";
}

// The time is rounded to whole minutes and shown in at most two units. 7199.5 seconds round to 120
// minutes and read as 2 hours with the empty minutes left out. Two days, three hours and 59
// seconds show days and hours, and the minute is dropped. The cap notice is absent at 118 minutes
// and present from 119.
TEST_F(OfflineEarningsTest, SaysHowLongThePlayerWasAwayAndWhenTheCapApplied) {
  const engine::Localization& texts = s.f.app.localization();
  // The unit words are taken from the loaded texts, so the expected strings match whatever wording
  // those texts hold; the leading space separates them from the number.
  const std::string d = " " + texts.Get("unit_days");
  const std::string h = " " + texts.Get("unit_hours");
  const std::string min = " " + texts.Get("unit_minutes");
  struct Case {
    double seconds;
    std::string away;
    bool capped;
  };
  const Case cases[] = {
      {61.0, "1" + min, false},
      {45.0 * 60.0 + 20.0, "45" + min, false},
      {2.0 * 3600.0 - 0.5, "2" + h, true},  // to the nearest minute
      {118.0 * 60.0, "1" + h + " 58" + min, false},
      {119.0 * 60.0, "1" + h + " 59" + min, true},  // the factor reaches 120 here
      {3.0 * 3600.0 + 5.0 * 60.0, "3" + h + " 5" + min, true},
      {2.0 * 86400.0 + 3.0 * 3600.0 + 59.0, "2" + d + " 3" + h, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Sets the earnings and the time away together, which is what the two labels depend on. It has
    // to run before the event that opens the dialog.
    s.f.resources->CountOfflineEarnings(c.seconds);
    s.f.bus->TriggerEvent(GameEvent::GIVE_OFFLINE_EARNINGS);
    ASSERT_TRUE(dialog->messageBox->isVisible());
    EXPECT_TRUE(dialog->awayLabel->gameObject().activeSelf());
    EXPECT_EQ(dialog->awayLabel->text(), texts.Get("offline_away") + " " + c.away);
    EXPECT_EQ(dialog->cappedLabel->gameObject().activeSelf(), c.capped);
    dialog->Give();
    s.f.Run(0.3f);
  }
  // An offer kept from an earlier run: this run does not know the time away, and says nothing
  // of it.
  s.f.resources->ForgetOfflineTime();
  Offer(5.0, 5.0);
  ASSERT_TRUE(dialog->messageBox->isVisible());
  EXPECT_FALSE(dialog->awayLabel->gameObject().activeSelf());
  EXPECT_FALSE(dialog->cappedLabel->gameObject().activeSelf());
}

// Takes the same offer of 120 and 40 in three ways. The coin row must pay 360 and 120 and leave no
// coin. The calls after the payout stand for further taps, and the balances must not move again.
TEST_F(OfflineEarningsTest, TakeDoubleAndTriplePayOnceEach) {
  struct Case {
    const char* how;
    double factor;
  };
  const Case cases[] = {{"take", 1.0}, {"video", 2.0}, {"coin", 3.0}};
  for (const Case& c : cases) {
    s.f.resources->SetResourceValue(ElementType::Life, 0.0);
    s.f.resources->SetResourceValue(ElementType::Inanimate, 0.0);
    coins->SetCoins(1.0);
    // Level 6 together with the one coin set above is the smallest state in which tripling is
    // offered, so the coin row can go through. The other rows use the same start to stay
    // comparable.
    experience->SetExperience(6, 0.0f);
    fakeAds->rewardedLoaded = true;
    Offer(120.0, 40.0);
    const std::string how = c.how;
    if (how == "take") {
      dialog->Give();
    } else if (how == "video") {
      dialog->ShowAd();
      fakeAds->FinishVideo(true);
    } else {
      dialog->GiveX3();
      EXPECT_DOUBLE_EQ(coins->Coins(), 0.0);
    }
    // A second tap while the dialog shrinks away pays nothing more.
    dialog->GiveX2();
    dialog->Give();
    EXPECT_DOUBLE_EQ(Balance(ElementType::Life), 120.0 * c.factor) << how;
    EXPECT_DOUBLE_EQ(Balance(ElementType::Inanimate), 40.0 * c.factor) << how;
    // Lets the box shrink away before the next offer, so a row starts from a closed dialog.
    s.f.Run(0.3f);
  }
}

// Both conditions have to hold: half a coin at level 6 and a full coin at level 5 each leave the
// button hidden, and one coin at level 6 is just enough.
TEST_F(OfflineEarningsTest, TheTriplingButtonNeedsACoinAndLevelSix) {
  struct Case {
    double coins;
    int32_t level;
    bool shown;
  };
  const Case cases[] = {{0.5, 6, false}, {1.0, 5, false}, {1.0, 6, true}, {3.0, 9, true}};
  for (const Case& c : cases) {
    coins->SetCoins(c.coins);
    experience->SetExperience(c.level, 0.0f);
    Offer(10.0, 10.0);
    EXPECT_EQ(dialog->btnX3->activeSelf(), c.shown) << c.coins << " at " << c.level;
    EXPECT_TRUE(dialog->btnX2->interactable) << "doubling is offered even without a video";
    dialog->Close();
  }
  // Without a coin, tripling takes nothing and pays nothing.
  coins->SetCoins(0.5);
  Offer(10.0, 10.0);
  // Calls the method although its button is hidden, to show that GiveX3 checks the coin itself and
  // does not rely on the button being out of reach.
  dialog->GiveX3();
  EXPECT_DOUBLE_EQ(coins->Coins(), 0.5);
  EXPECT_DOUBLE_EQ(Balance(ElementType::Life), 0.0);
}

// Unlike the level-up dialog, whose ShowAd asks for nothing while no video is loaded, this one
// passes the request to the provider at once. The offer must remain open and unpaid afterwards, so
// the player can still take it plain.
TEST_F(OfflineEarningsTest, AVideoThatFailsLeavesTheOfferOpen) {
  Offer(10.0, 10.0);
  dialog->ShowAd();  // asked without checking readiness
  EXPECT_EQ(fakeAds->rewardedAsked, std::vector<Placements>{Placements::OFFLINE_EARNINGS});
  EXPECT_TRUE(Open(dialog->messageBox));
  EXPECT_DOUBLE_EQ(Balance(ElementType::Life), 0.0);
}

// Hours are not wrapped into days and grow past two digits, so 360000 seconds read 100:00:00.
// Fractions are cut and not rounded, as 3661.99 becomes one hour, one minute and one second, and a
// negative time reads as zero.
TEST(TimeWarpFormatTest, WholeHoursMinutesAndSecondsRoundedDown) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{3600.0, "01:00:00"},  {360000.0, "100:00:00"}, {59.5, "00:00:59"},
                        {3661.99, "01:01:01"}, {0.0, "00:00:00"},       {-3.0, "00:00:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(MessageBoxTimeWarp::FormatTime(c.seconds), c.text) << c.seconds;
  }
}

// The animation squeezes an hour of warped time into two seconds, during which the button shows
// the remaining time and cannot be pressed. The income is credited on Close, so closing twice must
// still add it once.
TEST_F(RewardDialogTest, TimeWarpCountsDownThenCollectsTheWarpedIncomeOnce) {
  // Loaded before the dialog opens, so the button's final caption is a known word.
  s.f.app.localization().LoadFromText(R"({"collect":"Collect"})", "English");
  auto root = DialogScene::DialogObject("MessageBoxTimeWarp");
  auto& d = root->AddComponent<MessageBoxTimeWarp>();
  d.lifeCrystalsLabel = &LabelUnder(*root, "Life");
  d.inanimateCrystalsLabel = &LabelUnder(*root, "Inanimate");
  d.collectButton = &ButtonUnder(*root, "Close");
  d.buttonLabel = &LabelUnder(d.collectButton->gameObject(), "CloseLabel");
  // Two seconds put the first Run(1.0f) in the middle of the countdown, and the second, at 2.1
  // seconds in total, just past its end.
  d.animationTime = 2.0f;
  MessageBoxTimeWarp& dialog = AddDialog<MessageBoxTimeWarp>(std::move(root));

  // The length of the warp must be set before the event, since the dialog computes its reward from
  // it on opening: profit per second times 3600 here.
  s.f.boosts->SetTimeWarp(3600.0);
  s.f.bus->TriggerEvent(GameEvent::START_TIME_WARP);
  const double life = s.f.field->GetProfitPerSecond(ElementType::Life) * 3600.0;
  EXPECT_GT(life, 0.0);
  EXPECT_DOUBLE_EQ(dialog.lifeCrystalsReward, life);
  EXPECT_EQ(dialog.buttonLabel->text(), "01:00:00");
  EXPECT_EQ(dialog.lifeCrystalsLabel->text(), "0");
  EXPECT_FALSE(dialog.collectButton->interactable);
  s.f.Run(1.0f);
  EXPECT_LT(dialog.timer, 3600.0);
  EXPECT_GT(dialog.timer, 0.0);
  EXPECT_NE(dialog.buttonLabel->text(), "01:00:00");
  EXPECT_FALSE(dialog.collectButton->interactable);
  s.f.Run(1.1f);
  EXPECT_TRUE(dialog.animationEnded);
  EXPECT_EQ(dialog.buttonLabel->text(), "Collect");
  EXPECT_TRUE(dialog.collectButton->interactable);
  EXPECT_EQ(dialog.lifeCrystalsLabel->text(), DoubleExtension::ToShortenedString(life));
  dialog.Close();
  dialog.Close();
  EXPECT_DOUBLE_EQ(Balance(ElementType::Life), life);
}

class BonusCrateTest : public RewardDialogTest {
 protected:
  // The crate is an Inanimate element of index 2 inside a bonus chest, placed away from the two
  // earning elements. Index 2 is the value the tests compare with after opening, where a watched
  // video makes it 3.
  BonusCrateTest() {
    s.f.app.localization().LoadFromText(R"({"Lava":"Lava","Stone":"Stone"})", "English");
    auto root = DialogScene::DialogObject("MessageBoxBonusCrate");
    auto& d = root->AddComponent<MessageBoxBonusCrate>();
    d.elementIcon = &root->CreateChild("ElementIcon").AddComponent<engine::Image>();
    d.elementName = &LabelUnder(*root, "ElementName");
    d.watchVideoButton = &ButtonUnder(*root, "WatchVideo");
    dialog = &AddDialog<MessageBoxBonusCrate>(std::move(root));
    crate = &s.f.Place(2, 2, ElementType::Inanimate, 2, BoxType::BONUS_CHEST);
  }

  // The event carries no element; the dialog takes the one selected in the game manager. The
  // selection therefore has to come first.
  void OpenCrate() {
    s.f.gameManager->SetSelectedElement(crate);
    s.f.bus->TriggerEvent(GameEvent::BONUS_CHEST_OPENED);
  }

  MessageBoxBonusCrate* dialog = nullptr;
  Element* crate = nullptr;
};

// Here Close is the take: it removes the box, leaves the element at its rank and asks for an
// interstitial. The request is made although neither ad is loaded, which the grey video button
// shows. A second Close must not ask again.
TEST_F(BonusCrateTest, TakingTheCrateUnpacksItAndAsksForAnInterstitial) {
  OpenCrate();
  EXPECT_TRUE(Open(dialog->messageBox));
  EXPECT_EQ(dialog->element, crate);
  const ElementDataItem* item = s.f.catalogue->GetElementData(crate->id);
  EXPECT_EQ(dialog->elementName->text(), s.f.app.localization().Get(item->key));
  ASSERT_NE(dialog->elementIcon->sprite, nullptr);
  EXPECT_EQ(dialog->elementIcon->sprite->name, item->sprite);
  EXPECT_FALSE(dialog->watchVideoButton->interactable);
  dialog->Close();
  dialog->Close();  // a stray second tap
  EXPECT_EQ(crate->box, BoxType::NONE);
  EXPECT_EQ(crate->id.index, 2);
  ASSERT_EQ(fakeAds->interstitialsAsked.size(), 1u);
  EXPECT_EQ(fakeAds->interstitialsAsked[0].first, Placements::MESSAGE_BOX_BONUS_CRATE);
}

// The raise from 2 to 3 and the unpacking both wait for the end of the video. The dialog then
// closes by itself, and no interstitial follows, since the player has just sat through an ad.
TEST_F(BonusCrateTest, AWatchedVideoRaisesTheElementOneRankWithoutAnInterstitial) {
  fakeAds->rewardedLoaded = true;
  OpenCrate();
  EXPECT_TRUE(dialog->watchVideoButton->interactable);
  dialog->WatchVideo();
  EXPECT_EQ(crate->box, BoxType::BONUS_CHEST) << "nothing before the video ends";
  fakeAds->FinishVideo(true);
  EXPECT_EQ(crate->box, BoxType::NONE);
  EXPECT_EQ(crate->id.index, 3);
  EXPECT_TRUE(fakeAds->interstitialsAsked.empty());
  EXPECT_FALSE(dialog->messageBox->isOpen());
}

// Asking for a video is enough to drop the interstitial, even if the video fails. The later close
// still unpacks the crate, without the raise in rank.
TEST_F(BonusCrateTest, AFailedVideoLeavesTheDialogOpenAndTheLaterCloseAsksForNoInterstitial) {
  fakeAds->rewardedLoaded = true;
  OpenCrate();
  dialog->WatchVideo();
  fakeAds->FinishVideo(false);
  EXPECT_TRUE(Open(dialog->messageBox));
  dialog->Close();
  EXPECT_EQ(crate->box, BoxType::NONE);
  EXPECT_EQ(crate->id.index, 2);
  EXPECT_TRUE(fakeAds->interstitialsAsked.empty());
}

// The button lights for either kind of ad, but WatchVideo checks for a rewarded one itself. As no
// video was asked for, dontShowInterstitial must stay false and leave the interstitial open for
// the later close.
TEST_F(BonusCrateTest, OnlyAnInterstitialLoadedLightsTheButtonButTheTapAsksForNothing) {
  fakeAds->interstitialLoaded = true;
  OpenCrate();
  EXPECT_TRUE(dialog->watchVideoButton->interactable);
  dialog->WatchVideo();
  EXPECT_TRUE(fakeAds->rewardedAsked.empty());
  EXPECT_FALSE(dialog->dontShowInterstitial);
}

class NewElementTest : public RewardDialogTest {
 protected:
  // Short one-letter headlines make it easy to see which variant was drawn; the tests compare the
  // title with A, B and C.
  NewElementTest() {
    s.f.app.localization().LoadFromText(
        R"({"new_element_title1":"A","new_element_title2":"B","new_element_title3":"C"})",
        "English");
    auto root = DialogScene::DialogObject("MessageBoxNewElement");
    auto& d = root->AddComponent<MessageBoxNewElement>();
    d.title = &LabelUnder(*root, "Title");
    d.elementIcon = &root->CreateChild("ElementIcon").AddComponent<engine::Image>();
    d.elementName = &LabelUnder(*root, "ElementName");
    dialog = &AddDialog<MessageBoxNewElement>(std::move(root));
  }

  MessageBoxNewElement* dialog = nullptr;
};

// The dialog finds its element through the catalogue's lastMerge, so that is set before the event.
// Level 1 must ask for no ad and level 2 for one, and the list is cleared between them so the
// counts do not mix.
TEST_F(NewElementTest, ShowsTheLastMergedElementAndAsksForAnInterstitialFromLevelTwo) {
  s.f.catalogue->lastMerge = {ElementType::Life, 1};
  for (int32_t level : {1, 2}) {
    experience->SetExperience(level, 0.0f);
    fakeAds->interstitialsAsked.clear();
    s.f.bus->TriggerEvent(GameEvent::NEW_ELEMENT_UNLOCKED);
    EXPECT_TRUE(dialog->isShow);
    const ElementDataItem* item = s.f.catalogue->GetLastElementData();
    EXPECT_EQ(dialog->elementName->text(), s.f.app.localization().Get(item->key));
    ASSERT_NE(dialog->elementIcon->sprite, nullptr);
    EXPECT_EQ(dialog->elementIcon->sprite->name, item->sprite);
    dialog->Close();
    EXPECT_FALSE(dialog->isShow);
    EXPECT_EQ(fakeAds->interstitialsAsked.size(), level >= 2 ? 1u : 0u) << level;
  }
  EXPECT_EQ(fakeAds->interstitialsAsked[0].first, Placements::MESSAGE_BOX_NEW_ELEMENT);
}

// With one variant the draw has no choice and must settle on the first, however often the dialog
// opens. With three, the dialog should avoid showing the same headline twice running.
TEST_F(NewElementTest, HeadlinesComeFromTheVariantsAndOneVariantIsAlwaysTheFirst) {
  dialog->TITLE_COUNT = 1;
  for (int i = 0; i < 3; ++i) {
    dialog->Show();
    EXPECT_EQ(dialog->title->text(), "A");
    dialog->Close();
  }
  dialog->TITLE_COUNT = 3;
  int repeats = 0;
  // Starts empty, which matches no headline, so the first show cannot count as a repeat. The other
  // 29 are compared with the show before; plain draws would give about ten repeats, well above the
  // limit of 3.
  std::string last;
  for (int i = 0; i < 30; ++i) {
    dialog->Show();
    const std::string shown = dialog->title->text();
    EXPECT_TRUE(shown == "A" || shown == "B" || shown == "C") << shown;
    repeats += shown == last ? 1 : 0;
    last = shown;
    dialog->Close();
  }
  // Five draws make a repeat rare (1 in 81 a show); without them a third would repeat.
  EXPECT_LE(repeats, 3);
}

// The title, icon and name fields are left unwired, so Show and Close have to cope without them.
// Show is called directly, because the event would also reach the fixture's own dialog.
TEST_F(NewElementTest, ADialogWithoutItsOptionalPiecesStillOpensAndCloses) {
  auto root = DialogScene::DialogObject("MessageBoxNewElementBare");
  root->AddComponent<MessageBoxNewElement>();
  auto& bare = AddDialog<MessageBoxNewElement>(std::move(root));
  bare.Show();
  bare.Close();
  EXPECT_FALSE(bare.messageBox->isVisible() && bare.messageBox->isOpen());
}

}  // namespace
