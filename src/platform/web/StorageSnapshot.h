#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/store/KeyValueBackend.h"

namespace platform {

// Every stored key with its value, as the browser keeps them.
using StoredValues = std::map<std::string, engine::StoreValue, std::less<>>;

// The whole progress as one text, written to the browser's storage in a single item so that a
// save is always all of one flush or all of the one before. The text is ASCII JSON:
//
//   {"format":"mergegame-store","version":1,"values":{"coins":"12","multiplier":2}}
//
// integers as numbers and strings as strings, so each value keeps its kind. A key or string
// that is not valid UTF-8 goes, byte for byte, into a member "bytes" whose names are the keys in
// hex and whose values are the strings in hex (or the integers as numbers).
std::string EncodeStorageSnapshot(const StoredValues& values);

// Reads a text EncodeStorageSnapshot wrote. The browser's storage is outside input (another
// page of the same site, an older or newer game, a truncated write may have put anything
// there): anything but a complete snapshot of this version is refused with one line in error,
// and out is then left as it was. On success out holds exactly the snapshot's keys.
bool DecodeStorageSnapshot(std::string_view text, StoredValues& out, std::string& error);

}  // namespace platform
