/*
 * Turns the text of a script into typed steps. ParseScript checks the outer shape and hands each
 * step's single member to ReadAction, which chooses the variant alternative by key and fills it
 * through the small Read helpers. Those helpers only say whether the value fits; ReadAction words
 * the complaint and ParseScript puts the step number before it. Only the form is checked here:
 * whether a named object or a cell exists is found out when the step runs.
 */
#include "app/driver/Script.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/json/StrictJson.h"

namespace app {

namespace {

using Json = nlohmann::json;

// Bounds that keep a mistyped number from running for hours.
constexpr int64_t kMaxFrames = 10'000'000;
constexpr double kMaxWaitSeconds = 100'000.0;
// A hundred years of 365 days, 3153600000 seconds; the factors are doubles because the product
// does not fit a 32-bit int.
constexpr double kMaxClockSeconds = 100.0 * 365.0 * 24.0 * 3600.0;
// Applies to both signs, and keeps the later narrowing to int within range.
constexpr int kMaxCoordinate = 1'000'000;

// The value as the script wrote it, cut short so that an error stays one readable line.
std::string Shown(const Json& v) {
  // Counts bytes of the JSON text, quotes included, so a longer value is shown as 60 bytes and
  // three dots. Invalid UTF-8 is replaced in the dump instead of making it throw.
  constexpr size_t kMaxShown = 60;
  // As JSON, so control bytes in a key or text come out escaped and the error stays one line.
  std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kMaxShown) {
    text.resize(kMaxShown);
    text += "...";
  }
  return text;
}

// Goes by how the number was written: 3 passes, while 3.0 is stored as a floating-point value and
// fails.
bool IsWholeNumber(const Json& v) {
  return v.is_number_integer();
}

// Leaves x and y untouched unless both numbers pass, so no caller sees half a cell.
bool ReadCell(const Json& v, int& x, int& y) {
  if (!v.is_array() || v.size() != 2 || !IsWholeNumber(v[0]) || !IsWholeNumber(v[1])) {
    return false;
  }
  const int64_t a = v[0].get<int64_t>();
  const int64_t b = v[1].get<int64_t>();
  if (a < -kMaxCoordinate || a > kMaxCoordinate || b < -kMaxCoordinate || b > kMaxCoordinate) {
    return false;
  }
  x = static_cast<int>(a);
  y = static_cast<int>(b);
  return true;
}

// Takes whole and fractional numbers from 0 to max inclusive. The finite test is needed because a
// NaN would slip through both comparisons.
bool ReadSeconds(const Json& v, double max, double& out) {
  if (!v.is_number()) {
    return false;
  }
  const double s = v.get<double>();
  if (!std::isfinite(s) || s < 0.0 || s > max) {
    return false;
  }
  out = s;
  return true;
}

constexpr std::string_view kShift = "Shift+";

// Joins names for an error message: "a", "a or b", "a, b or c".
std::string Listed(const std::vector<std::string_view>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    text.append(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ").append(names[i]);
  }
  return text;
}

bool Known(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Strips one leading "Shift+" and looks up the rest exactly, case included. "Shift+Tab" gives Tab
// with shift set; "Shift+" alone leaves an empty name and "Shift+Shift+Tab" leaves "Shift+Tab",
// neither of which is in the list.
bool ReadKey(const Json& v, ScriptStep::Key& out) {
  if (!v.is_string()) {
    return false;
  }
  std::string_view name = v.get_ref<const std::string&>();
  const bool shift = name.substr(0, kShift.size()) == kShift;
  if (shift) {
    name.remove_prefix(kShift.size());
  }
  if (!Known(ScriptKeyNames(), name)) {
    return false;
  }
  out = {std::string(name), shift};
  return true;
}

bool ReadPad(const Json& v, ScriptStep::Pad& out) {
  if (!v.is_string() || !Known(ScriptPadNames(), v.get_ref<const std::string&>())) {
    return false;
  }
  const std::string& name = v.get_ref<const std::string&>();
  constexpr std::string_view kStick = "leftstick-";
  // Resets the stick members to their defaults while keeping the full text as the name.
  // "leftstick-up" then gets stickX 0 and stickY -1; "leftshoulder" lacks the dash prefix and
  // stays a button.
  out = {name};
  if (std::string_view(name).substr(0, kStick.size()) == kStick) {
    const std::string_view side = std::string_view(name).substr(kStick.size());
    out.stick = true;
    out.stickX = side == "left" ? -1 : side == "right" ? 1 : 0;
    out.stickY = side == "up" ? -1 : side == "down" ? 1 : 0;
  }
  return true;
}

// Compares against AdFillName, so the spelling lives in one place. A new AdFill value must also be
// added to this list before a script can use it.
std::optional<AdFill> ReadFill(const Json& v) {
  if (!v.is_string()) {
    return std::nullopt;
  }
  const std::string& s = v.get_ref<const std::string&>();
  for (AdFill f : {AdFill::Ready, AdFill::None, AdFill::Fail, AdFill::Abandon}) {
    if (s == AdFillName(f)) {
      return f;
    }
  }
  return std::nullopt;
}

// Reads the value of one step's member; false with the reason (without the step number).
bool ReadAction(const std::string& key, const Json& v, ScriptStep::Action& out,
                std::string& error) {
  // Writes the error and returns false, so a branch can report and leave in one return statement.
  auto need = [&](const char* form) {
    error = "\"" + key + "\" needs " + form + ", got " + Shown(v);
    return false;
  };
  if (key == "frames") {
    // The type test has to come first, since get on a value that is not a number throws.
    if (!IsWholeNumber(v) || v.get<int64_t>() < 0 || v.get<int64_t>() > kMaxFrames) {
      return need("a whole number of frames from 0 to 10000000");
    }
    out = ScriptStep::Frames{static_cast<int>(v.get<int64_t>())};
  } else if (key == "wait") {
    double s = 0.0;
    if (!ReadSeconds(v, kMaxWaitSeconds, s)) {
      return need("seconds from 0 to 100000");
    }
    out = ScriptStep::Wait{s};
  } else if (key == "tap") {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
      return need("the name or hierarchy path of an object");
    }
    out = ScriptStep::Tap{v.get<std::string>()};
  } else if (key == "tapCell") {
    ScriptStep::TapCell cell;
    if (!ReadCell(v, cell.x, cell.y)) {
      return need("the field cell as [x, y]");
    }
    out = cell;
  } else if (key == "drag") {
    ScriptStep::Drag drag;
    // Two members that include both names leave no room for a third. It also makes the lookups
    // below valid, as operator[] on a const object needs the key to exist.
    if (!v.is_object() || v.size() != 2 || !v.contains("from") || !v.contains("to")) {
      return need("{\"from\": [x, y], \"to\": [x, y] or \"outside\"}");
    }
    if (!ReadCell(v["from"], drag.fromX, drag.fromY)) {
      return need("\"from\" as the field cell [x, y]");
    }
    const Json& to = v["to"];
    // With "outside" toX and toY stay 0 and mean nothing; the runner works out its own release
    // point.
    if (to.is_string() && to.get_ref<const std::string&>() == "outside") {
      drag.outside = true;
    } else if (!ReadCell(to, drag.toX, drag.toY)) {
      return need("\"to\" as the field cell [x, y] or \"outside\"");
    }
    out = drag;
  } else if (key == "back") {
    // A step must have a value, and true is the only one that makes sense here, so false is
    // refused instead of being read as a step that does nothing.
    if (!v.is_boolean() || !v.get<bool>()) {
      return need("true");
    }
    out = ScriptStep::Back{};
  } else if (key == "key") {
    ScriptStep::Key k;
    if (!ReadKey(v, k)) {
      // The joined text is a temporary, which is enough because need copies it into error before
      // the statement ends.
      return need(("a key: " + Listed(ScriptKeyNames()) + ", each also as \"Shift+NAME\"").c_str());
    }
    out = k;
  } else if (key == "pad") {
    ScriptStep::Pad pad;
    if (!ReadPad(v, pad)) {
      return need(("a controller button or stick push: " + Listed(ScriptPadNames())).c_str());
    }
    out = pad;
  } else if (key == "focus") {
    if (!v.is_boolean()) {
      return need("true or false");
    }
    out = ScriptStep::Focus{v.get<bool>()};
  } else if (key == "pause") {
    if (!v.is_boolean()) {
      return need("true or false");
    }
    out = ScriptStep::Pause{v.get<bool>()};
  } else if (key == "advanceClock") {
    double s = 0.0;
    if (!ReadSeconds(v, kMaxClockSeconds, s)) {
      return need("seconds from 0 to a hundred years");
    }
    out = ScriptStep::AdvanceClock{s};
  } else if (key == "ads") {
    ScriptStep::Ads ads;
    if (!v.is_object() || v.empty()) {
      return need("{\"interstitial\": M, \"rewarded\": M}");
    }
    // A kind the step leaves out keeps its optional empty, which the runner reads as no change.
    // The branch order matters: {"interstitial": "abandon"} fails the first test, is not rewarded,
    // and so reaches the third branch, which lists the allowed words.
    for (const auto& [kind, fill] : v.items()) {
      const std::optional<AdFill> f = ReadFill(fill);
      if (kind == "interstitial" && f && *f != AdFill::Abandon) {
        ads.interstitial = f;
      } else if (kind == "rewarded" && f) {
        ads.rewarded = f;
      } else if (kind == "interstitial" || kind == "rewarded") {
        error = "\"ads\": " + kind + " is " +
                (kind == "rewarded" ? "ready, none, fail or abandon" : "ready, none or fail") +
                ", got " + Shown(fill);
        return false;
      } else {
        error = "\"ads\" knows interstitial and rewarded, not " + Shown(Json(kind));
        return false;
      }
    }
    out = ads;
  } else if (key == "dump") {
    // An empty tag is accepted, unlike an empty tap target or screenshot file.
    if (!v.is_string()) {
      return need("a tag string");
    }
    out = ScriptStep::Dump{v.get<std::string>()};
  } else if (key == "screenshot") {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
      return need("the PNG file to write");
    }
    out = ScriptStep::Screenshot{v.get<std::string>()};
  } else if (key == "quit") {
    if (!v.is_boolean() || !v.get<bool>()) {
      return need("true");
    }
    out = ScriptStep::Quit{};
  } else {
    error = "unknown step " + Shown(Json(key));
    return false;
  }
  return true;
}

}  // namespace

const std::vector<std::string_view>& ScriptKeyNames() {
  // Built once on first use; the views point at string literals, so they stay valid for the whole
  // run.
  static const std::vector<std::string_view> names = {"Left",  "Right",  "Up",     "Down", "Return",
                                                      "Space", "Escape", "Delete", "Tab"};
  return names;
}

const std::vector<std::string_view>& ScriptPadNames() {
  static const std::vector<std::string_view> names = {"a",
                                                      "b",
                                                      "x",
                                                      "dpleft",
                                                      "dpright",
                                                      "dpup",
                                                      "dpdown",
                                                      "leftshoulder",
                                                      "rightshoulder",
                                                      "leftstick-left",
                                                      "leftstick-right",
                                                      "leftstick-up",
                                                      "leftstick-down"};
  return names;
}

std::string_view AdFillName(AdFill fill) {
  switch (fill) {
    case AdFill::Ready:
      return "ready";
    case AdFill::None:
      return "none";
    case AdFill::Fail:
      return "fail";
    case AdFill::Abandon:
      return "abandon";
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return "ready";
}

bool ParseScript(std::string_view text, std::vector<ScriptStep>& out, std::string& error) {
  Json parsed;
  if (!engine::ParseStrictJsonOf(text, engine::JsonKind::Array, "a script is a JSON array of steps",
                                 parsed, error)) {
    return false;
  }
  // Collected apart from out, so a script that fails at a late step leaves the caller's vector as
  // it was.
  std::vector<ScriptStep> steps;
  steps.reserve(parsed.size());
  bool quit = false;
  for (size_t i = 0; i < parsed.size(); ++i) {
    const Json& step = parsed[i];
    const std::string where = "step " + std::to_string(i + 1) + ": ";
    // Tested at the start of the following step, so the message names the offending one: a quit
    // followed by a dump fails as step 2.
    if (quit) {
      error = where + "nothing may follow the quit step";
      return false;
    }
    if (!step.is_object() || step.size() != 1) {
      error = where + "a step is an object with exactly one member, got " + Shown(step);
      return false;
    }
    ScriptStep s;
    s.number = static_cast<int>(i + 1);
    const auto member = step.begin();
    if (!ReadAction(member.key(), member.value(), s.action, error)) {
      // ReadAction knows nothing of the step's place, so the number is added here.
      error = where + error;
      return false;
    }
    quit = std::holds_alternative<ScriptStep::Quit>(s.action);
    steps.push_back(std::move(s));
  }
  out = std::move(steps);
  return true;
}

}  // namespace app
