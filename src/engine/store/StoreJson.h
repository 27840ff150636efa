#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The whole store as one compact JSON object on one line: keys sorted, integers as numbers,
// strings as strings. Bytes that are not valid UTF-8 come out as U+FFFD.
std::string DumpStoreJson(const KeyValueStore& store);
// The same object as a value, for a caller that embeds it in a larger document without reading
// the text back.
nlohmann::json StoreAsJson(const KeyValueStore& store);

// Replaces the whole content of store with text, a JSON object whose values are strings or
// integers in the 32-bit range, and flushes once. Anything else (malformed JSON, not an object,
// a repeated key, a value that is a float, bool, null, array, object or an integer out of range)
// changes nothing: returns false with one line in error naming the offending key, which is also
// logged. Also false when the new content was taken but could not be flushed; it then stays dirty
// and is retried by the next Flush.
bool ImportStoreJson(KeyValueStore& store, std::string_view text, std::string& error);

// The checks of ImportStoreJson without a store: true when text would be taken. Otherwise false
// with the same line in error ("store: import refused: ..."), not logged, so a command can refuse
// a file before it touches the disk.
bool CheckStoreJson(std::string_view text, std::string& error);

}  // namespace engine
