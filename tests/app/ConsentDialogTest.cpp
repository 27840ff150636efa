#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HeadlessSessionFixture.h"
#include "engine/core/App.h"
#include "engine/services/UrlOpener.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/ui/MessageBoxGDRP.h"

using namespace game;
using namespace app;

namespace {

using app_test::HeadlessSession;
using Json = nlohmann::ordered_json;

// With no dump yet this returns a null value, as back() must not be called on an empty list.
Json LastDump(HeadlessSession& s) {
  const std::vector<std::string> dumps = s.Dumps();
  return dumps.empty() ? Json() : Json::parse(dumps.back());
}

// The cast is unchecked and relies on the headless session having installed a recording opener.
// The list grows over the whole session.
const std::vector<std::string>& Opened(HeadlessSession& s) {
  return static_cast<engine::RecordingUrlOpener&>(s.session.app().urlOpener()).opened();
}

TEST(ConsentDialogTest, TheFirstLaunchAsksAndNothingLoadsUntilThePlayerAccepts) {
  HeadlessSession s(1, "lumenta", "", /*askConsent=*/true);
  ASSERT_TRUE(s.opened) << s.error.line;
  ASSERT_TRUE(s.Run(R"([{"wait": 3}, {"dump": "asked"}])")) << s.error.line;
  Json dump = LastDump(s);
  EXPECT_EQ(dump["dialogs"], Json::array({"MessageBoxGDRP"}));
  EXPECT_EQ(dump["ads"]["state"], "waiting_for_consent");
  EXPECT_EQ(dump["ads"]["consent"], false);
  EXPECT_EQ(dump["ads"]["interstitialLoaded"], false);
  EXPECT_EQ(dump["ads"]["rewardedLoaded"], false);
  // contains() rather than [], which on a non-const JSON object would add the missing key.
  EXPECT_FALSE(dump["store"].contains("GDRP"));

  // The links open the edition's pages; the text around them opens nothing.
  const GameConfig& config = *s.session.app().projectContainer().Resolve<GameConfig>();
  ASSERT_TRUE(s.Run(R"([{"tap": "MessageBoxGDRP/ConsentText"},
                        {"tap": "MessageBoxGDRP/TermsOfService"},
                        {"tap": "MessageBoxGDRP/PrivacyPolicy"}])"))
      << s.error.line;
  // The list must match exactly and in order, so this also proves that the first tap, on the plain
  // text, opened nothing.
  EXPECT_EQ(Opened(s),
            (std::vector<std::string>{config.termsOfServiceURL, config.privacyPolicyURL}));
  ASSERT_TRUE(s.Run(R"([{"dump": "still"}])"));
  // Following a link is not an answer: the dialog is still open.
  EXPECT_EQ(LastDump(s)["dialogs"], Json::array({"MessageBoxGDRP"}));

  // Closing the dialog is what accepts; the waiting time lets the adverts load.
  ASSERT_TRUE(s.Run(R"([{"tap": "MessageBoxGDRP/Close"}, {"wait": 2}, {"dump": "accepted"}])"))
      << s.error.line;
  dump = LastDump(s);
  EXPECT_EQ(dump["dialogs"], Json::array());
  EXPECT_EQ(dump["store"]["GDRP"], 1);
  EXPECT_EQ(dump["ads"]["consent"], true);
  EXPECT_EQ(dump["ads"]["state"], "serving");
  EXPECT_EQ(dump["ads"]["interstitialLoaded"], true);
  EXPECT_EQ(dump["ads"]["rewardedLoaded"], true);
}

TEST(ConsentDialogTest, StoredConsentIsNeverAskedAgainAndTextThereIsNoConsent) {
  struct Case {
    const char* store;
    bool asked;
  };
  // Any non-zero number here counts as consent, so 7 works like 1. Zero and the text "1" both
  // bring the question back.
  const Case cases[] = {
      {R"({"GDRP": 1})", false},
      {R"({"GDRP": 7})", false},
      {R"({"GDRP": 0})", true},
      {R"({"GDRP": "1"})", true},  // text where a number belongs
  };
  for (const Case& c : cases) {
    HeadlessSession s(1, "lumenta", c.store, /*askConsent=*/true);
    ASSERT_TRUE(s.opened) << s.error.line;
    ASSERT_TRUE(s.Run(R"([{"wait": 2}, {"dump": "launch"}])")) << s.error.line;
    const Json dump = LastDump(s);
    // The comparison gives a bool that is held against the expected one, so a dialog that shows
    // wrongly fails just like one that is absent.
    EXPECT_EQ(dump["dialogs"] == Json::array({"MessageBoxGDRP"}), c.asked) << c.store;
    EXPECT_EQ(dump["ads"]["state"], c.asked ? "waiting_for_consent" : "serving") << c.store;
  }
}

TEST(ConsentDialogTest, WithAdvertsSwitchedOffNothingIsAsked) {
  HeadlessSession s(1, "lumenta", "", /*askConsent=*/true);
  ASSERT_TRUE(s.opened) << s.error.line;
  // The settings are read before the scene: switch adverts off and start the scene again.
  s.session.app().projectContainer().Resolve<GameConfig>()->adsEnabled = false;
  // The settings object lives in the project's container, not in the scene's, so the new scene
  // reads the changed flag.
  s.session.app().scenes().LoadSceneNow(1);
  ASSERT_TRUE(s.Run(R"([{"wait": 2}, {"dump": "off"}])")) << s.error.line;
  const Json dump = LastDump(s);
  EXPECT_EQ(dump["dialogs"], Json::array());
  // The state is "idle" and not "waiting_for_consent": no answer from the player is pending.
  EXPECT_EQ(dump["ads"]["state"], "idle");
  EXPECT_EQ(dump["ads"]["rewardedLoaded"], false);
}

}  // namespace
