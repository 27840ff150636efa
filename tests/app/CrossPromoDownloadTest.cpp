// The cross-promotion's download in the real game scene, over the real web client, from a server
// inside the test process.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/LoopbackServer.h"
#include "app/GameSession.h"
#include "app/driver/HeadlessRunner.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventManager.h"
#include "game/services/WidgetSorter.h"
#include "game/ui/MessageBoxExitGameChina.h"
#include "platform/services/CurlHttp.h"

using namespace game;
using namespace app;

namespace {

// A game scene whose settings switch the promotion on and point it at url.
class PromoGame {
 public:
  // The order matters. The session opens first, the real web client replaces its HTTP service
  // before the scene starts, and the sorter is resolved last because it comes from the running
  // scene's container.
  explicit PromoGame(const std::string& url) {
    engine::Clock::TimePoint start{};
    engine::ParseIso8601("2026-01-01T12:00:00Z", start);
    auto audio = std::make_unique<engine::RecordingAudioDevice>();
    // The raw pointer is taken before ownership moves into the session; the frame runner needs the
    // device later.
    audio_ = audio.get();
    SessionOptions options;
    options.seed = 7;
    options.settings = {{"crossPromoEnable", "true"}, {"serverURL", url}};
    AppError error;
    opened = session.Open(options, engine::KeyValueStore::InMemory(),
                          std::make_unique<engine::FakeClock>(start), std::move(audio), error);
    platform::CurlHttp::Options http;
    // One second bounds the wait for a server that does not answer. The body limit of 16384 bytes
    // is a quarter of the 65536 the failure test sets for its large answer.
    http.totalTimeoutMs = 1000;
    http.maxBodyBytes = 16 * 1024;
    session.app().SetHttp(std::make_unique<platform::CurlHttp>(http));
    // The scene is started only if the session opened, and opened stays true only if both steps
    // succeed.
    opened = opened && session.StartScene(1, error);
    frames_ = std::make_unique<HeadlessFrames>(session, *audio_);
    sorter = session.app().scenes().active()->container().Resolve<WidgetSorter>();
  }

  // Frames of 1/60 s, with a little real time between them for the server to answer, until the
  // download has ended (or a bound far beyond every time limit).
  void RunUntilAnswered() {
    for (int i = 0; i < 60; ++i) {
      frames_->RunFrame();  // the first second: no request yet
    }
    // The bound is 1500 frames with at least 2 ms each, so 3 real seconds or more, against a
    // client limit of 1 second. A download that never ends therefore fails the test's checks
    // instead of hanging it.
    for (int i = 0; i < 1500 && sorter->NeedsAnswer(); ++i) {
      frames_->RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more frame lets the scene react to the answer before the test looks at it.
    frames_->RunFrame();
  }

  const std::vector<std::string>& Opened() {
    return static_cast<engine::RecordingUrlOpener&>(session.app().urlOpener()).opened();
  }

  // Declared before the frame runner, which holds on to it, so it is destroyed after the runner.
  GameSession session;
  bool opened = false;
  WidgetSorter* sorter = nullptr;

 private:
  engine::RecordingAudioDevice* audio_ = nullptr;
  std::unique_ptr<HeadlessFrames> frames_;
};

}  // namespace

TEST(CrossPromoDownloadTest, AGoodConfigurationSwitchesThePromotionOn) {
  // The server is declared before the game and so outlives it, with any request the game still has
  // open.
  test_support::LoopbackServer server;
  PromoGame game(server.Url("/config"));
  ASSERT_TRUE(game.opened);
  ASSERT_NE(game.sorter, nullptr);
  EXPECT_FALSE(game.sorter->FeatureOn());
  game.RunUntilAnswered();
  EXPECT_TRUE(game.sorter->FeatureOn());
  EXPECT_EQ(game.sorter->widgetSorterInfo->levels, std::vector<int32_t>{1});
  EXPECT_EQ(game.sorter->GetGameId(), "kestrova.parvenna");
}

TEST(CrossPromoDownloadTest, AFailedOrUntrustedAnswerLeavesItOffWithOneLine) {
  test_support::LoopbackServer server;
  // Set before the first game asks for anything. The one server then serves every path, with a new
  // game for each.
  server.bigBytes = 64 * 1024;
  for (const char* path : {"/missing", "/big", "/silent", "/binary", "/loop"}) {
    PromoGame game(server.Url(path));
    ASSERT_TRUE(game.opened);
    ::testing::internal::CaptureStderr();
    game.RunUntilAnswered();
    // The capture began after the game was built, so output from its start-up is not counted;
    // reading it also ends the capture.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(game.sorter->FeatureOn()) << path;
    // A failure counts as an answer as well, so the sorter stops waiting.
    EXPECT_FALSE(game.sorter->NeedsAnswer()) << path;
    EXPECT_EQ(game.sorter->GetGameId(), "") << path;
    size_t lines = 0;
    // Counts the prefix by searching on from one character past the last match. Exactly one must
    // appear: silence would hide the failure, and more would repeat it.
    for (size_t at = err.find("crosspromo:"); at != std::string::npos;
         at = err.find("crosspromo:", at + 1)) {
      ++lines;
    }
    EXPECT_EQ(lines, 1u) << path << ": " << err;
  }
}

TEST(CrossPromoDownloadTest, OnlyAWellFormedGameIdIsOpened) {
  struct Case {
    std::string game;
    std::string opened;  // empty: nothing
  };
  // The id is the part after the comma. The refused ones would add a second parameter to the
  // market link, carry another scheme, walk up a path, or lack the dot that separates the parts of
  // a package name.
  const Case cases[] = {
      {"game Sister, kestrova.parvenna", "market://details?id=kestrova.parvenna"},
      {"game Sister, kestrova.parvenna&referrer=x", ""},
      {"game Sister, javascript:alert(1)", ""},
      {"game Sister, ../../etc", ""},
      {"game Sister, single", ""},
  };
  for (const Case& c : cases) {
    test_support::LoopbackServer server;
    // The configuration must be in place before the game is built and fetches it.
    server.config = "cross_promo_enable true\n" + c.game + "\n";
    PromoGame game(server.Url("/config"));
    ASSERT_TRUE(game.opened);
    game.RunUntilAnswered();
    // Holds for the malformed ids too: the promotion switches on, and the id is refused only when
    // the link is to be opened.
    ASSERT_TRUE(game.sorter->FeatureOn()) << c.game;
    auto& bus = game.session.app().scenes().active()->container().Get<EventManager>();
    bus.TriggerEvent(GameEvent::CROSS_PROMO_CHEST_OPENED);
    // No frame is run after the event, so the dialog has to be findable as soon as TriggerEvent
    // returns.
    engine::GameObject* dialog =
        game.session.app().scenes().active()->Find("MessageBoxExitGameChina");
    ASSERT_NE(dialog, nullptr);
    ::testing::internal::CaptureStderr();
    dialog->GetComponent<MessageBoxExitGameChina>()->CrossPromoOpen();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // A refusal needs both halves: nothing recorded by the opener, and a logged reason.
    if (c.opened.empty()) {
      EXPECT_TRUE(game.Opened().empty()) << c.game;
      EXPECT_NE(err.find("not a package name"), std::string::npos) << err;
    } else {
      EXPECT_EQ(game.Opened(), std::vector<std::string>{c.opened});
    }
  }
}
