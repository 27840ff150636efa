#pragma once

#include <ctime>
#include <string>

namespace engine {

// Progress that cannot be read is never overwritten or deleted: the file is renamed so that a
// fresh one can take its place and the old one can still be looked at or rescued.

// "<path>.corrupt-YYYYMMDD-HHMMSS" with the local time at `when`; "-2", "-3" ... is appended
// while a file of that name, or its -wal or -shm companion, already exists.
std::string UnreadableFileAsidePath(const std::string& path, std::time_t when);

// Renames path, then its -wal and -shm companions where they exist, to UnreadableFileAsidePath.
// Returns the new path of the main file, or an empty string with a one-line reason in error.
// When a companion cannot be moved the main file stays moved; the caller must then not create a
// new file at path, since SQLite would replay the old log into it.
std::string MoveUnreadableFileAside(const std::string& path, std::time_t when, std::string& error);

}  // namespace engine
