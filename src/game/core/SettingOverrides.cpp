#include "game/core/SettingOverrides.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ControlBytes.h"
#include "engine/core/NumberText.h"
#include "engine/json/StrictJson.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// The settings travel as JSON, which holds UTF-8 text only: a byte sequence that is not UTF-8
// would make writing the settings back fail. The library's own check is the one that counts.
bool IsUtf8(const std::string& text) {
  try {
    (void)Json(text).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// What the player typed, quoted for a message: control bytes, and the bytes above ASCII of a
// text that is not UTF-8, as \xNN, so the message stays one line and shows what was given.
std::string Quoted(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const bool utf8 = IsUtf8(text);
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || (!utf8 && byte >= 0x80)) {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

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
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
      return false;
    }
    out = value;
    return true;
  }
  if (current.is_string()) {
    expected = "UTF-8 text";
    if (!IsUtf8(text)) {
      return false;
    }
    out = text;
    return true;
  }
  expected = "a JSON array such as [\"a\",\"b\"]";
  nlohmann::json parsed;
  std::string reason;
  if (!engine::ParseStrictJsonOf(text, engine::JsonKind::Array, "not a JSON array", parsed,
                                 reason)) {
    return false;
  }
  // The reader has checked every string of it, so writing it out cannot fail.
  out = Json::parse(parsed.dump(), nullptr, /*allow_exceptions=*/false);
  return !out.is_discarded();
}

}  // namespace

bool ApplySettingOverrides(std::string& text, const std::vector<SettingOverride>& overrides,
                           std::string& error) {
  if (overrides.empty()) {
    return true;
  }
  nlohmann::json strict;
  std::string reason;
  if (!engine::ParseStrictJsonOf(text, engine::JsonKind::Object, "not a JSON object", strict,
                                 reason)) {
    return true;  // the settings reader reports a broken file in its own words
  }
  // Read again in the file's order, so the settings keep their order when written back.
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    return true;
  }
  for (const auto& [key, value] : overrides) {
    auto it = doc.find(key);
    if (it == doc.end()) {
      error = "config: --set: " + Quoted(key) + " is not a setting of this edition";
      return false;
    }
    Json replaced;
    std::string expected;
    if (!ReadValue(*it, value, replaced, expected)) {
      error = "config: --set " + engine::EscapeControlBytes(key) + ": needs " + expected +
              ", got " + Quoted(value);
      return false;
    }
    *it = std::move(replaced);
  }
  text = doc.dump();
  return true;
}

}  // namespace game
