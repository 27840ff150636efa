#pragma once

#include <string>

namespace engine {
class KeyValueStore;
}

// --dump-store: prints every stored key as one JSON object on standard output. Returns the exit
// status.
int DumpStoreCommand(const engine::KeyValueStore& store);

// --import-store FILE: replaces the stored progress with the object in FILE. Nothing changes when
// the file cannot be read or holds anything but an object of strings and 32-bit integers; the
// reason goes to standard error in one line and the status is 2.
int ImportStoreCommand(engine::KeyValueStore& store, const std::string& file);

// Makes `to` hold exactly the keys and values of `from` (not flushed).
void CopyStore(const engine::KeyValueStore& from, engine::KeyValueStore& to);
