/*
 * Builds SDL events by hand, passes them to SdlEventRouter::Handle and looks at what comes of
 * them: the active scene, the app's focus and pause, a count of game events, or the commands that
 * reach a navigator in the scene. Focus and pause are checked right after Handle, but input needs
 * a frame to reach the scene, so those tests run frames before checking. The router scales pointer
 * positions by the window size, which has to be set first. The suspend tests also advance the
 * session's clock to stand for time spent away.
 */
#include "app/desktop/SdlEventRouter.h"

#include <string>
#include <vector>

#include "app/desktop/ScriptKeyEvents.h"
#include "engine/input/KeyNavigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../game/economy/EventLog.h"
#include "../HeadlessSessionFixture.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/EventManager.h"
#include "game/shops/MessageBoxCoinShop.h"

using namespace game;
using namespace app;

namespace {

using app_test::HeadlessSession;

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union and x and y sit in different places for motion and button events, so the
  // type decides which member is filled.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Modifiers and the repeat flag stay zero, which makes this a fresh press without Shift; KeyWith
// sets them.
SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Pad(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = button;
  return e;
}

struct SdlEventRouterTest : ::testing::Test {
  HeadlessSession s{0};
  SdlEventRouter router;

  void SetUp() override {
    ASSERT_TRUE(s.opened) << s.error.line;
    // A HiDPI window: 270 x 480 points over the 540 x 960 pixels of the screen.
    router.SetWindowSize(270, 480, 540, 960);
  }
  // Drops the Outcome that Handle returns; a test that needs it calls the router directly.
  void Send(const SDL_Event& e) { router.Handle(e, s.session.input(), s.session.app()); }
  int SceneIndex() { return s.session.app().scenes().active()->buildIndex(); }
};

TEST_F(SdlEventRouterTest, WindowPointsMapToScreenPixelsCountingUp) {
  // One window point covers two pixels and maps to its middle: x is (0 + 0.5) * 2 = 1, and y,
  // counted from the bottom, is 960 - (0 + 0.5) * 2 = 959.
  const engine::Vector2 topLeft = router.ToScreen(0, 0);
  EXPECT_FLOAT_EQ(topLeft.x, 1.0f);
  EXPECT_FLOAT_EQ(topLeft.y, 959.0f);
  // The last point gives 269.5 * 2 = 539 and 960 - 479.5 * 2 = 1, so the result stays inside the
  // screen at both ends.
  const engine::Vector2 bottomRight = router.ToScreen(269, 479);
  EXPECT_FLOAT_EQ(bottomRight.x, 539.0f);
  EXPECT_FLOAT_EQ(bottomRight.y, 1.0f);
}

TEST_F(SdlEventRouterTest, AClickOnPlayStartsTheGame) {
  s.Frames(1);
  const engine::Rect play = s.session.app()
                                .scenes()
                                .active()
                                ->Find("Play")
                                ->GetComponent<engine::RectTransform>()
                                ->WorldRect();
  const engine::Vector2 centre = play.Center();
  // The way back from screen pixels to window points: halve, and flip y for SDL, which counts
  // downwards. The cast drops less than one point.
  const int x = static_cast<int>(centre.x / 2.0f);
  const int y = static_cast<int>((960.0f - centre.y) / 2.0f);
  Send(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
  // A move of one point between press and release must still count as a click and not turn into a
  // drag.
  Send(Mouse(SDL_MOUSEMOTION, x + 1, y));
  Send(Mouse(SDL_MOUSEBUTTONUP, x + 1, y));
  s.Frames(3);
  EXPECT_EQ(SceneIndex(), 1);
}

TEST_F(SdlEventRouterTest, ArrowsAndEnterPressTheSelectedButton) {
  s.Frames(1);  // Play takes the selection when the menu starts
  // Both keys are sent before a frame runs, so the move has to take effect before the confirm; in
  // the wrong order Play would be pressed instead of Exit.
  Send(Key(SDLK_DOWN));
  Send(Key(SDLK_RETURN));
  s.Frames(1);
  EXPECT_TRUE(s.session.app().quitRequested());  // Exit was pressed
}

TEST_F(SdlEventRouterTest, AControllerMovesPressesAndGoesBack) {
  s.Frames(1);
  // Back holds for a single frame: it is seen after the first frame and gone after the second.
  Send(Pad(SDL_CONTROLLER_BUTTON_B));
  s.Frames(1);
  EXPECT_TRUE(s.session.input().GetBackDown());
  s.Frames(1);
  EXPECT_FALSE(s.session.input().GetBackDown());
  // Down and up cancel out, so the A button lands on Play only if both moves were taken, in order.
  Send(Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  Send(Pad(SDL_CONTROLLER_BUTTON_DPAD_UP));
  Send(Pad(SDL_CONTROLLER_BUTTON_A));
  s.Frames(3);
  EXPECT_EQ(SceneIndex(), 1);  // back on Play, which was pressed
}

TEST_F(SdlEventRouterTest, EscapeAndTheAndroidBackKeyAreBack) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Send(Key(key));
    s.Frames(1);
    EXPECT_TRUE(s.session.input().GetBackDown()) << key;
    // Lets the flag from this key run out, so the next key has to raise it by itself.
    s.Frames(1);
  }
}

TEST_F(SdlEventRouterTest, FocusAndTheWindowsOutcomesReachTheApp) {
  engine::App& app = s.session.app();
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(app.hasFocus());
  // Losing the focus alone does not pause the app; the suspending events further down do both.
  EXPECT_FALSE(app.paused());
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(app.hasFocus());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Quitting and resizing come back as the return value, which the caller has to act on.
  EXPECT_EQ(router.Handle(quit, s.session.input(), app), SdlEventRouter::Outcome::Quit);
  EXPECT_EQ(router.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED), s.session.input(), app),
            SdlEventRouter::Outcome::Resized);
}

// For events that carry nothing but their type, such as those for entering the background or the
// foreground.
SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

struct SuspendCase {
  // Becomes the end of the test's name, where GoogleTest allows only letters, digits and
  // underscores, and must differ between cases.
  const char* name;
  SDL_Event suspend;
  // What the system reports when the window comes back, in order; the first resumes.
  std::vector<SDL_Event> back;
};

class SdlSuspendTest : public ::testing::TestWithParam<SuspendCase> {};

// Every way the desktop stops running the game takes the focus with the pause, whether or not
// the system reported a focus loss first, and the window's return gives it back: two hours
// minimised are paid once, however many ways the system says the window is back.
TEST_P(SdlSuspendTest, TheTimeAwayIsPaidOnceWhenTheWindowComesBack) {
  // A saved 3 x 3 field. Elements come in groups of five numbers, beginning with x, y, family and
  // rank: "1,0,1,3,0" is an element of family 1 and rank 3 in the second cell of the first row.
  HeadlessSession s(1, "lumenta",
                    R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,",)"
                    R"( "tutorial_complete": 1, "elements": "0,0,0,2,0,1,0,1,3,0,"})");
  ASSERT_TRUE(s.opened) << s.error.line;
  SdlEventRouter router;
  router.SetWindowSize(540, 960, 540, 960);
  engine::App& app = s.session.app();
  ASSERT_TRUE(s.Run(R"([{"frames": 3}, {"dump": "before"}])")) << s.error.line;
  // No earnings box may be open before the suspend, or the one found at the end would prove
  // nothing.
  ASSERT_EQ(s.Dumps().back().find("MessageBoxOfflineEarnings"), std::string::npos);
  // Starts listening after the first frames, so it counts only what is paid from here on.
  economy_test::EventLog paid(s.session.app().scenes().active()->container().Get<EventManager>(),
                              {GameEvent::GIVE_OFFLINE_EARNINGS});

  router.Handle(GetParam().suspend, s.session.input(), app);
  EXPECT_FALSE(app.hasFocus());
  EXPECT_TRUE(app.paused());
  EXPECT_TRUE(router.suspended());
  // A focus the system hands back while the window is still away changes nothing.
  ASSERT_TRUE(s.Run(R"([{"advanceClock": 7200}])")) << s.error.line;
  // The checks run after every event: the first one must already resume the app, and the later
  // ones must leave it running without another payment.
  for (const SDL_Event& e : GetParam().back) {
    router.Handle(e, s.session.input(), app);
    EXPECT_TRUE(app.hasFocus());
    EXPECT_FALSE(app.paused());
    EXPECT_FALSE(router.suspended());
  }
  ASSERT_TRUE(s.Run(R"([{"frames": 2}, {"dump": "back"}])")) << s.error.line;
  EXPECT_NE(s.Dumps().back().find("MessageBoxOfflineEarnings"), std::string::npos);
  // The box alone would not reveal a second payment, so the events are counted too.
  EXPECT_EQ(paid.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 1);
}

// The order inside each list of returning events matters, since each is sent in turn and the first
// has to resume. Between them, the cases resume on restored, focus gained, shown, maximised and
// foreground.
INSTANTIATE_TEST_SUITE_P(
    Ways, SdlSuspendTest,
    ::testing::Values(
        SuspendCase{"minimised_restored",
                    Window(SDL_WINDOWEVENT_MINIMIZED),
                    {Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_SHOWN),
                     Window(SDL_WINDOWEVENT_FOCUS_GAINED)}},
        // Some window managers focus the window before they report it restored.
        SuspendCase{"minimised_focused_first",
                    Window(SDL_WINDOWEVENT_MINIMIZED),
                    {Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_RESTORED)}},
        SuspendCase{"hidden_shown",
                    Window(SDL_WINDOWEVENT_HIDDEN),
                    {Window(SDL_WINDOWEVENT_SHOWN), Window(SDL_WINDOWEVENT_EXPOSED)}},
        SuspendCase{"maximised_from_the_taskbar",
                    Window(SDL_WINDOWEVENT_MINIMIZED),
                    {Window(SDL_WINDOWEVENT_MAXIMIZED)}},
        SuspendCase{"background_foreground",
                    App(SDL_APP_WILLENTERBACKGROUND),
                    {App(SDL_APP_DIDENTERFOREGROUND), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A focus loss the system reports before the minimise is not a second one: the stored moment is
// the loss, and the return pays from there.
TEST(SdlSuspendOrderTest, AFocusLostBeforeTheMinimiseIsCountedOnce) {
  HeadlessSession s(1, "lumenta",
                    R"({"field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,",)"
                    R"( "tutorial_complete": 1, "elements": "0,0,0,2,0,"})");
  ASSERT_TRUE(s.opened) << s.error.line;
  // No window size is set, as this test sends no pointer events.
  SdlEventRouter router;
  engine::App& app = s.session.app();
  ASSERT_TRUE(s.Run(R"([{"frames": 3}])")) << s.error.line;
  economy_test::EventLog paid(s.session.app().scenes().active()->container().Get<EventManager>(),
                              {GameEvent::GIVE_OFFLINE_EARNINGS});
  // Both events arrive before the clock moves, and both window events of the return after it, so
  // the two reports at either end must add up to one absence.
  router.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST), s.session.input(), app);
  router.Handle(Window(SDL_WINDOWEVENT_MINIMIZED), s.session.input(), app);
  ASSERT_TRUE(s.Run(R"([{"advanceClock": 7200}])")) << s.error.line;
  router.Handle(Window(SDL_WINDOWEVENT_RESTORED), s.session.input(), app);
  router.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED), s.session.input(), app);
  ASSERT_TRUE(s.Run(R"([{"frames": 2}])")) << s.error.line;
  EXPECT_EQ(paid.Count(GameEvent::GIVE_OFFLINE_EARNINGS), 1);
}

}  // namespace

namespace {

// The mouse wheel over the open coin shop scrolls its list: towards its end when turned towards
// the player, and back.
TEST(SdlEventRouterWheelTest, TheWheelScrollsTheShopListUnderTheMouse) {
  HeadlessSession s{1};
  ASSERT_TRUE(s.opened) << s.error.line;
  SdlEventRouter router;
  router.SetWindowSize(540, 960, 540, 960);
  s.Frames(3);
  engine::Scene& scene = *s.session.app().scenes().active();
  auto* shop = scene.FindObjectOfType<MessageBoxCoinShop>(true);
  ASSERT_NE(shop, nullptr);
  shop->Show();
  // The list is measured only after these frames, so that the box has had time to open.
  s.Frames(30);
  const engine::Rect list = shop->scrollRect->viewport()->WorldRect();
  const engine::Vector2 centre = list.Center();
  // Window and screen have the same size here, so only y needs flipping. The wheel events below
  // carry no position of their own, so this move is what puts the mouse over the list.
  SDL_Event move =
      Mouse(SDL_MOUSEMOTION, static_cast<int>(centre.x), static_cast<int>(960.0f - centre.y));
  router.Handle(move, s.session.input(), s.session.app());
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // In SDL a negative y is a turn towards the user.
  wheel.wheel.y = -1;
  router.Handle(wheel, s.session.input(), s.session.app());
  s.Frames(1);
  // Screen y counts upwards, so content that has moved up to show its later rows has a positive
  // position.
  const float down = shop->contentRectTransform->anchoredPosition().y;
  EXPECT_GT(down, 0.0f);
  // Three steps back after one forward: the list must stop at its start and not run past it.
  wheel.wheel.y = 3;
  router.Handle(wheel, s.session.input(), s.session.app());
  s.Frames(1);
  EXPECT_NEAR(shop->contentRectTransform->anchoredPosition().y, 0.0f, 1e-3f);
}

}  // namespace

namespace {

// What the router hands the game's input, as the scene's navigator is offered it.
class CommandLog : public engine::KeyNavigator {
 public:
  // Only the pointer is kept, so the vector must stay alive and in place for as long as commands
  // can arrive.
  explicit CommandLog(std::vector<std::string>& log) : log_(&log) {}
  bool OnNavigate(engine::MoveDirection d) override {
    // Indexed by the enumerator's value, so the names must follow the order of MoveDirection: left
    // is 0, down is 3.
    const char* names[] = {"left", "up", "right", "down"};
    return Note(names[static_cast<int>(d)]);
  }
  bool OnSubmit() override { return Note("submit"); }
  bool OnCancel() override { return Note("back"); }
  bool OnDelete() override { return Note("delete"); }
  bool OnTab(bool backwards) override { return Note(backwards ? "tab-back" : "tab"); }

 private:
  // Every command passes through here, so the log holds them in order of arrival, and each is
  // answered with true.
  bool Note(const char* what) {
    log_->push_back(what);
    return true;
  }
  std::vector<std::string>* log_ = nullptr;
};

struct RouterCommands : ::testing::Test {
  HeadlessSession s{0};
  SdlEventRouter router;
  std::vector<std::string> log;

  void SetUp() override {
    ASSERT_TRUE(s.opened) << s.error.line;
    // The log is handed on to CommandLog's constructor, so the component writes straight into the
    // fixture's vector.
    s.session.app().scenes().active()->CreateObject("Commands").AddComponent<CommandLog>(log);
  }
  // The events, then one frame for the input to reach the scene.
  std::vector<std::string> After(const std::vector<SDL_Event>& events) {
    // Only the log is emptied. The router keeps its state from one call to the next, which the
    // stick test relies on.
    log.clear();
    for (const SDL_Event& e : events) {
      router.Handle(e, s.session.input(), s.session.app());
    }
    s.Frames(1);
    return log;
  }
};

// A repeat of 1 marks the presses the system generates while a key is held down.
SDL_Event KeyWith(SDL_Keycode key, Uint16 mod, Uint8 repeat = 0) {
  SDL_Event e = Key(key);
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

// SDL's stick values run from -32768 to 32767, with 0 at rest.
SDL_Event Axis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

using Log = std::vector<std::string>;

TEST_F(RouterCommands, KeysAreMovesConfirmsBackDeleteAndTab) {
  EXPECT_EQ(After({Key(SDLK_LEFT), Key(SDLK_UP), Key(SDLK_RIGHT), Key(SDLK_DOWN)}),
            (Log{"left", "up", "right", "down"}));
  EXPECT_EQ(After({Key(SDLK_RETURN), Key(SDLK_KP_ENTER), Key(SDLK_SPACE)}),
            (Log{"submit", "submit", "submit"}));
  EXPECT_EQ(After({Key(SDLK_DELETE)}), (Log{"delete"}));
  // The last press has Num Lock on as well, so Shift has to be tested as a bit; comparing the
  // whole modifier value would miss it. Either Shift key counts.
  EXPECT_EQ(After({KeyWith(SDLK_TAB, KMOD_NONE), KeyWith(SDLK_TAB, KMOD_LSHIFT),
                   KeyWith(SDLK_TAB, KMOD_RSHIFT | KMOD_NUM)}),
            (Log{"tab", "tab-back", "tab-back"}));
  EXPECT_EQ(After({Key(SDLK_ESCAPE)}), (Log{"back"}));
  // Backspace is not a second Delete: like a letter, it gives no command.
  EXPECT_EQ(After({Key(SDLK_a), Key(SDLK_BACKSPACE)}), Log{});
}

TEST_F(RouterCommands, AHeldKeyRepeatsItsMoveButNothingElse) {
  // Five repeated presses, one command: holding an arrow keeps moving, but holding Enter, Delete,
  // Tab or Escape must not act again.
  EXPECT_EQ(After({KeyWith(SDLK_RIGHT, KMOD_NONE, 1), KeyWith(SDLK_RETURN, KMOD_NONE, 1),
                   KeyWith(SDLK_DELETE, KMOD_NONE, 1), KeyWith(SDLK_TAB, KMOD_NONE, 1),
                   KeyWith(SDLK_ESCAPE, KMOD_NONE, 1)}),
            (Log{"right"}));
}

TEST_F(RouterCommands, AControllersButtonsAreTheKeysTwins) {
  // Nine buttons give eight commands, because Y at the end has none.
  EXPECT_EQ(After({Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Pad(SDL_CONTROLLER_BUTTON_DPAD_UP),
                   Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                   Pad(SDL_CONTROLLER_BUTTON_A), Pad(SDL_CONTROLLER_BUTTON_X),
                   Pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
                   Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Pad(SDL_CONTROLLER_BUTTON_Y)}),
            (Log{"left", "up", "right", "down", "submit", "delete", "tab-back", "tab"}));
  EXPECT_EQ(After({Pad(SDL_CONTROLLER_BUTTON_B)}), (Log{"back"}));
}

TEST_F(RouterCommands, TheLeftStickMovesOncePerPushWhateverOrderItsAxesComeIn) {
  // The stick never returns to the middle between these values, so they are one push: 30000 moves,
  // while 32767 and 20000 add nothing.
  EXPECT_EQ(After({Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000), Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767),
                   Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000)}),
            (Log{"right"}));
  // The zero ends the push to the right, so the next direction counts. -32768 has no positive
  // counterpart in 16 bits, so code that negates it needs a wider type.
  EXPECT_EQ(After({Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)}),
            (Log{"up"}));  // SDL's y grows downwards
  EXPECT_EQ(After({Axis(SDL_CONTROLLER_AXIS_LEFTY, 0), Axis(SDL_CONTROLLER_AXIS_LEFTY, 25000)}),
            (Log{"down"}));
  // The right stick and the triggers are not the left stick.
  EXPECT_EQ(After({Axis(SDL_CONTROLLER_AXIS_LEFTY, 0), Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767),
                   Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)}),
            Log{});
}

// A script's key and pad steps become the events a real keyboard and controller send: SDL's own
// names for them, through the router to the same commands.
TEST_F(RouterCommands, ScriptStepsAreTheSdlEventsOfTheKeysTheyName) {
  for (std::string_view name : ScriptKeyNames()) {
    const SDL_Event down = ScriptKeyEvent({std::string(name), false}, true);
    EXPECT_EQ(down.type, SDL_KEYDOWN);
    // The names a script may use must be the ones SDL gives the same keys, so a name SDL spells
    // differently fails here.
    EXPECT_EQ(std::string(SDL_GetKeyName(down.key.keysym.sym)), name);
    EXPECT_EQ(ScriptKeyEvent({std::string(name), false}, false).type, SDL_KEYUP);
  }
  for (std::string_view name : ScriptPadNames()) {
    ScriptStep::Pad pad;
    std::vector<ScriptStep> steps;
    std::string error;
    // The step is parsed from script text, not built by hand, so the parser has to know every
    // listed name and fill in the stick fields that ScriptPadEvent uses.
    ASSERT_TRUE(ParseScript("[{\"pad\": \"" + std::string(name) + "\"}]", steps, error));
    pad = std::get<ScriptStep::Pad>(steps[0].action);
    const SDL_Event down = ScriptPadEvent(pad, true);
    if (pad.stick) {
      EXPECT_EQ(down.type, SDL_CONTROLLERAXISMOTION);
      // Letting go of a stick is a motion event back to 0, not a button release.
      EXPECT_EQ(ScriptPadEvent(pad, false).caxis.value, 0);
    } else {
      EXPECT_EQ(down.type, SDL_CONTROLLERBUTTONDOWN);
      EXPECT_EQ(std::string(SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(down.cbutton.button))),
                name);
    }
  }
  ScriptStep::Key shiftTab{"Tab", true};
  // The two numbers are the x and y directions; -1 is up, as SDL's y grows downwards.
  ScriptStep::Pad stickUp{"leftstick-up", true, 0, -1};
  // Five events give three commands: releasing Tab and the stick says nothing, but the stick's
  // return to 0 is what lets the second push count.
  EXPECT_EQ(After({ScriptKeyEvent(shiftTab, true), ScriptKeyEvent(shiftTab, false),
                   ScriptPadEvent(stickUp, true), ScriptPadEvent(stickUp, false),
                   ScriptPadEvent(stickUp, true)}),
            (Log{"tab-back", "up", "up"}));
}

}  // namespace
