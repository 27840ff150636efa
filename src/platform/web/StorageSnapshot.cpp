/*
 * Turns a map of store values into one line of ASCII JSON and back. An entry whose key and text
 * are valid UTF-8 goes into "values" as it is; one with other bytes in either goes into "bytes",
 * with its key and any text in hex, because a JSON string cannot carry them. Decoding checks the
 * format, the version and the member names before it reads an entry, then merges both members into
 * one map. The caller's map is replaced only once everything has been accepted.
 */
#include "platform/web/StorageSnapshot.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "engine/core/ControlBytes.h"
#include "engine/json/StrictJson.h"

namespace platform {
namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "mergegame-store";
constexpr int kVersion = 1;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. JSON can carry exactly
// these strings, and the browser's storage keeps them unchanged.
bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t point = 0;
    uint32_t least = 0;
    if ((byte & 0xE0) == 0xC0) {
      length = 2;
      point = byte & 0x1F;
      least = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      point = byte & 0x0F;
      least = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      point = byte & 0x07;
      least = 0x10000;
    } else {
      return false;
    }
    // Compares what is left with the length, so the loop below never reads past the end of a
    // cut-off sequence.
    if (text.size() - i < length) {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      point = (point << 6) | (next & 0x3F);
    }
    // `least` is the smallest code point that needs this many bytes. C1 81 decodes to 0x41, below
    // 0x80, so it is refused as overlong; ED A0 80 decodes to 0xD800, a surrogate.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Without the cast, a byte above 0x7F could be a negative char and index outside kDigits.
    const auto byte = static_cast<unsigned char>(c);
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
  }
  return out;
}

// Capitals are refused, so a byte has a single accepted spelling, the one Hex writes.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// Empty hex is valid and gives an empty string. When a bad digit is met, `out` is left holding the
// bytes read so far, so it is only meaningful on true.
bool Unhex(std::string_view hex, std::string& out) {
  if (hex.size() % 2 != 0) {
    return false;
  }
  out.clear();
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    out.push_back(static_cast<char>((high << 4) | low));
  }
  return true;
}

// The parser keeps non-negative integers as unsigned, so those are checked first: read as int64_t,
// a number above its range would turn negative and could pass. 2147483647 is accepted, 2147483648
// is refused, and so is 1.0, which is a floating-point number.
bool AsInt32(const Json& value, int32_t& out) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      return false;
    }
    out = static_cast<int32_t>(number);
    return true;
  }
  if (!value.is_number_integer()) {
    return false;
  }
  const auto number = value.get<int64_t>();
  if (number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  out = static_cast<int32_t>(number);
  return true;
}

// Dumping as ASCII escapes line breaks and quotes in the key, and the replace handler keeps
// invalid UTF-8 from throwing while an error is being reported.
std::string Quoted(const std::string& key) {
  return Json(key).dump(-1, ' ', true, Json::error_handler_t::replace);
}

bool ReadValues(const Json& values, StoredValues& out, std::string& error) {
  if (!values.is_object()) {
    error = "its \"values\" is not an object";
    return false;
  }
  for (const auto& [key, value] : values.items()) {
    int32_t number = 0;
    if (value.is_string()) {
      out.emplace(key, value.get<std::string>());
    } else if (AsInt32(value, number)) {
      out.emplace(key, number);
    } else {
      error = "the value of " + Quoted(key) + " is neither a string nor a 32-bit integer";
      return false;
    }
  }
  return true;
}

bool ReadBytes(const Json& bytes, StoredValues& out, std::string& error) {
  if (!bytes.is_object()) {
    error = "its \"bytes\" is not an object";
    return false;
  }
  for (const auto& [hexKey, hexValue] : bytes.items()) {
    std::string key;
    std::string text;
    int32_t number = 0;
    engine::StoreValue value;
    // A string that is not hex falls through to AsInt32, which refuses strings, and so ends in the
    // error branch.
    if (hexValue.is_string() && Unhex(hexValue.get_ref<const std::string&>(), text)) {
      value = std::move(text);
    } else if (AsInt32(hexValue, number)) {
      value = number;
    } else {
      error = "its \"bytes\" member " + Quoted(hexKey) + " is neither hex text nor an integer";
      return false;
    }
    if (!Unhex(hexKey, key)) {
      error = "its \"bytes\" member " + Quoted(hexKey) + " is not a hex key";
      return false;
    }
    // Two hex members cannot collide, but one can repeat a key from "values", which was read into
    // the same map: "61" stands for the key "a".
    if (!out.emplace(std::move(key), std::move(value)).second) {
      error = "the key of \"bytes\" member " + Quoted(hexKey) + " is stored twice";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string EncodeStorageSnapshot(const StoredValues& values) {
  Json plain = Json::object();
  Json bytes = Json::object();
  for (const auto& [key, value] : values) {
    const auto* text = std::get_if<std::string>(&value);
    // A null `text` means the value is an integer, so then only the key can send the entry to
    // "bytes". The integer itself stays a JSON number there.
    if (!IsUtf8(key) || (text != nullptr && !IsUtf8(*text))) {
      bytes[Hex(key)] = text != nullptr ? Json(Hex(*text)) : Json(std::get<int32_t>(value));
      continue;
    }
    if (text != nullptr) {
      plain[key] = *text;
    } else {
      plain[key] = std::get<int32_t>(value);
    }
  }
  Json snapshot = Json::object();
  snapshot["format"] = kFormat;
  snapshot["version"] = kVersion;
  snapshot["values"] = std::move(plain);
  // Left out when empty; the decoder treats "bytes" as optional but insists on "values", even an
  // empty one.
  if (!bytes.empty()) {
    snapshot["bytes"] = std::move(bytes);
  }
  // ASCII only: what the storage holds is then the same text in every browser's string type.
  return snapshot.dump(-1, ' ', true, Json::error_handler_t::replace);
}

bool DecodeStorageSnapshot(std::string_view text, StoredValues& out, std::string& error) {
  // The reasons quote the text (a key the parser found twice holds whatever its escapes say, a
  // line break too); the line goes to the browser's console, one line as on the desktop.
  const engine::EscapeOnExit oneLine(error);
  Json parsed;
  // A repeated key is never written; a text that has one was not written by the game.
  if (!engine::ParseStrictJsonOf(text, engine::JsonKind::Object, "not a JSON object", parsed,
                                 error)) {
    error = "not a progress snapshot: " + error;
    return false;
  }
  const auto format = parsed.find("format");
  // The type is tested before get, which throws when asked for a string from another type.
  if (format == parsed.end() || !format->is_string() || format->get<std::string>() != kFormat) {
    error =
        "not a progress snapshot of this game (no \"format\": \"" + std::string(kFormat) + "\")";
    return false;
  }
  const auto version = parsed.find("version");
  int32_t number = 0;
  if (version == parsed.end() || !AsInt32(*version, number) || number != kVersion) {
    error = "a progress snapshot of another version (" +
            (version == parsed.end() ? std::string("none") : version->dump()) +
            ", this game reads " + std::to_string(kVersion) + ")";
    return false;
  }
  // Any member added to the format has to be listed here too, or snapshots that carry it are
  // refused.
  for (const auto& [member, value] : parsed.items()) {
    if (member != "format" && member != "version" && member != "values" && member != "bytes") {
      error = "a progress snapshot with an unknown member " + Quoted(member);
      return false;
    }
  }
  const auto values = parsed.find("values");
  if (values == parsed.end()) {
    error = "a progress snapshot without \"values\"";
    return false;
  }
  // Entries collect in a local map, so a failure halfway leaves `out` as the caller had it.
  StoredValues read;
  std::string reason;
  if (!ReadValues(*values, read, reason)) {
    error = "a damaged progress snapshot: " + reason;
    return false;
  }
  if (const auto bytes = parsed.find("bytes");
      bytes != parsed.end() && !ReadBytes(*bytes, read, reason)) {
    error = "a damaged progress snapshot: " + reason;
    return false;
  }
  out = std::move(read);
  return true;
}

}  // namespace platform
