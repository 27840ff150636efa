/*
 * Turns integer lists, lists of integer lists and a level with its experience into compact JSON
 * text, and reads them back. The writers build the text by hand through AppendInt and AppendArray.
 * The readers start with ParseJson, then check the shape, and take integers through ToInt32, so
 * the 32-bit range rule lives in one place. ParseIntArray and ParseIntArrays refuse the whole text
 * at the first bad entry, while ParseCountArrays puts 0 there and goes on. No state is kept
 * between calls.
 */
#include "game/persistence/StoredJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/NumberText.h"
#include "engine/json/StrictJson.h"

namespace game {

namespace {

using Json = nlohmann::json;

void AppendInt(std::string& out, int64_t value) {
  std::array<char, 24> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)ec;  // 24 characters hold every 64-bit number
  // to_chars writes no terminating zero, so end alone tells where the digits stop.
  out.append(buffer.data(), end);
}

void AppendArray(std::string& out, std::span<const int32_t> values) {
  out.push_back('[');
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      out.push_back(',');
    }
    AppendInt(out, values[i]);
  }
  out.push_back(']');
}

// Parsing never throws: a text that is not JSON, or nested deeper than any stored value, is
// nothing.
std::optional<Json> ParseJson(std::string_view text) {
  Json json;
  std::string ignored;
  if (!engine::ParseJsonText(text, json, ignored)) {
    return std::nullopt;
  }
  return json;
}

std::optional<int32_t> ToInt32(const Json& value) {
  // Unsigned comes first because is_number_integer is also true for unsigned values. Read as
  // int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      return std::nullopt;
    }
    return static_cast<int32_t>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<int32_t>(v);
  }
  // A number held as floating point is refused even when whole, such as 3.0; so are strings,
  // booleans and null.
  return std::nullopt;
}

std::optional<std::vector<int32_t>> ToIntArray(const Json& json) {
  if (!json.is_array()) {
    return std::nullopt;
  }
  std::vector<int32_t> values;
  values.reserve(json.size());
  for (const Json& entry : json) {
    const auto v = ToInt32(entry);
    if (!v) {
      return std::nullopt;
    }
    values.push_back(*v);
  }
  return values;
}

}  // namespace

std::string StoredJson::IntArray(std::span<const int32_t> values) {
  std::string out;
  // A guess of three characters and a comma per value, plus the brackets: [5,3] reserves 10 and
  // uses 5. Longer numbers only make the string grow.
  out.reserve(values.size() * 4 + 2);
  AppendArray(out, values);
  return out;
}

std::string StoredJson::IntArrays(const std::vector<std::vector<int32_t>>& rows) {
  size_t size = 2;
  for (const auto& row : rows) {
    // Each row adds its two brackets and a comma to the same guess, so [[2,1,0],[1,0,0]] reserves
    // 2 + 15 + 15 = 32 for 17 characters.
    size += row.size() * 4 + 3;
  }
  std::string out;
  out.reserve(size);
  out.push_back('[');
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      out.push_back(',');
    }
    AppendArray(out, rows[i]);
  }
  out.push_back(']');
  return out;
}

std::string StoredJson::FloatText(float value) {
  std::string out = engine::number_text::Shortest(value);
  // The search for "e" matters: ".0" after an exponent would not be a valid number. The finite
  // test keeps the suffix off NaN and the infinities.
  if (std::isfinite(value) && out.find_first_of(".e") == std::string::npos) {
    out.append(".0");
  }
  return out;
}

std::string StoredJson::ExperienceObject(const Experience& experience) {
  const float value = std::isfinite(experience.experience) ? experience.experience : 0.0f;
  std::string out = "{\"level\":";
  AppendInt(out, experience.level);
  out.append(",\"experience\":");
  out.append(FloatText(value));
  out.push_back('}');
  return out;
}

std::optional<std::vector<int32_t>> StoredJson::ParseIntArray(std::string_view text) {
  const auto json = ParseJson(text);
  if (!json) {
    return std::nullopt;
  }
  return ToIntArray(*json);
}

// An empty outer array gives an empty list, not nothing, and rows may differ in length.
std::optional<std::vector<std::vector<int32_t>>> StoredJson::ParseIntArrays(std::string_view text) {
  const auto json = ParseJson(text);
  if (!json || !json->is_array()) {
    return std::nullopt;
  }
  std::vector<std::vector<int32_t>> rows;
  rows.reserve(json->size());
  for (const Json& entry : *json) {
    auto row = ToIntArray(entry);
    if (!row) {
      return std::nullopt;
    }
    rows.push_back(std::move(*row));
  }
  return rows;
}

std::optional<std::vector<std::vector<int32_t>>> StoredJson::ParseCountArrays(
    std::string_view text) {
  const auto json = ParseJson(text);
  if (!json || !json->is_array()) {
    return std::nullopt;
  }
  std::vector<std::vector<int32_t>> rows;
  rows.reserve(json->size());
  for (const Json& entry : *json) {
    if (!entry.is_array()) {
      return std::nullopt;
    }
    std::vector<int32_t> row;
    row.reserve(entry.size());
    for (const Json& value : entry) {
      const auto v = ToInt32(value);
      // Both a refused value and a negative one become 0, so [4,-1,2.5,7] reads as 4, 0, 0, 7.
      row.push_back(v && *v > 0 ? *v : 0);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<Experience> StoredJson::ParseExperience(std::string_view text, Experience start) {
  const auto json = ParseJson(text);
  if (!json || !json->is_object()) {
    return std::nullopt;
  }
  Experience out = start;
  // Only an absent member falls back to start; one that is present with the wrong kind, such as
  // "level":null, fails the whole read.
  if (const auto level = json->find("level"); level != json->end()) {
    const auto v = ToInt32(*level);
    if (!v) {
      return std::nullopt;
    }
    out.level = *v;
  }
  if (const auto experience = json->find("experience"); experience != json->end()) {
    if (!experience->is_number()) {
      return std::nullopt;
    }
    // Held to the float range first: a wider value does not convert.
    constexpr double kLargest = std::numeric_limits<float>::max();
    const double v = experience->get<double>();
    // So 1e300 reads as the largest float, about 3.4e38, and -1e300 as its negative.
    out.experience = static_cast<float>(v > kLargest ? kLargest : v < -kLargest ? -kLargest : v);
  }
  return out;
}

}  // namespace game
