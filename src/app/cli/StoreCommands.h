#pragma once

#include <string>

namespace engine {
class KeyValueStore;
}

namespace app {

// --dump-store: prints every stored key as one JSON object on standard output. Returns the exit
// status.
int DumpStoreCommand(const engine::KeyValueStore& store);

// --import-store FILE: replaces the stored progress with the object in FILE. Nothing changes when
// the file cannot be read or holds anything but an object of strings and 32-bit integers; the
// reason goes to standard error in one line and the status is 2.
int ImportStoreCommand(engine::KeyValueStore& store, const std::string& file);

// --dump-store or --import-store FILE on the store in dataDir, with the data folder locked.
// A failed command leaves the disk as it was: an import file is read and checked before the
// folder or the store is made. A dump only reads: it writes nothing in the data folder, makes
// neither folder nor file where there is none (printing {}), and leaves a damaged file or
// another program's file where and as it is. One line and status 2 when the store cannot be
// read (a damaged file, a file in the way of the folder) or, for an import, written, or when
// another game holds the folder.
int RunStoreCommand(const std::string& dataDir, const std::string* importFile);

// Makes `to` hold exactly the keys and values of `from` (not flushed).
void CopyStore(const engine::KeyValueStore& from, engine::KeyValueStore& to);

// The whole of a regular file, as bytes; false when it is not one or cannot be read.
bool ReadWholeFile(const std::string& file, std::string& text);

}  // namespace app
