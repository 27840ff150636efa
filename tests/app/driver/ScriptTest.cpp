#include "app/driver/Script.h"

#include <gtest/gtest.h>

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
  ASSERT_EQ(steps.size(), 14u);
  EXPECT_EQ(std::get<ScriptStep::Frames>(steps[0].action).count, 3);
  EXPECT_DOUBLE_EQ(std::get<ScriptStep::Wait>(steps[1].action).seconds, 0.5);
  EXPECT_EQ(std::get<ScriptStep::Tap>(steps[2].action).target, "Canvas/Play");
  EXPECT_EQ(std::get<ScriptStep::TapCell>(steps[3].action).y, 2);
  const auto& drag = std::get<ScriptStep::Drag>(steps[4].action);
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
  EXPECT_EQ(steps[13].number, 14);
}

TEST(ScriptTest, RefusesMalformedScriptsWithTheStepAndTheReason) {
  struct Case {
    const char* text;
    const char* fragment;
  };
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
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, steps, error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(steps.empty());
  }
}

TEST(ScriptTest, AnEmptyScriptIsFine) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript("[]", steps, error)) << error;
  EXPECT_TRUE(steps.empty());
}

}  // namespace
