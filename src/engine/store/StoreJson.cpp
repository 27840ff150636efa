/*
 * Turns a key-value store into a JSON object and back. Export walks the store's keys and keeps
 * each value's kind, integer or string. Import first parses and checks the whole text into a
 * separate JSON value, and only then empties the store, sets the keys and flushes once, so refused
 * text leaves the store as it was. The check without a store runs the same validation and
 * therefore gives the same verdict.
 */
#include "engine/store/StoreJson.h"

#include "engine/json/StrictJson.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

const char* KindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_float:
      return "a number with a fraction or exponent";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::binary:
      return "binary data";
    // Strings and integers would land here, so Validate names or accepts those kinds before it
    // calls this.
    default:
      return "a value of another kind";
  }
}

// Dumping the key as JSON escapes quotes and line breaks, which keeps the error on one line;
// invalid UTF-8 is replaced because the default handler would throw.
std::string Quoted(const std::string& key) {
  return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Expects an integer. The unsigned case comes first because a huge value would wrap when read as
// int64_t: 18446744073709551615 would become -1 and pass.
bool InInt32Range(const Json& value) {
  if (value.is_number_unsigned()) {
    return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  }
  const int64_t number = value.get<int64_t>();
  return number >= std::numeric_limits<int32_t>::min() &&
         number <= std::numeric_limits<int32_t>::max();
}

// Parses and checks text without touching the store. Returns false with the reason in error.
bool Validate(std::string_view text, Json& parsed, std::string& error) {
  // The parser keeps the last of two equal keys without a word; an import that silently drops
  // a value is worse than one that refuses.
  if (!ParseStrictJson(text, parsed, error)) {
    return false;
  }
  if (!parsed.is_object()) {
    error = std::string("expected a JSON object of keys, got ") +
            (parsed.is_number_integer() ? "an integer"
             : parsed.is_string()       ? "a string"
                                        : KindName(parsed));
    return false;
  }
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_string()) {
      continue;
    }
    // The parser's kind decides, not the numeric value: 5 is taken, while 5.0 and 5e0 are floats
    // and are refused.
    if (value.is_number_integer()) {
      if (InInt32Range(value)) {
        continue;
      }
      error = "value of key " + Quoted(key) + " (" + value.dump() +
              ") is outside the 32-bit integer range";
      return false;
    }
    error = "value of key " + Quoted(key) + " is " + KindName(value) +
            "; expected a string or a 32-bit integer";
    return false;
  }
  return true;
}

}  // namespace

nlohmann::json StoreAsJson(const KeyValueStore& store) {
  Json object = Json::object();
  for (const std::string& key : store.Keys()) {
    const std::optional<StoreValue> value = store.Get(key);
    if (const auto* number = std::get_if<int32_t>(&*value)) {
      object[key] = *number;
    } else {
      object[key] = std::get<std::string>(*value);
    }
  }
  return object;
}

std::string DumpStoreJson(const KeyValueStore& store) {
  return StoreAsJson(store).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool CheckStoreJson(std::string_view text, std::string& error) {
  Json parsed;
  if (!Validate(text, parsed, error)) {
    error = "store: import refused: " + error;
    return false;
  }
  return true;
}

bool ImportStoreJson(KeyValueStore& store, std::string_view text, std::string& error) {
  Json parsed;
  if (!Validate(text, parsed, error)) {
    error = "store: import refused: " + error;
    Log::Error(error);
    return false;
  }
  // Keys absent from the text must disappear too, so the store is emptied before the new ones are
  // set.
  store.DeleteAll();
  for (auto& [key, value] : parsed.items()) {
    if (value.is_string()) {
      store.SetString(key, value.get<std::string>());
    } else {
      store.SetInt(key, value.get<int32_t>());
    }
  }
  if (!store.Flush()) {
    // The store has logged why.
    error = "store: import taken but not saved yet; it will be retried on the next flush";
    return false;
  }
  error.clear();
  return true;
}

}  // namespace engine
