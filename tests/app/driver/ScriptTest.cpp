/*
 * Checks ParseScript, which turns a JSON array of one-member objects into ScriptStep values, each
 * holding its kind as one alternative of a variant. Accepted scripts are read back with std::get,
 * which throws when a step landed in another alternative, so the kind is checked along with the
 * value. Refused ones must return false, leave the list empty and give a one-line reason. The key
 * and pad test builds its script from ScriptKeyNames and ScriptPadNames, so a name added to either
 * list is parsed here without an edit.
 */
#include "app/driver/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace app;

namespace {

TEST(ScriptTest, ReadsEveryStepKind) {
  const char* text = R"([
    {"frames": 3}, {"wait": 0.5}, {"tap": "Canvas/Play"}, {"tapCell": [1, 2]},
    {"drag": {"from": [0, 0], "to": [1, 0]}}, {"drag": {"from": [2, 1], "to": "outside"}},
    {"back": true}, {"focus": false}, {"pause": true}, {"advanceClock": 90.5},
    {"ads": {"interstitial": "none", "rewarded": "abandon"}}, {"dump": "t"},
    {"screenshot": "a.png"}, {"quit": true}
  ])";
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript(text, steps, error)) << error;
  // The steps are read by index below, so a wrong count has to end the test here. Steps 6, 9 and
  // 12 (back, advanceClock and screenshot) are covered by the parse and this count alone.
  ASSERT_EQ(steps.size(), 14u);
  EXPECT_EQ(std::get<ScriptStep::Frames>(steps[0].action).count, 3);
  EXPECT_DOUBLE_EQ(std::get<ScriptStep::Wait>(steps[1].action).seconds, 0.5);
  EXPECT_EQ(std::get<ScriptStep::Tap>(steps[2].action).target, "Canvas/Play");
  EXPECT_EQ(std::get<ScriptStep::TapCell>(steps[3].action).y, 2);
  const auto& drag = std::get<ScriptStep::Drag>(steps[4].action);
  // "to" takes two forms: a cell, which fills toX, or the word "outside", which sets the flag.
  // Steps 4 and 5 take one each.
  EXPECT_FALSE(drag.outside);
  EXPECT_EQ(drag.toX, 1);
  EXPECT_TRUE(std::get<ScriptStep::Drag>(steps[5].action).outside);
  EXPECT_FALSE(std::get<ScriptStep::Focus>(steps[7].action).hasFocus);
  EXPECT_TRUE(std::get<ScriptStep::Pause>(steps[8].action).paused);
  const auto& ads = std::get<ScriptStep::Ads>(steps[10].action);
  EXPECT_EQ(ads.interstitial, AdFill::None);
  EXPECT_EQ(ads.rewarded, AdFill::Abandon);
  EXPECT_EQ(std::get<ScriptStep::Dump>(steps[11].action).tag, "t");
  EXPECT_TRUE(std::holds_alternative<ScriptStep::Quit>(steps[13].action));
  // Step numbers count from 1, as in the error messages, so index 13 carries number 14.
  EXPECT_EQ(steps[13].number, 14);
}

TEST(ScriptTest, RefusesMalformedScriptsWithTheStepAndTheReason) {
  struct Case {
    const char* text;
    // A part of the message, not all of it, so the wording around it may change. Where it starts
    // with "step 1:" or "step 2:", the position is checked too.
    const char* fragment;
  };
  // The first rows break the document as a whole, the later ones mostly a single step. A key given
  // twice is an error of its own, so neither value quietly wins. A step after quit is reported
  // under its own number, 2, not under that of the quit step.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"[{\"frames\": 1}", "not valid JSON"},
      {"{\"frames\": 1}", "a JSON array of steps"},
      {"[3]", "step 1: a step is an object with exactly one member"},
      {"[{}]", "step 1: a step is an object with exactly one member"},
      {"[{\"frames\": 1, \"wait\": 1}]", "step 1: a step is an object with exactly one member"},
      {"[{\"frames\": 1}, {\"frames\": 1, \"frames\": 2}]", "key \"frames\" appears twice"},
      {"[{\"jump\": 1}]", "step 1: unknown step \"jump\""},
      {"[{\"frames\": -1}]", "\"frames\" needs a whole number"},
      {"[{\"frames\": 1.5}]", "\"frames\" needs a whole number"},
      {"[{\"wait\": \"1\"}]", "\"wait\" needs seconds"},
      {"[{\"tap\": \"\"}]", "\"tap\" needs the name"},
      {"[{\"tapCell\": [1]}]", "\"tapCell\" needs the field cell as [x, y]"},
      {"[{\"tapCell\": [1, 2.5]}]", "\"tapCell\" needs the field cell"},
      {"[{\"drag\": {\"from\": [0, 0]}}]", "\"drag\" needs {\"from\""},
      {"[{\"drag\": {\"from\": [0, 0], \"to\": \"away\"}}]", "\"to\" as the field cell"},
      {"[{\"drag\": {\"from\": [0, 0], \"to\": [1, 0], \"via\": 1}}]", "\"drag\" needs"},
      {"[{\"back\": false}]", "\"back\" needs true"},
      {"[{\"focus\": 1}]", "\"focus\" needs true or false"},
      {"[{\"advanceClock\": -5}]", "\"advanceClock\" needs seconds"},
      {"[{\"ads\": {}}]", "\"ads\" needs"},
      {"[{\"ads\": {\"interstitial\": \"abandon\"}}]", "interstitial is ready, none or fail"},
      {"[{\"ads\": {\"banner\": \"ready\"}}]", "not \"banner\""},
      {"[{\"dump\": 3}]", "\"dump\" needs a tag"},
      {"[{\"screenshot\": \"\"}]", "\"screenshot\" needs the PNG file"},
      {"[{\"quit\": true}, {\"frames\": 1}]", "step 2: nothing may follow the quit step"},
      {"[{\"key\": \"Enter\"}]", "\"key\" needs a key: Left, Right, Up, Down, Return"},
      {"[{\"key\": \"left\"}]", "got \"left\""},  // SDL's names, as they are written
      {"[{\"key\": \"Ctrl+Tab\"}]", "\"key\" needs a key"},
      {"[{\"key\": \"Shift+\"}]", "\"key\" needs a key"},
      {"[{\"key\": \"Shift+Shift+Tab\"}]", "\"key\" needs a key"},
      {"[{\"key\": 13}]", "\"key\" needs a key"},
      {"[{\"pad\": \"A\"}]", "\"pad\" needs a controller button or stick push: a, b, x"},
      {"[{\"pad\": \"leftstick\"}]", "\"pad\" needs a controller button"},
      {"[{\"pad\": \"rightstick-left\"}]", "\"pad\" needs a controller button"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, steps, error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // A failure hands back no steps, not even good ones read before the bad one: in the quit row,
    // step 1 is valid by itself and still must not show up.
    EXPECT_TRUE(steps.empty());
  }
}

TEST(ScriptTest, ReadsKeysByTheirSdlNamesAndControllerButtonsAndStickPushes) {
  std::string text = "[";
  // Each key goes in twice, plain and then with Shift, so key i lands at steps 2i and 2i + 1. The
  // checks below rely on this order.
  for (std::string_view name : ScriptKeyNames()) {
    text += R"({"key": ")" + std::string(name) + R"("}, {"key": "Shift+)" + std::string(name) +
            R"("}, )";
  }
  for (std::string_view name : ScriptPadNames()) {
    text += R"({"pad": ")" + std::string(name) + R"("}, )";
  }
  // The entries above all end in a comma, which JSON does not allow before the closing bracket, so
  // one more step ends the list. It also shows that a frame count of 0 is accepted.
  text += R"({"frames": 0}])";
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript(text, steps, error)) << error;
  const size_t keys = ScriptKeyNames().size();
  // With 3 keys and 4 pad names, say, this is 2 * 3 + 4 + 1 = 11 steps: keys at 0 to 5, pads at 6
  // to 9 and the closing frames step at 10.
  ASSERT_EQ(steps.size(), 2 * keys + ScriptPadNames().size() + 1);
  for (size_t i = 0; i < keys; ++i) {
    const auto& plain = std::get<ScriptStep::Key>(steps[2 * i].action);
    const auto& shifted = std::get<ScriptStep::Key>(steps[2 * i + 1].action);
    EXPECT_EQ(plain.name, ScriptKeyNames()[i]);
    EXPECT_FALSE(plain.shift);
    // The name comes back without its "Shift+", which survives only as the flag.
    EXPECT_EQ(shifted.name, ScriptKeyNames()[i]);
    EXPECT_TRUE(shifted.shift);
  }
  // What a pad name should parse to: a button leaves both axes at 0, a stick push moves one axis
  // by a whole unit, with y growing downwards.
  struct Pad {
    const char* name;
    bool stick;
    int x;
    int y;
  };
  const Pad pads[] = {{"a", false, 0, 0},
                      {"rightshoulder", false, 0, 0},
                      {"leftstick-left", true, -1, 0},
                      {"leftstick-right", true, 1, 0},
                      {"leftstick-up", true, 0, -1},
                      {"leftstick-down", true, 0, 1}};
  for (const Pad& want : pads) {
    bool found = false;
    // Starts behind the keys and stops short of the closing frames step, which holds no Pad and
    // would make std::get throw.
    for (size_t i = 2 * keys; i + 1 < steps.size(); ++i) {
      const auto& pad = std::get<ScriptStep::Pad>(steps[i].action);
      if (pad.name == want.name) {
        found = true;
        EXPECT_EQ(pad.stick, want.stick) << want.name;
        EXPECT_EQ(pad.stickX, want.x) << want.name;
        EXPECT_EQ(pad.stickY, want.y) << want.name;
      }
    }
    // Without the flag, a name missing from ScriptPadNames would skip the checks in the loop and
    // pass.
    EXPECT_TRUE(found) << want.name;
  }
}

TEST(ScriptTest, AnEmptyScriptIsFine) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript("[]", steps, error)) << error;
  EXPECT_TRUE(steps.empty());
}

}  // namespace
