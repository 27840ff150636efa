/*
 * Feeds the page's keyboard and controller input into engine::Input and checks which commands
 * reach the scene's navigator. PageInput sets up a small scene whose CommandLog notes each command
 * by name, and its Frame dispatches what has gathered since the last call and returns those names.
 * Keys go through HandleWebKey one at a time, while WebPads compares a polled state with the last
 * one for the same pad index and passes on new presses. Two tests run through the script's own key
 * and pad names, so each of them needs a working counterpart on the page.
 */
#include "app/web/WebKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNavigator.h"
#include "engine/render/Screen.h"

using namespace app;

namespace {

using Log = std::vector<std::string>;

class CommandLog : public engine::KeyNavigator {
 public:
  explicit CommandLog(Log& log) : log_(&log) {}
  bool OnNavigate(engine::MoveDirection d) override {
    // Indexed by the enum's value, so the order has to match that of engine::MoveDirection.
    const char* names[] = {"left", "up", "right", "down"};
    return Note(names[static_cast<int>(d)]);
  }
  bool OnSubmit() override { return Note("submit"); }
  bool OnCancel() override { return Note("back"); }
  bool OnDelete() override { return Note("delete"); }
  bool OnTab(bool backwards) override { return Note(backwards ? "tab-back" : "tab"); }

 private:
  bool Note(const char* what) {
    log_->push_back(what);
    return true;
  }
  // Borrowed from the PageInput, whose Frame clears it before each dispatch.
  Log* log_ = nullptr;
};

// The commands the game's input hands the scene's navigator in the next frame.
struct PageInput {
  // Members are initialised in the order they are declared, and the scene is built from app, so
  // app has to stay ahead of it.
  engine::App app;
  engine::Scene scene{app, 1, "t"};
  engine::Screen screen{540, 960};
  engine::Input input;
  Log log;

  PageInput() {
    scene.CreateObject("Commands").AddComponent<CommandLog>(log);
    scene.Start();
  }
  Log Frame() {
    log.clear();
    input.Dispatch(scene, nullptr, screen);
    return log;
  }
};

TEST(WebKeys, ThePagesKeysAreTheDesktopsAndOnlyTheGamesAreKeptFromTheBrowser) {
  struct Case {
    const char* key;
    bool shift;
    bool repeat;
    // What HandleWebKey returns: whether the key is kept from the browser. It can be true without
    // a command, as for a held Enter.
    bool kept;
    Log commands;
  };
  const Case cases[] = {
      {"ArrowLeft", false, false, true, {"left"}},
      {"ArrowUp", false, true, true, {"up"}},  // a held arrow repeats
      {"ArrowRight", false, false, true, {"right"}},
      {"ArrowDown", false, false, true, {"down"}},
      {"Enter", false, false, true, {"submit"}},
      {" ", false, false, true, {"submit"}},
      {"Enter", false, true, true, {}},  // held, it acts once
      {"Delete", false, false, true, {"delete"}},
      {"Tab", false, false, true, {"tab"}},
      {"Tab", true, false, true, {"tab-back"}},
      {"Tab", false, true, true, {}},  // kept, so a held Tab never moves the page's focus
      {"Escape", false, false, true, {"back"}},
      {"Backspace", false, false, true, {"back"}},
      {"F5", false, false, false, {}},
      {"a", false, false, false, {}},
  };
  for (const Case& c : cases) {
    // A new page for each row, so no key still down carries over into the next.
    PageInput p;
    EXPECT_EQ(HandleWebKey(c.key, c.shift, c.repeat, p.input), c.kept) << c.key;
    EXPECT_EQ(p.Frame(), c.commands) << c.key;
  }
}

TEST(WebKeys, EveryScriptKeyHasItsPageKey) {
  for (std::string_view name : ScriptKeyNames()) {
    // An empty name would mean the page has no key for this script key. Passing the name on to
    // HandleWebKey then shows that it is kept and gives exactly one command.
    EXPECT_FALSE(WebKeyOf({std::string(name), false}).empty()) << name;
    PageInput p;
    EXPECT_TRUE(HandleWebKey(WebKeyOf({std::string(name), false}), false, false, p.input)) << name;
    EXPECT_EQ(p.Frame().size(), 1u) << name;
  }
}

TEST(WebPads, APressCountsOnThePollThatFirstShowsIt) {
  PageInput p;
  WebPads pads;
  WebPadState state;
  state.pressed[WebPadState::kA] = true;
  pads.Update(0, state, p.input);
  EXPECT_EQ(p.Frame(), (Log{"submit"}));
  pads.Update(0, state, p.input);  // still held
  EXPECT_EQ(p.Frame(), Log{});
  pads.Update(1, state, p.input);  // another pad's press is its own
  EXPECT_EQ(p.Frame(), (Log{"submit"}));
  // The release and the new press are both polled before the next Frame, and together they give
  // one command: the release adds none, but without it the press would count as still held.
  state.pressed[WebPadState::kA] = false;
  pads.Update(0, state, p.input);
  state.pressed[WebPadState::kA] = true;
  pads.Update(0, state, p.input);
  EXPECT_EQ(p.Frame(), (Log{"submit"}));
  pads.Forget(0);  // gone while held: back, it presses anew
  pads.Update(0, state, p.input);
  EXPECT_EQ(p.Frame(), (Log{"submit"}));
}

// The page's loop sleeps while idle and wakes for a controller only when a poll passed input on:
// a held button, a release, an unused button or a stick kept still must not wake it.
TEST(WebPads, AnUpdateSaysWhetherItPassedAnythingOn) {
  PageInput p;
  WebPads pads;
  WebPadState a;
  a.pressed[WebPadState::kA] = true;
  WebPadState unused;
  unused.pressed[9] = true;  // start: no action of the game's
  WebPadState up;
  up.leftY = -0.9f;
  struct Case {
    const char* what;
    WebPadState state;
    bool sent;
  };
  const Case cases[] = {
      {"nothing held", WebPadState{}, false},
      {"A pressed", a, true},
      {"A held", a, false},
      {"A let go", WebPadState{}, false},
      {"an unused button", unused, false},
      {"the stick pushed up", up, true},
      {"the stick kept up", up, false},
      {"the stick back", WebPadState{}, false},
  };
  // The rows are one sequence on pad 0 and cannot be reordered, since each is judged against the
  // state the row before it left: "A held" sends nothing only because "A pressed" came first.
  for (const Case& c : cases) {
    EXPECT_EQ(pads.Update(0, c.state, p.input), c.sent) << c.what;
    EXPECT_EQ(p.Frame().size(), c.sent ? 1u : 0u) << c.what;
  }
}

TEST(WebPads, TheStandardLayoutsButtonsAndTheLeftStick) {
  PageInput p;
  WebPads pads;
  WebPadState state;
  // Eleven buttons go down in one poll and nine commands come out: 3 and 9 have none. The commands
  // arrive in an order of their own, with back first although kB is sixth in this list.
  for (int b : {WebPadState::kLeft, WebPadState::kUp, WebPadState::kRight, WebPadState::kDown,
                WebPadState::kA, WebPadState::kB, WebPadState::kX, WebPadState::kLeftShoulder,
                WebPadState::kRightShoulder, 3, 9}) {
    state.pressed[static_cast<size_t>(b)] = true;
  }
  pads.Update(0, state, p.input);
  EXPECT_EQ(p.Frame(),
            (Log{"back", "up", "down", "left", "right", "submit", "delete", "tab-back", "tab"}));
  WebPadState stick;
  stick.leftY = -0.9f;  // the Gamepad API's y grows downwards
  // Pad 2 has no earlier state, so the buttons still held on pad 0 play no part. The first poll
  // pushes up, the second finds the stick unmoved and adds nothing, the third brings it to rest
  // and the fourth pushes right: four polls, two commands in one Frame.
  pads.Update(2, stick, p.input);
  pads.Update(2, stick, p.input);
  stick.leftY = 0.0f;
  pads.Update(2, stick, p.input);
  stick.leftX = 1.0f;
  pads.Update(2, stick, p.input);
  EXPECT_EQ(p.Frame(), (Log{"up", "right"}));
}

TEST(WebPads, EveryScriptPadStepPressesSomethingAndItsReleaseLetsGo) {
  for (std::string_view name : ScriptPadNames()) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript("[{\"pad\": \"" + std::string(name) + "\"}]", steps, error));
    const auto& pad = std::get<ScriptStep::Pad>(steps[0].action);
    PageInput p;
    WebPads pads;
    pads.Update(-1, WebPadStateOf(pad, true), p.input);
    EXPECT_EQ(p.Frame().size(), 1u) << name;
    // If the release state left anything pressed, the press after it would count as held and the
    // Frame would give no command. The single command below therefore checks both states
    // WebPadStateOf builds.
    pads.Update(-1, WebPadStateOf(pad, false), p.input);
    pads.Update(-1, WebPadStateOf(pad, true), p.input);
    EXPECT_EQ(p.Frame().size(), 1u) << name;
  }
}

}  // namespace
