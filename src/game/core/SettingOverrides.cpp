/*
 * Rewrites the text of a JSON settings file with the values of KEY=VALUE pairs. The text is first
 * checked by the strict parser, then parsed into a document that keeps its key order, where each
 * value is read by the type it replaces. The caller's text is assigned only after every pair has
 * succeeded, so an error halfway leaves it as it was.
 */
#include "game/core/SettingOverrides.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/NumberText.h"
#include "engine/json/StrictJson.h"

namespace {

using Json = nlohmann::ordered_json;

// Fills expected before each check that can fail, so that the caller can name the wanted form in
// its error line.
bool ReadValue(const Json& current, const std::string& text, Json& out, std::string& expected) {
  if (current.is_boolean()) {
    expected = "true or false";
    if (text != "true" && text != "false") {
      return false;
    }
    out = text == "true";
    return true;
  }
  if (current.is_number()) {
    expected = "a number";
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = engine::number_text::Parse(text.data(), end, value);
    // The number must use up the whole text: "12x" is refused although it begins with digits.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
      return false;
    }
    out = value;
    return true;
  }
  if (current.is_string()) {
    out = text;
    return true;
  }
  // Whatever is not a boolean, number or string ends up here, so a null or an object can also be
  // replaced only by an array.
  expected = "a JSON array such as [\"a\",\"b\"]";
  nlohmann::json parsed;
  std::string reason;
  if (!engine::ParseStrictJson(text, parsed, reason) || !parsed.is_array()) {
    return false;
  }
  out = Json::parse(parsed.dump());
  return true;
}

}  // namespace

bool ApplySettingOverrides(std::string& text, const std::vector<SettingOverride>& overrides,
                           std::string& error) {
  if (overrides.empty()) {
    return true;
  }
  nlohmann::json strict;
  std::string reason;
  if (!engine::ParseStrictJson(text, strict, reason) || !strict.is_object()) {
    return true;  // the settings reader reports a broken file in its own words
  }
  Json doc = Json::parse(text);
  // A key given twice is applied twice, so the last value stays.
  for (const auto& [key, value] : overrides) {
    auto it = doc.find(key);
    if (it == doc.end()) {
      error = "config: --set: \"" + key + "\" is not a setting of this edition";
      return false;
    }
    Json replaced;
    std::string expected;
    if (!ReadValue(*it, value, replaced, expected)) {
      error = "config: --set " + key + ": needs " + expected + ", got \"" + value + "\"";
      return false;
    }
    *it = std::move(replaced);
  }
  text = doc.dump();
  return true;
}
