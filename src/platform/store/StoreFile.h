#pragma once

#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace platform {

// The store file "progress.db" in dataDir; the folder is created with its parents.
// Never fails: a file that is not a readable database is moved aside (see UnreadableFile.h)
// and a fresh one is used; a folder or file that cannot be created or written leaves the store
// on memory (IsPersistent() false) so the game still runs, holding what the file holds when it
// can at least be read (IsReadOnlyCopy()). Each case logs one error line.
std::unique_ptr<engine::KeyValueStore> OpenStoreFile(const std::string& dataDir);

// What the store file "progress.db" in dataDir holds, copied into a store in memory, for a
// command that only reads (--dump-store). Unlike OpenStoreFile it writes nothing in dataDir: no
// folder, no file, no table, no journal mode, no move aside (see
// SqliteKeyValueBackend::LoadWithoutWriting). An empty store when there is no file. Null with
// one line in error (no module prefix) when the file cannot be read or is not a readable
// database of ours. A file that can be read but not written is said in one logged line, since
// a game started on it would not save.
std::unique_ptr<engine::KeyValueStore> ReadStoreFile(const std::string& dataDir,
                                                     std::string& error);

}  // namespace platform
